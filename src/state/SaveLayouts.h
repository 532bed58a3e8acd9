#pragma once
// The classes of a save stream as the game's writers lay them out: the encoder writes these
// records, and the direct reader takes a stream whose classes match them member for member.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Writer.h"
#include "state/SaveCodec.h"

namespace qv::save {

using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;
using nrbf::TypeLayout;

inline constexpr std::string_view SystemLibraryName =
    "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view ListDefinition = "System.Collections.Generic.List`1";
inline constexpr std::string_view StackDefinition = "System.Collections.Generic.Stack`1";

/// Every class of a save stream, described once for the whole run.
struct Layouts {
    std::string ListName =
        std::string(ListDefinition) + "[[JSHexData, " + std::string(GameLibraryName) + "]]";
    std::string StackName =
        std::string(StackDefinition) + "[[JSLvlData, " + std::string(GameLibraryName) + "]]";
    TypeLayout Int32{BinaryType::Primitive, PrimitiveType::Int32};
    TypeLayout Bytes{BinaryType::PrimitiveArray, PrimitiveType::Byte};
    TypeLayout CellElement{BinaryType::Class, PrimitiveType::Null, "JSHexData", GameLibraryName};
    TypeLayout BoardElement{BinaryType::Class, PrimitiveType::Null, "JSLvlData", GameLibraryName};

    std::array<MemberLayout, 1> ConsentMembers{{{"value__", Int32}}};
    std::array<MemberLayout, 2> CellMembers{{{"HOD", Bytes}, {"HID", Bytes}}};
    std::array<MemberLayout, 2> BoardMembers{
        {{"LvlHdr", Bytes}, {"LvlDtl", {BinaryType::SystemClass, PrimitiveType::Null, ListName}}}};
    std::array<MemberLayout, 3> ListMembers{
        {{"_items", {BinaryType::Class, PrimitiveType::Null, "JSHexData[]", GameLibraryName}},
         {"_size", Int32},
         {"_version", Int32}}};
    std::array<MemberLayout, 3> StackMembers{
        {{"_array", {BinaryType::Class, PrimitiveType::Null, "JSLvlData[]", GameLibraryName}},
         {"_size", Int32},
         {"_version", Int32}}};
    std::vector<MemberLayout> StateMembers = MembersOf(GameStateData{});
    std::vector<MemberLayout> PrefsMembers = MembersOf(GamePrefsData{});

    ClassLayout Consent{"EnumAdsConsent", GameLibraryName, ConsentMembers};
    ClassLayout Cell{"JSHexData", GameLibraryName, CellMembers};
    ClassLayout Board{"JSLvlData", GameLibraryName, BoardMembers};
    // List<T> lives in the core library (a system class); Stack<T> in "System".
    ClassLayout List{ListName, {}, ListMembers};
    ClassLayout Stack{StackName, SystemLibraryName, StackMembers};
    ClassLayout State{"GameStateData", GameLibraryName, StateMembers};
    ClassLayout Prefs{"GamePrefsData", GameLibraryName, PrefsMembers};

    template <class Data>
    std::vector<MemberLayout> MembersOf(const Data& data) const {
        std::vector<MemberLayout> members;
        ForEachSavedMember(data, [&](std::string_view name, const auto& member) {
            members.push_back({name, TypeOfMember(member)});
        });
        return members;
    }
    TypeLayout TypeOfMember(int) const { return Int32; }
    TypeLayout TypeOfMember(bool) const { return {BinaryType::Primitive, PrimitiveType::Boolean}; }
    TypeLayout TypeOfMember(const DateTime&) const {
        return {BinaryType::Primitive, PrimitiveType::DateTime};
    }
    TypeLayout TypeOfMember(EnumAdsConsent) const {
        return {BinaryType::Class, PrimitiveType::Null, "EnumAdsConsent", GameLibraryName};
    }
    TypeLayout TypeOfMember(const JSLvlData&) const { return BoardElement; }
    TypeLayout TypeOfMember(const std::optional<std::vector<JSLvlData>>&) const {
        return {BinaryType::Class, PrimitiveType::Null, StackName, SystemLibraryName};
    }
};

/// Bytes a stream of `streamSize` bytes may decode to. A stream may share one object among many
/// places, and a shared object decodes once per place: this stops a small stream from decoding
/// into an enormous record that way.
inline std::size_t DecodeBudget(std::size_t streamSize) {
    return 64 * streamSize + (std::size_t{1} << 20);
}

/// The one description of the save classes, built on first use.
const Layouts& SaveLayouts();

}  // namespace qv::save

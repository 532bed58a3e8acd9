#pragma once
// The objects of one MS-NRBF stream: class instances, arrays and strings by id, the libraries
// their classes belong to, and the root. Objects refer to each other by id, so shared objects
// and forward references need no ownership graph, and the whole model is flat to destroy.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/InlineBytes.h"
#include "engine/nrbf/Format.h"

namespace qv::nrbf {

/// A primitive value as the stream holds it.
struct Primitive {
    PrimitiveType Type = PrimitiveType::Int32;
    /// The value zero-extended: IEEE bits for Single and Double, the code point for Char,
    /// ticks | kind << 62 for DateTime, 0 or 1 for Boolean.
    std::uint64_t Bits = 0;
    std::string Text;  ///< Decimal only: the number as text

    static Primitive Of(PrimitiveType type, std::uint64_t bits) { return {type, bits, {}}; }
    static Primitive Boolean(bool v) { return Of(PrimitiveType::Boolean, v ? 1 : 0); }
    static Primitive Int32(std::int32_t v) {
        return Of(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
    }
    /// The value of a signed integer type (SByte, Int16, Int32, Int64, TimeSpan), sign-extended.
    std::int64_t Signed() const;
    bool operator==(const Primitive&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};
struct Reference {
    ObjectId Id = 0;
    bool operator==(const Reference&) const = default;
};
/// A member's or an item's value: null, a primitive written in place, or another object.
using Value = std::variant<Null, Primitive, Reference>;

/// How a member (or an array's element) is typed; the extra fields hold the type's AdditionalInfo.
struct MemberType {
    BinaryType Type = BinaryType::Object;
    PrimitiveType Primitive = PrimitiveType::Null;  ///< for Primitive and PrimitiveArray
    std::string TypeName;                           ///< for SystemClass and Class
    ObjectId Library = 0;                           ///< for Class
};

/// A class as its first record describes it; every object of the class shares it.
struct ClassInfo {
    std::string Name;
    ObjectId Library = 0;  ///< 0 for a system class (records 02 and 04)
    bool Typed = true;     ///< the record carried member types (04, 05; not 02, 03)
    std::vector<std::string> MemberNames;
    std::vector<MemberType> MemberTypes;  ///< one per member when Typed, else empty

    /// Position of the member called `name`.
    std::optional<std::size_t> MemberIndex(std::string_view name) const;
};

struct ClassObject {
    std::size_t Class = 0;       ///< index into Document::Classes()
    std::vector<Value> Members;  ///< in the order of ClassInfo::MemberNames
};

/// An array of a primitive type (records 0F, or 07 with primitive elements).
struct PrimitiveArray {
    PrimitiveType Type = PrimitiveType::Byte;
    std::int32_t LowerBound = 0;
    /// Fixed-width values back to back, little-endian as in the stream; Char values as 4-byte
    /// code points. Empty for Decimal arrays.
    InlineBytes Raw;
    std::vector<std::string> Decimals;  ///< Decimal arrays: one text per element

    std::size_t Length() const;
    Primitive At(std::size_t i) const;
};

struct ArrayItem {
    std::int32_t Index = 0;
    Value Item;
};

/// An array of objects, strings or classes (records 10, 11, and 07 with non-primitive elements).
struct ObjectArray {
    MemberType Element;  ///< Object for record 10, String for 11, as declared for 07
    ArrayKind Kind = ArrayKind::Single;
    std::int32_t Length = 0;
    std::int32_t LowerBound = 0;
    /// The non-null items by ascending index. Null runs take no room, so a huge run of nulls
    /// in a few bytes of stream costs nothing.
    std::vector<ArrayItem> Items;

    Value At(std::int32_t index) const;
};

struct StringObject {
    std::string Text;
};

struct Object {
    ObjectId Id = 0;
    /// Written in place of the member or item that first holds it (how .NET writes value types
    /// and first occurrences of strings) rather than as a record of its own.
    bool Inline = false;
    std::variant<ClassObject, PrimitiveArray, ObjectArray, StringObject> Body;
};

struct Library {
    ObjectId Id = 0;
    std::string Name;
};

class Document {
  public:
    ObjectId RootId() const { return rootId_; }
    void SetRootId(ObjectId id) { rootId_ = id; }
    /// The root object; throws NrbfError when no object has the root id.
    const Object& Root() const;

    const Object* Find(ObjectId id) const {
        auto index = IndexOf(id);
        return index ? &objects_[*index] : nullptr;
    }
    const std::vector<Object>& Objects() const { return objects_; }
    Object& ObjectAt(std::size_t index) { return objects_[index]; }
    std::optional<std::size_t> IndexOf(ObjectId id) const {
        const Slot* slot = Lookup(id);
        if (!slot || slot->Kind != Slot::IsObject) return std::nullopt;
        return slot->Index;
    }
    /// True when an object or a library has the id.
    bool Taken(ObjectId id) const { return Lookup(id) != nullptr; }
    void Reserve(std::size_t objects) { objects_.reserve(objects); }

    const std::deque<ClassInfo>& Classes() const { return classes_; }
    std::deque<ClassInfo>& Classes() { return classes_; }
    const ClassInfo& ClassOf(const ClassObject& object) const { return classes_[object.Class]; }

    const std::vector<Library>& Libraries() const { return libraries_; }
    std::vector<Library>& Libraries() { return libraries_; }
    /// The name of library `id`; throws NrbfError when `id` is not a library.
    std::string_view LibraryName(ObjectId id) const;
    bool IsLibrary(ObjectId id) const;

    /// Each of these throws NrbfError for id 0 or an id already taken by an object or library.
    void AddLibrary(ObjectId id, std::string name);
    std::size_t AddObject(Object object);
    std::size_t AddClass(ClassInfo info);

    /// Bytes the reader consumed, up to and including MessageEnd (what follows is not ours).
    std::size_t StreamLength = 0;

  private:
    struct Slot {
        enum : std::uint8_t { Free, IsObject, IsLibrary } Kind = Free;
        std::uint32_t Index = 0;
    };
    // Inline: every reference a reader or a decoder follows comes here.
    const Slot* Lookup(ObjectId id) const {
        if (id > 0 && static_cast<std::size_t>(id) < dense_.size()) {
            const Slot& slot = dense_[static_cast<std::size_t>(id)];
            return slot.Kind == Slot::Free ? nullptr : &slot;
        }
        return LookupSparse(id);
    }
    const Slot* LookupSparse(ObjectId id) const;
    void Claim(ObjectId id, Slot slot);

    ObjectId rootId_ = 0;
    std::vector<Object> objects_;
    std::deque<ClassInfo> classes_;  // a deque: members being read keep their class by reference
    std::vector<Library> libraries_;
    // Writers number objects 1, 2, 3, ...: such ids index a vector. Negative ids (values written
    // in place) and ids far beyond the objects seen so far go to a map, so a hostile id costs
    // no memory.
    std::vector<Slot> dense_;
    std::unordered_map<ObjectId, Slot> sparse_;
};

}  // namespace qv::nrbf

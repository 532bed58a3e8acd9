/*
 * Turns save records into ordered JSON and back. Both directions walk ForEachSavedMember, and
 * overload resolution picks the conversion from the member's type: MemberJson when writing, Read
 * when reading, so a new member type needs both. Reading settles an object's key set before it
 * looks up any value, and carries a path such as _CurrLvlData.LvlDtl[2].HOD down the calls, which
 * ends up in the SaveJsonError that stops the read at the first misfit.
 */
#include "state/SaveJson.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qv {
namespace {

using Json = nlohmann::ordered_json;

// An ordered_json keeps keys as inserted, so the order of these assignments is the order in the
// output.
Json CellJson(const JSHexData& cell) {
    Json json = Json::object();
    json["HOD"] = cell.HOD;
    json["HID"] = cell.HID;
    return json;
}

Json BoardJson(const JSLvlData& board) {
    Json cells = Json::array();
    for (const JSHexData& cell : board.LvlDtl) cells.push_back(CellJson(cell));
    Json json = Json::object();
    json["LvlHdr"] = board.LvlHdr;
    json["LvlDtl"] = std::move(cells);
    return json;
}

Json MemberJson(int v) {
    return v;
}
// The exact match for bool keeps such members from being promoted to int, which would write 1
// where the reader accepts only true or false.
Json MemberJson(bool v) {
    return v;
}
Json MemberJson(EnumAdsConsent v) {
    return static_cast<std::int32_t>(v);
}
Json MemberJson(const DateTime& v) {
    Json json = Json::object();
    json["ticks"] = v.Ticks;
    json["kind"] = v.Kind;
    return json;
}
Json MemberJson(const JSLvlData& board) {
    return BoardJson(board);
}
// A missing stack becomes null and an empty one becomes [], and the matching Read keeps the two
// apart.
Json MemberJson(const std::optional<std::vector<JSLvlData>>& undo) {
    if (!undo) return nullptr;
    Json boards = Json::array();
    for (const JSLvlData& board : *undo) boards.push_back(BoardJson(board));
    return boards;
}

// Keys are inserted as the visitor reaches the members, so the output follows the visiting order.
template <class Data>
Json RecordJson(const Data& data) {
    Json json = Json::object();
    ForEachSavedMember(data, [&](std::string_view name, const auto& member) {
        json[std::string(name)] = MemberJson(member);
    });
    return json;
}

/// Reads JSON into a record, naming the path of the first value that does not fit.
class JsonReader {
  public:
    // Visits the members twice: first to collect the names for the key check, then to fill each
    // member. A missing or unknown key is therefore reported before any value is read, and the
    // lookup with at() cannot miss. The list holds views, so the names given to the visitor must
    // outlive its call.
    template <class Data>
    Data Record(const Json& json) {
        Data data;
        std::vector<std::string_view> names;
        ForEachSavedMember(data, [&](std::string_view name, auto&) { names.push_back(name); });
        Object(json, "the record", names);
        ForEachSavedMember(data, [&](std::string_view name, auto& member) {
            std::string path(name);
            Read(json.at(path), path, member);
        });
        return data;
    }

  private:
    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw SaveJsonError(path + ": " + what);
    }

    /// Checks that `json` is an object holding exactly the keys `names`.
    static void Object(const Json& json, const std::string& path,
                       const std::vector<std::string_view>& names) {
        // Missing keys are looked for first; once all names are present, whatever else the object
        // holds is a surplus key and is refused too.
        if (!json.is_object()) Fail(path, "not an object");
        for (std::string_view name : names)
            if (!json.contains(name)) Fail(path, "missing key " + std::string(name));
        for (const auto& [key, value] : json.items()) {
            bool known = false;
            for (std::string_view name : names) known = known || key == name;
            if (!known) Fail(path, "unknown key " + key);
        }
    }

    // Returns the number when it lies between least and most, both included. The unsigned
    // comparison casts most, so most must not be negative.
    static std::int64_t Integer(const Json& json, const std::string& path, std::int64_t least,
                                std::int64_t most) {
        // A number written with a fraction, even 5.0, is held as floating point and is refused
        // here.
        if (!json.is_number_integer()) Fail(path, json.dump() + " is not an integer");
        // Must run before the signed conversion, which would wrap numbers above the signed 64-bit
        // maximum: 18446744073709551615 would turn into -1 and pass as an ordinary int.
        if (json.is_number_unsigned() &&
            json.get<std::uint64_t>() > static_cast<std::uint64_t>(most))
            Fail(path, json.dump() + " is out of range");
        auto value = json.get<std::int64_t>();
        if (value < least || value > most)
            Fail(path, json.dump() + " is out of range (" + std::to_string(least) + " to " +
                           std::to_string(most) + ")");
        return value;
    }

    // Integer has already held the value to 32 bits, so the narrowing cast loses nothing.
    static void Read(const Json& json, const std::string& path, int& out) {
        out = static_cast<int>(Integer(json, path, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()));
    }
    static void Read(const Json& json, const std::string& path, bool& out) {
        if (!json.is_boolean()) Fail(path, json.dump() + " is not true or false");
        out = json.get<bool>();
    }
    // Goes through the int overload to share its type and range checks.
    static void Read(const Json& json, const std::string& path, EnumAdsConsent& out) {
        int value = 0;
        Read(json, path, value);
        out = static_cast<EnumAdsConsent>(value);
    }
    static void Read(const Json& json, const std::string& path, DateTime& out) {
        // Has to precede the lookups below: operator[] on a const json cannot insert a missing
        // key, and asking for one is undefined behaviour.
        Object(json, path, {"ticks", "kind"});
        out.Ticks = Integer(json["ticks"], path + ".ticks", 0, DateTime::MaxTicks);
        out.Kind = static_cast<std::uint8_t>(Integer(json["kind"], path + ".kind", 0, 3));
    }
    static void Read(const Json& json, const std::string& path, JSLvlData& out) {
        // Clears whatever the caller passed in, so that the early returns leave an empty board and
        // the cells are appended to an empty list.
        out = {};
        if (json.is_null()) return;  // as in the file, a null board reads as an empty one
        // A board that is not null needs both keys, although either value may itself be null.
        Object(json, path, {"LvlHdr", "LvlDtl"});
        out.LvlHdr = Bytes(json["LvlHdr"], path + ".LvlHdr");
        const Json& cells = json["LvlDtl"];
        // Writing such a board again gives [] for its cells, not null.
        if (cells.is_null()) return;
        if (!cells.is_array()) Fail(path + ".LvlDtl", "not an array");
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::string at = path + ".LvlDtl[" + std::to_string(i) + "]";
            Object(cells[i], at, {"HOD", "HID"});
            // Braced initialisers are evaluated left to right, so a fault in HOD is reported ahead
            // of one in HID.
            out.LvlDtl.push_back(
                {Bytes(cells[i]["HOD"], at + ".HOD"), Bytes(cells[i]["HID"], at + ".HID")});
        }
    }
    static void Read(const Json& json, const std::string& path,
                     std::optional<std::vector<JSLvlData>>& out) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        if (!json.is_array()) Fail(path, "neither an array nor null");
        // Makes the optional hold a fresh vector before the loop, so [] reads as a present but
        // empty stack.
        out.emplace();
        // Each board is appended first and then filled in place, keeping the array's order.
        for (std::size_t i = 0; i < json.size(); ++i)
            Read(json[i], path + "[" + std::to_string(i) + "]", out->emplace_back());
    }
    // Reads an array of numbers from 0 to 255. For [7, -1] under HOD, the 7 is stored and the -1
    // fails with a path ending in HOD[1].
    static ByteArray Bytes(const Json& json, const std::string& path) {
        ByteArray bytes;
        if (json.is_null()) return bytes;
        if (!json.is_array()) Fail(path, "not an array of bytes");
        bytes.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i)
            bytes.push_back(static_cast<std::uint8_t>(
                Integer(json[i], path + "[" + std::to_string(i) + "]", 0, 255)));
        return bytes;
    }
};

}  // namespace

nlohmann::ordered_json SaveToJson(const GameStateData& data) {
    return RecordJson(data);
}
nlohmann::ordered_json SaveToJson(const GamePrefsData& data) {
    return RecordJson(data);
}
// The generic lambda is instantiated for each alternative of the variant, so each must work with
// ForEachSavedMember.
nlohmann::ordered_json SaveToJson(const SaveRecord& record) {
    return std::visit([](const auto& data) { return RecordJson(data); }, record);
}

GameStateData GameStateFromJson(const nlohmann::ordered_json& json) {
    return JsonReader().Record<GameStateData>(json);
}

GamePrefsData PrefsFromJson(const nlohmann::ordered_json& json) {
    return JsonReader().Record<GamePrefsData>(json);
}

// One telling key picks the record type, and the strict reader then checks the rest. An object
// with _Coins but lacking other keys fails as an incomplete game state, not with the message
// below.
SaveRecord SaveFromJson(const nlohmann::ordered_json& json) {
    if (json.is_object() && json.contains("_Coins")) return GameStateFromJson(json);
    if (json.is_object() && json.contains("_MusicON")) return PrefsFromJson(json);
    throw SaveJsonError(
        "the record: neither a game state (no key _Coins) nor preferences (no key _MusicON)");
}

}  // namespace qv

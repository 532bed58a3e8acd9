/*
 * Turns the JSON text of a pack into level records in one pass, driven by parser events. PackSax
 * keeps a stack of its position in the fixed shape; the top of that stack and the latest key
 * decide whether an array is entered, its numbers are appended to a byte run, or its content is
 * skipped. A handler returns true to go on; on a fault, Fail stores the message and returns false,
 * which stops the parser. ReadPackJson then throws that message or moves the finished pack out.
 */
#include "levels/PackReader.h"

#include <nlohmann/json.hpp>

#include "levels/LevelHelper.h"

namespace qv {

namespace {

using Json = nlohmann::json;

// Walks the fixed shape {Levels:[{LvlHdr:[..],LvlDtl:[{HOD:[..],HID:[..]}]}]} event by event;
// values under keys it does not know are skipped.
class PackSax final : public nlohmann::json_sax<Json> {
  public:
    explicit PackSax(const std::string& where) : where_(where) {}

    JSPackData pack;
    std::string error;

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a boolean"); }
    bool number_integer(number_integer_t v) override { return Number(v); }
    bool number_unsigned(number_unsigned_t v) override {
        // Cast as it is, a huge 64-bit value could turn negative. Capped at 1048576 it still lies
        // far above 255, so Number refuses it, and the message shows the cap in place of the
        // written value.
        return Number(static_cast<long long>(std::min<number_unsigned_t>(v, 1u << 20)));
    }
    bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
    bool string(string_t&) override { return Scalar("a string"); }
    bool binary(binary_t&) override { return Scalar("binary data"); }
    // One key is enough to remember: JSON puts a key before each value of an object, so a key left
    // over from a nested object is replaced before it is read.
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return Fail(" is not valid JSON");
    }

    bool start_object(std::size_t) override {
        switch (Top()) {
            case In::Start:
                return Push(In::Root);
            case In::Levels:
                // The record is appended before its content arrives, so later events fill the last
                // element; the flags start afresh with it.
                pack.Levels.emplace_back();
                seen_.level = {};
                return Push(In::Level);
            case In::Cells:
                pack.Levels.back().LvlDtl.emplace_back();
                seen_.cell = {};
                return Push(In::Cell);
            default:
                return Unexpected("an object", /*container=*/true);
        }
    }

    bool end_object() override {
        const In closing = Top();
        stack_.pop_back();
        if (closing == In::Root && !seen_.levels) return Missing("", "Levels");
        if (closing == In::Level && !seen_.level.first) return Missing(Level(), "LvlHdr");
        if (closing == In::Level && !seen_.level.second) return Missing(Level(), "LvlDtl");
        if (closing == In::Cell && !seen_.cell.first) return Missing(Cell(), "HOD");
        if (closing == In::Cell && !seen_.cell.second) return Missing(Cell(), "HID");
        return true;
    }

    bool start_array(std::size_t) override {
        switch (Top()) {
            case In::Start:
                return Fail(" is not an object");
            case In::Root:
                if (key_ == "Levels") return Enter(seen_.levels, In::Levels);
                break;
            case In::Level:
                if (key_ == "LvlHdr") return Enter(seen_.level.first, In::Header);
                if (key_ == "LvlDtl") return Enter(seen_.level.second, In::Cells);
                break;
            case In::Cell:
                if (key_ == "HOD") return Enter(seen_.cell.first, In::Outer);
                if (key_ == "HID") return Enter(seen_.cell.second, In::Inner);
                break;
            default:
                return Unexpected("an array", /*container=*/true);
        }
        return Push(In::Skip);
    }

    // Each array start that lets the parse go on has pushed one entry, skipped arrays included, so
    // this pop returns to the enclosing container.
    bool end_array() override {
        stack_.pop_back();
        return true;
    }

  private:
    enum class In { Start, Root, Levels, Level, Header, Cells, Cell, Outer, Inner, Skip };

    In Top() const { return stack_.empty() ? In::Start : stack_.back(); }
    bool Push(In in) {
        stack_.push_back(in);
        return true;
    }
    // Marks the key as present for the check in end_object. A key given twice enters again, and
    // its values are appended to those already read.
    bool Enter(bool& seen, In in) {
        seen = true;
        return Push(in);
    }
    // `what` either starts with a space (" is not valid JSON") or is a detail after a colon.
    bool Fail(const std::string& what) {
        error = where_ + (what.starts_with(' ') ? what : ": " + what);
        return false;
    }
    bool Missing(const std::string& owner, const char* key) {
        return Fail((owner.empty() ? "" : owner + ": ") + "'" + key +
                    "' is missing or not an array");
    }

    // Levels are counted from 1 and cells from 0 in messages; both name the record being filled,
    // which is the last one.
    std::string Level() const { return "level " + std::to_string(pack.Levels.size()); }
    std::string Cell() const {
        return Level() + " cell " + std::to_string(pack.Levels.back().LvlDtl.size() - 1);
    }

    // The run that numbers go to at this point, or null outside a byte array. The pointer is
    // fetched anew for each number, since appending a level or cell may move the records.
    ByteArray* Bytes() {
        switch (Top()) {
            case In::Header:
                return &pack.Levels.back().LvlHdr;
            case In::Outer:
                return &pack.Levels.back().LvlDtl.back().HOD;
            case In::Inner:
                return &pack.Levels.back().LvlDtl.back().HID;
            default:
                return nullptr;
        }
    }
    std::string BytesName() const {
        switch (Top()) {
            case In::Header:
                return Level() + ": 'LvlHdr'";
            case In::Outer:
                return Cell() + ": 'HOD'";
            default:
                return Cell() + ": 'HID'";
        }
    }

    bool Number(long long v) {
        ByteArray* bytes = Bytes();
        if (!bytes) return Unexpected(std::to_string(v), false);
        if (v < 0 || v > 255)
            return Fail(BytesName() + " holds " + std::to_string(v) + ", not a byte 0 to 255");
        bytes->push_back(static_cast<std::uint8_t>(v));
        return true;
    }

    bool Scalar(const std::string& what) { return Unexpected(what, false); }

    // A value the shape has no place for: skipped under an unknown key, an error elsewhere.
    bool Unexpected(const std::string& what, bool container) {
        const In top = Top();
        if (top == In::Start) return Fail(" is not an object");
        if (Bytes()) return Fail(BytesName() + " holds " + what + ", not a byte 0 to 255");
        // The faulty entry was not appended, so its number is one more than the count so far; the
        // cell message below counts from 0 and uses the count itself.
        if (top == In::Levels)
            return Fail("level " + std::to_string(pack.Levels.size() + 1) + " is not an object");
        if (top == In::Cells)
            return Fail(Level() + " cell " + std::to_string(pack.Levels.back().LvlDtl.size()) +
                        " is not an object");
        const bool known = (top == In::Root && key_ == "Levels") ||
                           (top == In::Level && (key_ == "LvlHdr" || key_ == "LvlDtl")) ||
                           (top == In::Cell && (key_ == "HOD" || key_ == "HID"));
        if (known)
            return Missing(top == In::Root    ? ""
                           : top == In::Level ? Level()
                                              : Cell(),
                           key_.c_str());
        // A skipped container needs its own stack entry because its end event will pop one; a
        // scalar has no end event.
        return container ? Push(In::Skip) : true;
    }

    struct Seen {
        bool levels = false;
        std::pair<bool, bool> level;  // LvlHdr, LvlDtl
        std::pair<bool, bool> cell;   // HOD, HID
    };

    // Held by reference, so the string given to the constructor must outlive the parse.
    const std::string& where_;
    std::vector<In> stack_;
    std::string key_;
    Seen seen_;
};

}  // namespace

JSPackData ReadPackJson(std::string_view json, const std::string& where) {
    PackSax sax(where);
    if (!Json::sax_parse(json.begin(), json.end(), &sax) || !sax.error.empty())
        throw LevelDataError(sax.error.empty() ? where + " is not valid JSON" : sax.error);
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // pack would be copied.
    return std::move(sax.pack);
}

}  // namespace qv

/*
 * Turns save records into MS-NRBF streams and back. Encoding a game state walks its members once,
 * giving the objects they refer to ids and places in a queue, then writes the queue while it
 * grows, so boards, cells and byte arrays come out breadth first. DecodeSave and DecodeGameState
 * try the direct reader first; a stream it does not answer for is read into an object model, from
 * which a decoder takes members by name under a budget set by the input's size. Encoder and
 * decoder walk the members through ForEachSavedMember, so both follow one list.
 */
#include "state/SaveCodec.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeName.h"
#include "engine/nrbf/Writer.h"
#include "levels/LevelHelper.h"
#include "state/DirectStateReader.h"
#include "state/SaveLayouts.h"

namespace qv {
namespace {

using nrbf::ObjectId;
using nrbf::PrimitiveType;
using save::Layouts;
using save::ListDefinition;
using save::SaveLayouts;
using save::StackDefinition;

// Joins several lambdas into one object whose call operators overload each other, so std::visit
// can pick the one that fits the record's alternative.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Lets the braces in EncodeSave deduce F from the lambdas, whose types cannot be written out.
template <class... F>
Overload(F...) -> Overload<F...>;

// ---------------------------------------------------------------------------------------------
// Writing

/// The capacity .NET's List<T> and Stack<T> reach when filled one item at a time: 0, then 4,
/// doubling. Their arrays are written at full capacity with nulls after the count.
std::int32_t CapacityFor(std::size_t count) {
    if (count == 0) return 0;
    // Counts of 1 to 4 give 4, 5 gives 8 and 500 gives 512.
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    // The largest power of two an Int32 holds is 2^30, so a greater count doubles to 2^31 and is
    // refused here rather than turning negative in the cast.
    if (capacity > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw nrbf::NrbfError("too many items to save");
    return static_cast<std::int32_t>(capacity);
}

/// Writes a game state: the root's members, then every object they refer to, first in first out
/// with ids in the order of first reference, exactly as BinaryFormatter orders them.
class StateEncoder {
  public:
    explicit StateEncoder(nrbf::ByteBuffer& out) : writer_(out) {}

    // The queue holds pointers into `data` until their records are written, so `data` must not
    // change during the call. Ids and queue are not reset, so an encoder serves one run.
    void Run(const GameStateData& data) {
        // The reserve covers every push, so the entry Write holds by reference stays in place
        // while Write appends to the same vector.
        queue_.reserve(QueueSizeFor(data));
        ObjectId root = writer_.NewId();
        writer_.Header(root);
        writer_.Class(layouts_.State, root);
        ForEachSavedMember(data, [this](std::string_view, const auto& member) { Member(member); });
        // Goes by index and reads the size again each round, because Write appends the objects
        // that its own object refers to.
        for (std::size_t i = 0; i < queue_.size(); ++i) Write(queue_[i]);
        writer_.End();
    }

  private:
    // One object waiting for its record: 16 bytes, so queueing 40,000 of them stays cheap.
    enum class Kind : std::uint8_t { Board, Bytes, CellList, CellArray, Cell, Undo, UndoArray };
    struct Pending {
        const void* What;  ///< the JSLvlData, ByteArray, JSHexData or vector that Kind names
        ObjectId Id;
        Kind Of;
    };

    // An upper bound. A board queues itself, its header, its cell list and the list's array, and a
    // cell queues itself and two byte arrays: a board of 10 cells queues at most 34 objects and is
    // counted as 35.
    static std::size_t QueueSizeFor(const GameStateData& data) {
        auto objects = [](const JSLvlData& b) { return 5 + 3 * b.LvlDtl.size(); };
        std::size_t n = 3 + objects(data.CurrLevelData);
        if (data.UndoStack)
            for (const JSLvlData& b : *data.UndoStack) n += objects(b);
        return n;
    }

    // The id is given when the object is queued, not when it is written. Since the queue is
    // written front to back, records follow the order of first reference.
    ObjectId Enqueue(Kind kind, const void* what) {
        ObjectId id = writer_.NewId();
        queue_.push_back({what, id, kind});
        return id;
    }
    /// References an object that is written later, in queue order.
    void Later(Kind kind, const void* what) { writer_.Reference(Enqueue(kind, what)); }
    /// Like .NET's static empty array: all empty collections of one element type share one array.
    void SharedEmpty(ObjectId& shared, Kind kind, const void* what) {
        // Zero means that no empty array of this kind is queued yet. The first empty collection
        // queues its own; later ones refer to that id and their `what` goes unused, as there are
        // no items to write.
        if (shared == 0) shared = Enqueue(kind, what);
        writer_.Reference(shared);
    }

    // The member's type picks the overload: numbers, flags, dates and the enum are written in
    // place, boards and the undo stack as references. A saved member of a new type needs its own
    // overload here and a matching Read in RecordDecoder.
    void Member(int v) { writer_.Int32(v); }
    void Member(bool v) { writer_.Boolean(v); }
    void Member(const DateTime& v) {
        // Kind is cut to two bits and placed above the ticks; the masks keep either part from
        // spilling into the other. RecordDecoder takes the word apart with the same constants.
        writer_.DateTime((static_cast<std::uint64_t>(v.Ticks) & nrbf::DateTimeTicksMask) |
                         (std::uint64_t{v.Kind & 3u} << nrbf::DateTimeKindShift));
    }
    void Member(EnumAdsConsent v) {
        // An enum is a value type: written in place, with a negative id.
        writer_.Class(layouts_.Consent, writer_.NewInlineId());
        writer_.Int32(static_cast<std::int32_t>(v));
    }
    void Member(const JSLvlData& board) { Later(Kind::Board, &board); }
    void Member(const std::optional<std::vector<JSLvlData>>& undo) {
        if (undo)
            Later(Kind::Undo, &*undo);
        else
            writer_.Null();
    }

    // Kind alone tells what `What` points to, so each case must cast to the very type that was
    // queued under it. After a Class call the values have to follow in the member order of that
    // layout.
    void Write(const Pending& p) {
        switch (p.Of) {
            case Kind::Board: {
                const auto& board = *static_cast<const JSLvlData*>(p.What);
                writer_.Class(layouts_.Board, p.Id);
                Later(Kind::Bytes, &board.LvlHdr);
                Later(Kind::CellList, &board.LvlDtl);
                return;
            }
            // Byte arrays are not shared, even when empty: each has an id and a record of its own.
            case Kind::Bytes:
                writer_.ByteArray(p.Id, *static_cast<const ByteArray*>(p.What));
                return;
            case Kind::CellList: {
                const auto& cells = *static_cast<const std::vector<JSHexData>*>(p.What);
                writer_.Class(layouts_.List, p.Id);
                if (cells.empty())
                    SharedEmpty(emptyCells_, Kind::CellArray, &cells);
                else
                    Later(Kind::CellArray, &cells);
                Counts(cells.size());
                return;
            }
            case Kind::CellArray: {
                const auto& cells = *static_cast<const std::vector<JSHexData>*>(p.What);
                std::int32_t capacity = CapacityFor(cells.size());
                writer_.Array(p.Id, layouts_.CellElement, capacity);
                for (const JSHexData& cell : cells) Later(Kind::Cell, &cell);
                // Five cells have a capacity of 8, so three nulls follow the five references.
                // Without them the array would hold fewer slots than its stated length.
                writer_.Nulls(capacity - static_cast<std::int64_t>(cells.size()));
                return;
            }
            case Kind::Cell: {
                const auto& cell = *static_cast<const JSHexData*>(p.What);
                writer_.Class(layouts_.Cell, p.Id);
                Later(Kind::Bytes, &cell.HOD);
                Later(Kind::Bytes, &cell.HID);
                return;
            }
            case Kind::Undo: {
                const auto& boards = *static_cast<const std::vector<JSLvlData>*>(p.What);
                writer_.Class(layouts_.Stack, p.Id);
                if (boards.empty())
                    SharedEmpty(emptyBoards_, Kind::UndoArray, &boards);
                else
                    Later(Kind::UndoArray, &boards);
                Counts(boards.size());
                return;
            }
            case Kind::UndoArray: {
                const auto& boards = *static_cast<const std::vector<JSLvlData>*>(p.What);
                std::int32_t capacity = CapacityFor(boards.size());
                writer_.Array(p.Id, layouts_.BoardElement, capacity);
                // Bottom first, as in memory. MaxUndoSnapshots is not applied here: a longer stack
                // is written whole.
                for (const JSLvlData& board : boards) Later(Kind::Board, &board);
                writer_.Nulls(capacity - static_cast<std::int64_t>(boards.size()));
                return;
            }
        }
    }
    /// _size, and _version as a collection filled by one Add or Push per item has it.
    void Counts(std::size_t size) {
        writer_.Int32(static_cast<std::int32_t>(size));
        writer_.Int32(static_cast<std::int32_t>(size));
    }

    const Layouts& layouts_ = SaveLayouts();
    nrbf::Writer writer_;
    std::vector<Pending> queue_;
    ObjectId emptyCells_ = 0;
    ObjectId emptyBoards_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading

/// Turns a stream's object model into a record. Members are found by name, types are checked,
/// and a null board, cell list or byte array reads as an empty one.
class RecordDecoder {
  public:
    // The document is held by reference and must outlive the decoder. The budget is never
    // refilled, so a decoder is good for one record.
    RecordDecoder(const nrbf::Document& doc, std::size_t streamSize)
        : doc_(doc), budget_(save::DecodeBudget(streamSize)) {}

    GameStateData State(const nrbf::ClassObject& root) {
        GameStateData data;
        // The member's type picks the Read overload, which also checks the stored type. A failure
        // throws, so a half-filled record does not reach the caller.
        ForEachSavedMember(data, [&](std::string_view name, auto& member) {
            Read(Member(root, name), name, member);
        });
        // Known only after the walk, in which the Read for the undo stack sets it. It stays 0 for
        // a null stack.
        data.UndoSnapshotsLeftOut = undoLeftOut_;
        return data;
    }

    GamePrefsData Prefs(const nrbf::ClassObject& root) {
        GamePrefsData data;
        ForEachSavedMember(data, [&](std::string_view name, bool& member) {
            Read(Member(root, name), name, member);
        });
        return data;
    }

  private:
    [[noreturn]] static void Fail(std::string_view where, std::string_view what) {
        throw SaveReadError(std::string(where) + ": " + std::string(what));
    }

    // References let a small stream name one board or byte array many times, and decoding makes a
    // copy for each. Every copy is therefore paid for just before it is made. With 100 left, a
    // charge of 60 passes and leaves 40; a second 60 throws. Comparing first keeps the unsigned
    // subtraction from wrapping.
    void Charge(std::size_t n) {
        if (n > budget_)
            throw SaveReadError(
                "the record decodes to far more data than its stream holds "
                "(objects shared too often)");
        budget_ -= n;
    }

    // The position comes from the class record, so members may stand in another order and extra
    // ones are passed over. The result points into the document.
    const nrbf::Value& Member(const nrbf::ClassObject& object, std::string_view name) const {
        const nrbf::ClassInfo& info = doc_.ClassOf(object);
        auto index = info.MemberIndex(name);
        if (!index) Fail(info.Name, "no member " + std::string(name));
        return object.Members[*index];
    }

    // The type must match exactly: an Int64 where an Int32 belongs fails even if its value would
    // fit, so nothing is narrowed silently.
    const nrbf::Primitive& PrimitiveOf(const nrbf::Value& v, PrimitiveType type,
                                       std::string_view where) const {
        const auto* p = std::get_if<nrbf::Primitive>(&v);
        if (!p || p->Type != type)
            Fail(where, "not a primitive of type " + std::to_string(int(type)));
        return *p;
    }

    /// The object a value refers to; nullptr for null.
    const nrbf::Object* ObjectOf(const nrbf::Value& v, std::string_view where) const {
        if (std::holds_alternative<nrbf::Null>(v)) return nullptr;
        const auto* r = std::get_if<nrbf::Reference>(&v);
        if (!r) Fail(where, "a primitive where an object belongs");
        return doc_.Find(r->Id);  // the reader has resolved every reference
    }

    const nrbf::ClassObject& ClassOf(const nrbf::Object& object, std::string_view where) const {
        const auto* c = std::get_if<nrbf::ClassObject>(&object.Body);
        if (!c) Fail(where, "an array or string where a class object belongs");
        return *c;
    }

    // Compares the class name alone; the library the class comes from plays no part.
    const nrbf::ClassObject& ClassNamed(const nrbf::Object& object, std::string_view name,
                                        std::string_view where) const {
        const nrbf::ClassObject& c = ClassOf(object, where);
        if (doc_.ClassOf(c).Name != name)
            Fail(where, "a " + doc_.ClassOf(c).Name + " where a " + std::string(name) + " belongs");
        return c;
    }

    void Read(const nrbf::Value& v, std::string_view where, int& out) const {
        out = static_cast<std::int32_t>(PrimitiveOf(v, PrimitiveType::Int32, where).Bits);
    }
    void Read(const nrbf::Value& v, std::string_view where, bool& out) const {
        out = PrimitiveOf(v, PrimitiveType::Boolean, where).Bits != 0;
    }
    void Read(const nrbf::Value& v, std::string_view where, DateTime& out) const {
        std::uint64_t raw = PrimitiveOf(v, PrimitiveType::DateTime, where).Bits;
        out.Ticks = static_cast<std::int64_t>(raw & nrbf::DateTimeTicksMask);
        out.Kind = static_cast<std::uint8_t>(raw >> nrbf::DateTimeKindShift);
    }
    void Read(const nrbf::Value& v, std::string_view where, EnumAdsConsent& out) const {
        int value = 0;
        if (std::holds_alternative<nrbf::Primitive>(v)) {
            Read(v, where, value);  // a boxed Int32 carries the number as well
        } else {
            // BinaryFormatter stores an enum as an object whose single field, value__, holds the
            // number.
            const nrbf::Object* object = ObjectOf(v, where);
            if (!object) Fail(where, "null where an EnumAdsConsent belongs");
            Read(Member(ClassNamed(*object, "EnumAdsConsent", where), "value__"), where, value);
        }
        out = static_cast<EnumAdsConsent>(value);
    }
    void Read(const nrbf::Value& v, std::string_view where, JSLvlData& out) {
        out = Board(v, where);
    }
    void Read(const nrbf::Value& v, std::string_view where,
              std::optional<std::vector<JSLvlData>>& out) {
        const nrbf::Object* object = ObjectOf(v, where);
        if (!object) {
            // A null stack is kept apart from an empty one, and StateEncoder writes it back as
            // null.
            out.reset();
            return;
        }
        const nrbf::ClassObject& stack = ClassOf(*object, where);
        if (!nrbf::IsGenericOf(doc_.ClassOf(stack).Name, StackDefinition, "JSLvlData"))
            Fail(where, "a " + doc_.ClassOf(stack).Name + " where a Stack<JSLvlData> belongs");
        out.emplace();
        // Bottom first: the oldest snapshots are the ones left out.
        const int size = CountOf(stack, where);
        constexpr int kept = static_cast<int>(GameStateData::MaxUndoSnapshots);
        // For 520 snapshots skip is 20: indices 0 to 19 are passed over and 20 to 519 are kept, so
        // the top is still back().
        const int skip = size > kept ? size - kept : 0;  // a negative count fails further on
        int index = 0;
        // The clamp keeps a negative count from becoming a huge size before ForEachElement rejects
        // it.
        out->reserve(static_cast<std::size_t>(std::clamp(size, 0, kept)));
        ForEachElement(stack, "_array", where, [&](const nrbf::Value& board) {
            // A skipped snapshot is neither decoded nor charged to the budget.
            if (index++ >= skip) out->push_back(Board(board, where));
        });
        undoLeftOut_ = static_cast<std::size_t>(skip);
    }

    int CountOf(const nrbf::ClassObject& collection, std::string_view where) const {
        int size = 0;
        Read(Member(collection, "_size"), where, size);
        return size;
    }

    /// Calls `each` with items 0 to _size - 1 of a List<T>'s or Stack<T>'s array member.
    template <class Each>
    void ForEachElement(const nrbf::ClassObject& collection, std::string_view arrayMember,
                        std::string_view where, Each&& each) const {
        // The count comes from the stream, so it is checked before any item is handed on: it may
        // not be negative, exceed the array's length or take in an empty slot. Spare capacity
        // behind the count is ignored.
        const int size = CountOf(collection, where);
        const nrbf::Object* array = ObjectOf(Member(collection, arrayMember), where);
        // An empty collection passes whatever object its array member refers to, and null as well.
        if (size == 0) return;
        const auto* items = array ? std::get_if<nrbf::ObjectArray>(&array->Body) : nullptr;
        if (!items) Fail(where, "the items are not an array of objects");
        if (size < 0 || size > items->Length)
            Fail(where, "a count of " + std::to_string(size) + " for an array of " +
                            std::to_string(items->Length));
        // Items are sorted by index with no repeats, so item size-1 at index size-1 means the
        // first `size` slots are all filled.
        if (items->Items.size() < static_cast<std::size_t>(size) ||
            items->Items[size - 1].Index != size - 1)
            Fail(where, "a null item within the count");
        // Items at 0, 1 and 3 under a count of 3 have failed above, since the third has index 3
        // and not 2. From here on position and index agree.
        for (int i = 0; i < size; ++i) each(items->Items[i].Item);
    }

    ByteArray Bytes(const nrbf::Value& v, std::string_view where) {
        const nrbf::Object* object = ObjectOf(v, where);
        if (!object) return {};
        const auto* array = std::get_if<nrbf::PrimitiveArray>(&object->Body);
        if (!array || array->Type != PrimitiveType::Byte) Fail(where, "not a byte array");
        // Paid before the return below copies the bytes; a null array has already left without a
        // charge.
        Charge(array->Raw.size());
        return array->Raw;
    }

    JSLvlData Board(const nrbf::Value& v, std::string_view where) {
        // Charged ahead of the null test, because an absent board still takes up a whole JSLvlData
        // in the result.
        Charge(sizeof(JSLvlData));
        JSLvlData board;
        const nrbf::Object* object = ObjectOf(v, where);
        if (!object) return board;  // the game state repairs a board it cannot draw
        const nrbf::ClassObject& c = ClassNamed(*object, "JSLvlData", where);
        board.LvlHdr = Bytes(Member(c, "LvlHdr"), "JSLvlData.LvlHdr");
        const nrbf::Object* cells = ObjectOf(Member(c, "LvlDtl"), "JSLvlData.LvlDtl");
        // A null cell list keeps the header already read and leaves the board without cells.
        if (!cells) return board;
        const nrbf::ClassObject& list = ClassOf(*cells, "JSLvlData.LvlDtl");
        if (!nrbf::IsGenericOf(doc_.ClassOf(list).Name, ListDefinition, "JSHexData"))
            Fail("JSLvlData.LvlDtl",
                 "a " + doc_.ClassOf(list).Name + " where a List<JSHexData> belongs");
        // More cells than the largest drawable board: the game state finds the board
        // undrawable from its size, so its cells need not cost their memory first.
        const int count = CountOf(list, "JSLvlData.LvlDtl");
        // The header is kept here too, and the array is not looked at. A negative count goes past
        // this test, reserves nothing and is rejected by ForEachElement.
        if (count > 0 &&
            static_cast<std::size_t>(count) > LevelHelper::MaxBoardRows * LevelHelper::MaxBoardCols)
            return board;
        board.LvlDtl.reserve(static_cast<std::size_t>(std::max(count, 0)));
        ForEachElement(list, "_items", "JSLvlData.LvlDtl",
                       [&](const nrbf::Value& cell) { board.LvlDtl.push_back(Cell(cell)); });
        return board;
    }

    JSHexData Cell(const nrbf::Value& v) {
        Charge(sizeof(JSHexData));
        const nrbf::Object* object = ObjectOf(v, "JSLvlData.LvlDtl");
        const auto* c = std::get_if<nrbf::ClassObject>(&object->Body);
        // Every cell of a stream shares one class: its name and member positions are checked
        // once, not for each of the thousands of cells.
        if (!c || c->Class != cellClass_) {
            const nrbf::ClassObject& checked = ClassNamed(*object, "JSHexData", "JSLvlData.LvlDtl");
            // Member returns a reference into Members, so subtracting the start of that array
            // gives the position. It can be reused for as long as cells carry the same class
            // index; another index brings the checks back.
            hod_ = &Member(checked, "HOD") - checked.Members.data();
            hid_ = &Member(checked, "HID") - checked.Members.data();
            cellClass_ = checked.Class;
            c = &checked;
        }
        JSHexData cell;
        cell.HOD = Bytes(c->Members[hod_], "JSHexData.HOD");
        cell.HID = Bytes(c->Members[hid_], "JSHexData.HID");
        return cell;
    }

    const nrbf::Document& doc_;
    std::size_t budget_;
    std::size_t undoLeftOut_ = 0;
    std::size_t cellClass_ = std::numeric_limits<std::size_t>::max();  ///< none checked yet
    std::ptrdiff_t hod_ = 0, hid_ = 0;
};

}  // namespace

void EncodeGameState(const GameStateData& data, nrbf::ByteBuffer& out) {
    out.Clear();
    StateEncoder(out).Run(data);
}

// All members are flags written in place, so no queue is needed. The visitor takes a bool, so a
// number added to the preferences would be converted to one unless it gets a case of its own.
void EncodePrefs(const GamePrefsData& data, nrbf::ByteBuffer& out) {
    out.Clear();
    nrbf::Writer writer(out);
    ObjectId root = writer.NewId();
    writer.Header(root);
    writer.Class(SaveLayouts().Prefs, root);
    ForEachSavedMember(data, [&](std::string_view, bool flag) { writer.Boolean(flag); });
    writer.End();
}

std::vector<std::uint8_t> EncodeSave(const SaveRecord& record) {
    nrbf::ByteBuffer out;
    std::visit(Overload{[&](const GameStateData& d) { EncodeGameState(d, out); },
                        [&](const GamePrefsData& d) { EncodePrefs(d, out); }},
               record);
    return {out.Bytes().begin(), out.Bytes().end()};
}

SaveRecord DecodeSaveFromDocument(std::span<const std::uint8_t> bytes) {
    nrbf::Document doc;
    try {
        doc = nrbf::ReadDocument(bytes);
    } catch (const nrbf::NrbfError& e) {
        // Rethrown as SaveReadError so that callers meet one error type, whether the stream is
        // malformed or its record does not fit.
        throw SaveReadError(std::string("not a readable MS-NRBF stream: ") + e.what());
    }
    const auto* root = std::get_if<nrbf::ClassObject>(&doc.Root().Body);
    // A root that is no class object gets a name that matches neither test below, so `root` is
    // followed only when it is set.
    std::string_view name = root ? std::string_view(doc.ClassOf(*root).Name) : "an array or string";
    // The budget comes from the length of the whole input, bytes after the stream included.
    RecordDecoder decoder(doc, bytes.size());
    if (name == "GameStateData") return decoder.State(*root);
    if (name == "GamePrefsData") return decoder.Prefs(*root);
    throw SaveReadError("the root object is " + std::string(name) + ", not a save record");
}

SaveRecord DecodeSave(std::span<const std::uint8_t> bytes) {
    // An empty result means only that the direct reader does not answer for this stream. Whether
    // it is damaged is decided by the general way.
    if (auto state = ReadGameStateDirectly(bytes)) return std::move(*state);
    return DecodeSaveFromDocument(bytes);
}

// Asks the direct reader itself instead of calling DecodeSave, so a state read that way is moved
// out without passing through the variant.
GameStateData DecodeGameState(std::span<const std::uint8_t> bytes) {
    if (auto state = ReadGameStateDirectly(bytes)) return std::move(*state);
    SaveRecord record = DecodeSaveFromDocument(bytes);
    if (auto* state = std::get_if<GameStateData>(&record)) return std::move(*state);
    throw SaveReadError("the root object is GamePrefsData, not GameStateData");
}

GamePrefsData DecodePrefs(std::span<const std::uint8_t> bytes) {
    SaveRecord record = DecodeSave(bytes);
    // The variant has two alternatives, so a record that is not preferences must be a game state,
    // as the message says.
    if (auto* prefs = std::get_if<GamePrefsData>(&record)) return *prefs;
    throw SaveReadError("the root object is GameStateData, not GamePrefsData");
}

}  // namespace qv

#include "state/DirectStateReader.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/nrbf/ByteReader.h"
#include "engine/nrbf/Format.h"
#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/TypeName.h"
#include "levels/LevelHelper.h"
#include "state/SaveLayouts.h"

namespace qv {
namespace {

using nrbf::ArrayKind;
using nrbf::BinaryType;
using nrbf::ObjectId;
using nrbf::PrimitiveType;
using nrbf::RecordType;

/// The stream is not one this reader answers for; the general reader decides.
struct NotDirect {};

// What an object must be, told by the member or item that first refers to it. In order of
// containment: an object holds only objects of lower kinds, so no chain of references loops, and
// copies of shared objects made from the lowest kind up copy finished objects.
enum class Kind : std::uint8_t {
    Bytes,
    Cell,
    CellArray,
    CellList,
    Board,
    BoardArray,
    Stack,
    Consent,
    State
};

bool IsClass(Kind k) {
    return k != Kind::Bytes && k != Kind::CellArray && k != Kind::BoardArray;
}

/// What an id names so far, and for an object referred to, the place it goes.
struct Slot {
    enum State : std::uint8_t { Free, Library, Awaited, Read };
    void* Dest = nullptr;
    std::int32_t Count = -1;  ///< arrays: the items their collection counts
    State Is = Free;
    Kind Of = Kind::Bytes;
};

/// Slots by id. Writers number objects 1, 2, 3, ...: those index a vector no longer than the
/// stream can number. The few others (an enum written in place has a negative id) go to a
/// short list; a stream with more is not one of the writers'.
class Ids {
  public:
    explicit Ids(std::size_t streamSize)
        : limit_(streamSize / 4 + 64), dense_(std::min(limit_, streamSize / 16 + 64)) {}

    /// Stays valid until the next call.
    Slot& At(ObjectId id) {
        if (id > 0 && static_cast<std::size_t>(id) < dense_.size())
            return dense_[static_cast<std::size_t>(id)];
        return Beyond(id);
    }

  private:
    // Out of line: the inline path above is most of a save's reading.
    [[gnu::noinline]] Slot& Beyond(ObjectId id) {
        if (id > 0 && static_cast<std::size_t>(id) < limit_) {
            auto at = static_cast<std::size_t>(id);
            dense_.resize(std::min(limit_, std::max(at + 1, 2 * dense_.size())));
            return dense_[at];
        }
        if (id == 0) throw NotDirect{};
        for (std::size_t i = 0; i < sparseCount_; ++i)
            if (sparse_[i].first == id) return sparse_[i].second;
        if (sparseCount_ == sparse_.size()) throw NotDirect{};
        sparse_[sparseCount_] = {id, Slot{}};
        return sparse_[sparseCount_++].second;
    }

    std::size_t limit_;
    std::vector<Slot> dense_;
    std::array<std::pair<ObjectId, Slot>, 8> sparse_{};
    std::size_t sparseCount_ = 0;
};

/// A collection's array member and count, as List<T> and Stack<T> hold them.
struct Collection {
    std::optional<ObjectId> Items;
    std::int32_t Count = 0;
};

/// A place whose object was read for an earlier place: filled with a copy once all is read.
struct Copy {
    Kind Of;
    void* Dest;
    ObjectId Source;
};

std::int32_t Le32(const std::uint8_t* at) {
    return static_cast<std::int32_t>(std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 |
                                     std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24);
}

std::size_t Weight(const JSHexData& cell) {
    return sizeof(JSHexData) + cell.HOD.size() + cell.HID.size();
}
std::size_t Weight(const std::vector<JSHexData>& cells) {
    std::size_t n = 0;
    for (const JSHexData& cell : cells) n += Weight(cell);
    return n;
}

class DirectReader {
  public:
    explicit DirectReader(std::span<const std::uint8_t> bytes)
        : in_(bytes), ids_(bytes.size()), budget_(save::DecodeBudget(bytes.size())) {}

    GameStateData Run() {
        Header();
        for (RecordType t = NextRecord(); t != RecordType::MessageEnd; t = NextRecord())
            TopLevel(t);
        if (awaited_ != 0) throw NotDirect{};  // a reference to an object that never came
        MakeCopies();
        return std::move(data_);
    }

  private:
    void Header() {
        if (in_.U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            throw NotDirect{};
        ObjectId root = in_.I32();
        in_.I32();  // header id, ignored by every reader
        std::int32_t major = in_.I32();
        std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0) throw NotDirect{};
        if (!Refer(root, Kind::State, &data_)) throw NotDirect{};
    }

    /// The next record's type, after any library records (which may come before any record).
    [[gnu::always_inline]] RecordType NextRecord() {
        auto t = static_cast<RecordType>(in_.U8());
        while (t == RecordType::BinaryLibrary) {
            LibraryRecord();
            t = static_cast<RecordType>(in_.U8());
        }
        return t;
    }

    void LibraryRecord() {
        ObjectId id = in_.I32();
        in_.LengthPrefixedView();
        Slot& slot = ids_.At(id);
        if (slot.Is != Slot::Free) throw NotDirect{};
        slot.Is = Slot::Library;
    }

    void KnownLibrary() {
        if (ids_.At(in_.I32()).Is != Slot::Library) throw NotDirect{};
    }

    void Charge(std::size_t n) {
        if (n > budget_ - charged_) throw NotDirect{};
        charged_ += n;
    }

    /// A reference to `id` from a place that wants a `kind` at `dest`: true when this is the
    /// first, whose object is read into `dest` when it comes.
    [[gnu::always_inline]] bool Refer(ObjectId id, Kind kind, void* dest) {
        Slot& slot = ids_.At(id);
        if (slot.Is == Slot::Free) {
            slot = {dest, -1, Slot::Awaited, kind};
            ++awaited_;
            return true;
        }
        if (slot.Is == Slot::Library || slot.Of != kind) throw NotDirect{};
        return false;
    }

    /// The object record `id` that a reference awaits.
    [[gnu::always_inline]] const Slot& Claim(ObjectId id) {
        Slot& slot = ids_.At(id);
        if (slot.Is != Slot::Awaited) throw NotDirect{};
        slot.Is = Slot::Read;
        --awaited_;
        return slot;
    }

    /// A member or item holding a `kind` for `dest`: false when it is null. A later reference
    /// to an object already referred to is copied at the end.
    [[gnu::always_inline]] bool Reference(Kind kind, void* dest) {
        RecordType t = NextRecord();
        if (t == RecordType::ObjectNull) return false;
        if (t != RecordType::MemberReference) throw NotDirect{};
        ObjectId id = in_.I32();
        if (!Refer(id, kind, dest)) copies_.push_back({kind, dest, id});
        return true;
    }

    void TopLevel(RecordType t) {
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                auto [id, kind] = ClassRecord(t);
                Slot target = Claim(id);
                if (target.Of != kind) throw NotDirect{};
                Members(kind, target.Dest);
                return;
            }
            case RecordType::ArraySinglePrimitive:
                ByteArrayRecord();
                return;
            case RecordType::BinaryArray:
                ArrayRecord();
                return;
            default:
                throw NotDirect{};
        }
    }

    static Kind KindOfClass(std::string_view name) {
        if (name == "JSHexData") return Kind::Cell;
        if (name == "JSLvlData") return Kind::Board;
        if (name == "GameStateData") return Kind::State;
        if (name == "EnumAdsConsent") return Kind::Consent;
        if (nrbf::IsGenericOf(name, save::ListDefinition, "JSHexData")) return Kind::CellList;
        if (nrbf::IsGenericOf(name, save::StackDefinition, "JSLvlData")) return Kind::Stack;
        throw NotDirect{};
    }

    static const nrbf::ClassLayout& LayoutOf(Kind kind) {
        const save::Layouts& l = save::SaveLayouts();
        switch (kind) {
            case Kind::Cell:
                return l.Cell;
            case Kind::Board:
                return l.Board;
            case Kind::CellList:
                return l.List;
            case Kind::Stack:
                return l.Stack;
            case Kind::Consent:
                return l.Consent;
            default:
                return l.State;
        }
    }

    void AdditionalInfo(const nrbf::TypeLayout& type) {
        switch (type.Type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (in_.U8() != static_cast<std::uint8_t>(type.Primitive)) throw NotDirect{};
                return;
            case BinaryType::SystemClass:
                in_.LengthPrefixedView();  // the decoder goes by the object's class, not this
                return;
            case BinaryType::Class:
                in_.LengthPrefixedView();
                KnownLibrary();
                return;
            default:
                return;
        }
    }

    /// A class record after its type byte: the object's id and its class, whose members must
    /// be those of the writers' layout, in order, with the same types.
    [[gnu::always_inline]] std::pair<ObjectId, Kind> ClassRecord(RecordType t) {
        if (t != RecordType::ClassWithId) return FullClassRecord(t);
        // Thousands of cells name the same first cell: its class is looked up once.
        const std::uint8_t* ids = in_.Take(8).data();  // the object's id, then its class's
        ObjectId meta = Le32(ids + 4);
        if (meta != lastMeta_ || meta == 0) {  // 0 names nothing (At refuses it)
            const Slot& described = ids_.At(meta);
            if (described.Is != Slot::Read || !IsClass(described.Of)) throw NotDirect{};
            lastMetaKind_ = described.Of;
            lastMeta_ = meta;
        }
        return {Le32(ids), lastMetaKind_};
    }

    std::pair<ObjectId, Kind> FullClassRecord(RecordType t) {
        ObjectId id = in_.I32();
        Kind kind = KindOfClass(in_.LengthPrefixedView());
        const nrbf::ClassLayout& layout = LayoutOf(kind);
        if (in_.I32() != static_cast<std::int32_t>(layout.Members.size())) throw NotDirect{};
        for (const nrbf::MemberLayout& m : layout.Members)
            if (in_.LengthPrefixedView() != m.Name) throw NotDirect{};
        for (const nrbf::MemberLayout& m : layout.Members)
            if (in_.U8() != static_cast<std::uint8_t>(m.Type.Type)) throw NotDirect{};
        for (const nrbf::MemberLayout& m : layout.Members) AdditionalInfo(m.Type);
        if (t == RecordType::ClassWithMembersAndTypes) KnownLibrary();
        return {id, kind};
    }

    void Members(Kind kind, void* dest) {
        switch (kind) {
            case Kind::State:
                StateMembers();
                return;
            case Kind::Board: {
                auto& board = *static_cast<JSLvlData*>(dest);
                Reference(Kind::Bytes, &board.LvlHdr);
                Reference(Kind::CellList, &board);
                return;
            }
            case Kind::CellList: {
                Collection cells = CollectionMembers();
                if (cells.Count < 0 || static_cast<std::size_t>(cells.Count) >
                                           LevelHelper::MaxBoardRows * LevelHelper::MaxBoardCols)
                    throw NotDirect{};
                Items(cells, Kind::CellArray, dest);
                return;
            }
            case Kind::Cell: {
                auto& cell = *static_cast<JSHexData*>(dest);
                Reference(Kind::Bytes, &cell.HOD);
                Reference(Kind::Bytes, &cell.HID);
                return;
            }
            case Kind::Stack: {
                Collection boards = CollectionMembers();
                if (boards.Count < 0 ||
                    static_cast<std::size_t>(boards.Count) > GameStateData::MaxUndoSnapshots)
                    throw NotDirect{};
                auto& undo = *static_cast<std::optional<std::vector<JSLvlData>>*>(dest);
                undo.emplace();
                Items(boards, Kind::BoardArray, &*undo);
                return;
            }
            default:
                throw NotDirect{};  // an enum is only ever written in place
        }
    }

    void StateMembers() {
        ForEachSavedMember(data_, [this](std::string_view, auto& member) { Member(member); });
    }
    void Member(int& v) { v = in_.I32(); }
    void Member(bool& v) { v = in_.U8() != 0; }
    void Member(DateTime& v) {
        std::uint64_t raw = in_.U64();
        v.Ticks = static_cast<std::int64_t>(raw & nrbf::DateTimeTicksMask);
        if (v.Ticks > nrbf::DateTimeMaxTicks) throw NotDirect{};
        v.Kind = static_cast<std::uint8_t>(raw >> nrbf::DateTimeKindShift);
    }
    void Member(EnumAdsConsent& v) {
        RecordType t = NextRecord();
        if (t != RecordType::ClassWithId && t != RecordType::ClassWithMembersAndTypes &&
            t != RecordType::SystemClassWithMembersAndTypes)
            throw NotDirect{};
        auto [id, kind] = ClassRecord(t);
        Slot& slot = ids_.At(id);
        if (kind != Kind::Consent || slot.Is != Slot::Free) throw NotDirect{};
        slot = {nullptr, -1, Slot::Read, Kind::Consent};
        v = static_cast<EnumAdsConsent>(in_.I32());
    }
    void Member(JSLvlData& board) {
        Charge(sizeof(JSLvlData));
        Reference(Kind::Board, &board);
    }
    void Member(std::optional<std::vector<JSLvlData>>& undo) {
        if (!Reference(Kind::Stack, &undo)) undo.reset();
    }

    /// _items or _array, _size, _version (which the record does not keep).
    Collection CollectionMembers() {
        Collection c;
        RecordType t = NextRecord();
        if (t == RecordType::MemberReference)
            c.Items = in_.I32();
        else if (t != RecordType::ObjectNull)
            throw NotDirect{};
        c.Count = in_.I32();
        in_.I32();
        return c;
    }

    /// Awaits the collection's array. An array read for another collection as well serves
    /// only an empty one, which takes nothing from it.
    void Items(const Collection& c, Kind kind, void* dest) {
        if (c.Items && Refer(*c.Items, kind, dest))
            ids_.At(*c.Items).Count = c.Count;
        else if (c.Count != 0)
            throw NotDirect{};
    }

    void ByteArrayRecord() {
        const std::uint8_t* head = in_.Take(9).data();  // id, length, element type
        std::int32_t length = Le32(head + 4);
        if (length < 0 || head[8] != static_cast<std::uint8_t>(PrimitiveType::Byte))
            throw NotDirect{};
        auto bytes = in_.Take(static_cast<std::size_t>(length));
        const Slot& target = Claim(Le32(head));
        if (target.Of != Kind::Bytes) throw NotDirect{};
        Charge(bytes.size());
        static_cast<ByteArray*>(target.Dest)->assign(bytes.begin(), bytes.end());
    }

    /// An array of cells or boards: the counted items first, each a reference, then nulls.
    void ArrayRecord() {
        ObjectId id = in_.I32();
        if (in_.U8() != static_cast<std::uint8_t>(ArrayKind::Single) || in_.I32() != 1)
            throw NotDirect{};
        std::int32_t length = in_.I32();
        if (length < 0 || in_.U8() != static_cast<std::uint8_t>(BinaryType::Class))
            throw NotDirect{};
        in_.LengthPrefixedView();  // the element class: each item's own record is checked
        KnownLibrary();
        Slot target = Claim(id);
        // Every counted item is a 5-byte reference: the places are made only for items the
        // stream has the bytes for.
        if (target.Count < 0 || target.Count > length ||
            static_cast<std::size_t>(target.Count) * 5 > in_.Remaining())
            throw NotDirect{};
        const auto count = static_cast<std::size_t>(target.Count);
        if (target.Of == Kind::CellArray) {
            auto& cells = static_cast<JSLvlData*>(target.Dest)->LvlDtl;
            Charge(count * sizeof(JSHexData));
            cells.resize(count);
            for (JSHexData& cell : cells)
                if (!Reference(Kind::Cell, &cell)) throw NotDirect{};
        } else if (target.Of == Kind::BoardArray) {
            auto& boards = *static_cast<std::vector<JSLvlData>*>(target.Dest);
            Charge(count * sizeof(JSLvlData));
            boards.resize(count);
            for (JSLvlData& board : boards)
                if (!Reference(Kind::Board, &board)) throw NotDirect{};
        } else {
            throw NotDirect{};
        }
        Nulls(length - target.Count);
    }

    void Nulls(std::int64_t left) {
        while (left > 0) {
            std::int64_t run = 0;
            switch (NextRecord()) {
                case RecordType::ObjectNull:
                    run = 1;
                    break;
                case RecordType::ObjectNullMultiple256:
                    run = in_.U8();
                    break;
                case RecordType::ObjectNullMultiple:
                    run = in_.I32();
                    break;
                default:
                    throw NotDirect{};
            }
            if (run <= 0 || run > left) throw NotDirect{};
            left -= run;
        }
    }

    // Lower kinds first, so that every copy is made from a finished object.
    void MakeCopies() {
        std::stable_sort(copies_.begin(), copies_.end(),
                         [](const Copy& a, const Copy& b) { return a.Of < b.Of; });
        for (const Copy& c : copies_) {
            const void* from = ids_.At(c.Source).Dest;
            switch (c.Of) {
                case Kind::Bytes: {
                    const auto& bytes = *static_cast<const ByteArray*>(from);
                    Charge(bytes.size());
                    *static_cast<ByteArray*>(c.Dest) = bytes;
                    break;
                }
                case Kind::Cell: {
                    const auto& cell = *static_cast<const JSHexData*>(from);
                    Charge(Weight(cell));
                    *static_cast<JSHexData*>(c.Dest) = cell;
                    break;
                }
                case Kind::CellList: {
                    const auto& cells = static_cast<const JSLvlData*>(from)->LvlDtl;
                    Charge(Weight(cells));
                    static_cast<JSLvlData*>(c.Dest)->LvlDtl = cells;
                    break;
                }
                case Kind::Board: {
                    const auto& board = *static_cast<const JSLvlData*>(from);
                    Charge(board.LvlHdr.size() + Weight(board.LvlDtl));
                    *static_cast<JSLvlData*>(c.Dest) = board;
                    break;
                }
                default:
                    throw NotDirect{};  // one stack, one root: never shared
            }
        }
    }

    nrbf::ByteReader in_;
    Ids ids_;
    std::size_t budget_;
    std::size_t charged_ = 0;
    std::size_t awaited_ = 0;  ///< objects referred to and not yet read
    ObjectId lastMeta_ = 0;    ///< the class record ClassWithId named last, and its kind
    Kind lastMetaKind_ = Kind::Bytes;
    std::vector<Copy> copies_;
    GameStateData data_;  // the places in it stay put while the stream is read
};

}  // namespace

std::optional<GameStateData> ReadGameStateDirectly(std::span<const std::uint8_t> bytes) {
    try {
        return DirectReader(bytes).Run();
    } catch (const NotDirect&) {
    } catch (const nrbf::NrbfError&) {  // the stream ends early, or a name is not UTF-8
    }
    return std::nullopt;
}

}  // namespace qv

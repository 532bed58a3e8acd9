/*
 * Parses a binary object stream into a Document and refuses input that breaks the format's rules.
 * After the header, a loop either reads a top-level record or advances the innermost unfinished
 * object by one slot. An object found inside a slot is added to the document, referred to by id
 * from its parent, and pushed on a stack of frames, so its contents are read before the parent's
 * next slot and nesting needs no recursion. Classes and libraries must be defined before use, but
 * object references may point forward, so they are collected and checked once the stream has
 * ended.
 */
#include "engine/nrbf/Reader.h"

#include <optional>
#include <utility>

#include "engine/nrbf/ByteReader.h"
#include "engine/nrbf/NrbfError.h"

namespace qv::nrbf {
namespace {

// Lists the records ReadObject can read. The two switches must agree: callers test here first, and
// a type accepted here but missing there would fail as not being an object record. Codes that
// match no enumerator give false.
bool IsObjectRecord(RecordType t) {
    switch (t) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

/// How the slot about to be read is typed; `Typed` is false for members of records 02 and 03.
struct SlotType {
    bool Typed = false;
    BinaryType Type = BinaryType::Object;
    PrimitiveType Primitive = PrimitiveType::Null;
};

/// Whether a record of type `t` may hold a slot declared as `type`.
bool Fits(const SlotType& type, RecordType t) {
    // Without a declared type there is nothing to compare with, so any object record will do.
    if (!type.Typed) return IsObjectRecord(t);
    switch (type.Type) {
        case BinaryType::String:
            return t == RecordType::BinaryObjectString;
        // An array may come as its short record or as a BinaryArray; only the latter can carry a
        // lower bound.
        case BinaryType::PrimitiveArray:
            return t == RecordType::ArraySinglePrimitive || t == RecordType::BinaryArray;
        case BinaryType::ObjectArray:
            return t == RecordType::ArraySingleObject || t == RecordType::BinaryArray;
        case BinaryType::StringArray:
            return t == RecordType::ArraySingleString || t == RecordType::BinaryArray;
        // Object, SystemClass and Class slots take any object record; the declared type name is
        // not compared.
        default:
            return IsObjectRecord(t);
    }
}

/// What reading one member or item gave.
struct Slot {
    Value Item;
    std::int32_t Nulls = 0;           ///< a null run (array items only)
    std::optional<std::size_t> Open;  ///< an object written in place, whose contents follow now
};

/// An object whose members or items are still being read.
struct Frame {
    std::size_t Object = 0;
    std::int32_t Next = 0;  ///< next item index (arrays; classes count their members read)
};

// Holds the state of one parse. Run moves the finished document out, so a Parser serves for one
// call.
class Parser {
  public:
    // An object takes 9 bytes of stream or more, a save's objects about 16 on average: reserving
    // one per 16 bytes saves regrowing the list.
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes), streamSize_(bytes.size()) {
        doc_.Reserve(bytes.size() / 16);
    }

    Document Run() {
        Header();
        for (;;) {
            // While a frame is open, the next bytes belong to its object, so no top-level record
            // may be read until the stack is empty.
            if (!frames_.empty()) {
                Step();
                continue;
            }
            RecordType t = NextRecord();
            if (t == RecordType::MessageEnd) break;
            if (!IsObjectRecord(t)) in_.Fail(Describe(t) + " cannot stand at the top level");
            Open(ReadObject(t, false));
        }
        // Taken right after MessageEnd, so bytes that follow the stream are neither read nor
        // counted.
        doc_.StreamLength = in_.Position();
        // Must come before the cycle check, whose walk skips a reference without a target as if it
        // were no edge.
        CheckReferences();
        CheckAcyclic();
        return std::move(doc_);
    }

  private:
    void Header() {
        if (in_.Remaining() == 0) in_.Fail("the input is empty");
        auto first = static_cast<RecordType>(in_.U8());
        if (first != RecordType::SerializedStreamHeader)
            throw NrbfError("not an MS-NRBF stream: it starts with " + Describe(first));
        // Stored unchecked, because the root object has not been read yet; CheckReferences looks
        // it up at the end.
        doc_.SetRootId(in_.I32());
        in_.I32();  // header id: writers put -1 here and readers ignore it
        std::int32_t major = in_.I32();
        std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0)
            in_.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) +
                     " is not 1.0");
    }

    // Library records may stand before any other record, even between two members of an object.
    // They are registered here and skipped, so callers never see one.
    RecordType NextRecord() {
        for (;;) {
            auto t = static_cast<RecordType>(in_.U8());
            if (t != RecordType::BinaryLibrary) return t;
            ObjectId id = in_.I32();
            std::string name = in_.LengthPrefixedString();
            ClaimId(id);
            doc_.AddLibrary(id, std::move(name));
        }
    }

    // Called before an object or a library is added, as both draw on the same ids. Negative ids
    // pass; only 0 and ids already taken are refused.
    void ClaimId(ObjectId id) {
        if (id == 0) in_.Fail("id 0 is not a valid id");
        if (doc_.Taken(id)) in_.Fail("id " + std::to_string(id) + " is used twice");
    }

    // Unlike an object reference, a library id must already be defined when it is read.
    ObjectId KnownLibrary() {
        ObjectId id = in_.I32();
        if (!doc_.IsLibrary(id))
            in_.Fail("library " + std::to_string(id) + " is not defined before its use");
        return id;
    }

    // Counts are signed in the stream. Refusing negatives here lets callers convert the result to
    // size_t without it turning into a huge number.
    std::int32_t Count(std::string_view what) {
        std::int32_t n = in_.I32();
        if (n < 0) in_.Fail(std::string(what) + " is negative");
        return n;
    }

    // Refuses 0, 4, Null, String and codes above them, so later code can rely on a type that has a
    // value encoding.
    PrimitiveType ReadPrimitiveType() {
        auto t = static_cast<PrimitiveType>(in_.U8());
        if (!IsValuePrimitive(t))
            in_.Fail("invalid primitive type " + std::to_string(static_cast<int>(t)));
        return t;
    }

    // Accepts an optional minus, digits and at most one point, with at least one digit: "-12.5",
    // "5." and ".5" pass, while "", "-", "." and "1.2.3" fail. The text is kept as it is, and
    // neither its range nor its precision is checked.
    std::string DecimalText() {
        std::string text = in_.LengthPrefixedString();
        std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
        bool digits = false, point = false;
        for (; i < text.size(); ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                digits = true;
            } else if (text[i] == '.' && !point) {
                point = true;
            } else {
                // Clearing the flag makes the test after the loop fail even when digits came
                // before the bad character.
                digits = false;
                break;
            }
        }
        if (!digits) in_.Fail("\"" + text + "\" is not a decimal number");
        return text;
    }

    // The kind in the top two bits is masked off first; otherwise it would count as part of the
    // ticks.
    void CheckDateTime(std::uint64_t bits) {
        if (static_cast<std::int64_t>(bits & DateTimeTicksMask) > DateTimeMaxTicks)
            in_.Fail("DateTime ticks beyond 9999-12-31");
    }

    // Numbers are kept as the raw bit pattern in Bits, not converted: a Double holds its 64 bits,
    // and a negative SByte is not sign-extended here. Only Decimal uses Text.
    Primitive ReadPrimitive(PrimitiveType t) {
        Primitive p = Primitive::Of(t, 0);
        switch (t) {
            case PrimitiveType::Boolean:
                p.Bits = in_.U8() != 0;
                break;
            case PrimitiveType::Char:
                p.Bits = in_.Utf8Char();
                break;
            case PrimitiveType::Decimal:
                p.Text = DecimalText();
                break;
            default:
                switch (FixedWidth(t)) {
                    case 1:
                        p.Bits = in_.U8();
                        break;
                    case 2:
                        p.Bits = in_.U16();
                        break;
                    case 4:
                        p.Bits = in_.U32();
                        break;
                    // Width 8 is what remains: Char and Decimal, whose width is 0, were handled
                    // above, and callers pass only checked types.
                    default:
                        p.Bits = in_.U64();
                        break;
                }
        }
        if (t == PrimitiveType::DateTime) CheckDateTime(p.Bits);
        return p;
    }

    // Reads what follows a type byte: a primitive code, a class name, or a class name and library.
    // String, Object, ObjectArray and StringArray have nothing further, so no byte is consumed for
    // them.
    MemberType ReadAdditionalInfo(BinaryType kind) {
        MemberType type;
        type.Type = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.Primitive = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                type.TypeName = in_.LengthPrefixedString();
                break;
            case BinaryType::Class:
                type.TypeName = in_.LengthPrefixedString();
                type.Library = KnownLibrary();
                break;
            default:
                break;
        }
        return type;
    }

    // For a BinaryArray element, where the type byte and its extra information are adjacent.
    // ReadClass cannot use this, since there all type bytes come first.
    MemberType ReadBinaryType() {
        std::uint8_t kind = in_.U8();
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            in_.Fail("invalid member type " + std::to_string(kind));
        return ReadAdditionalInfo(static_cast<BinaryType>(kind));
    }

    /// ClassInfo, then MemberTypeInfo when `typed`, then LibraryId when `withLibrary`.
    std::size_t ReadClass(ObjectId& id, bool typed, bool withLibrary) {
        ClassInfo info;
        id = in_.I32();
        info.Name = in_.LengthPrefixedString();
        std::int32_t count = Count("member count");
        // Each name takes at least its length prefix of one byte, so a larger count cannot be
        // true. Checking before the reserve keeps a corrupt count from asking for a huge
        // allocation.
        if (static_cast<std::size_t>(count) > in_.Remaining())
            in_.Fail("class " + info.Name + " declares " + std::to_string(count) +
                     " members but the stream is shorter");
        info.MemberNames.reserve(count);
        for (std::int32_t i = 0; i < count; ++i)
            info.MemberNames.push_back(in_.LengthPrefixedString());
        info.Typed = typed;
        if (typed) {
            // The stream holds the type bytes of all members first and then their extra
            // information in the same order, so the kinds are gathered in one pass and completed
            // in a second.
            std::vector<BinaryType> kinds;
            kinds.reserve(count);
            for (std::int32_t i = 0; i < count; ++i) {
                std::uint8_t kind = in_.U8();
                if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                    in_.Fail("invalid member type " + std::to_string(kind));
                kinds.push_back(static_cast<BinaryType>(kind));
            }
            info.MemberTypes.reserve(count);
            for (BinaryType kind : kinds) info.MemberTypes.push_back(ReadAdditionalInfo(kind));
        }
        if (withLibrary) info.Library = KnownLibrary();
        return doc_.AddClass(std::move(info));
    }

    // Every object is added through here, so its id is claimed before it enters the document.
    std::size_t AddObject(ObjectId id, bool isInline, auto body) {
        ClaimId(id);
        return doc_.AddObject({id, isInline, std::move(body)});
    }

    std::size_t AddClassObject(ObjectId id, std::size_t classIndex, bool isInline) {
        const ClassInfo& info = doc_.Classes()[classIndex];
        // Every member value of every object takes at least one byte of its own, so the members
        // of all objects together cannot outnumber the stream's bytes. Counting them over the
        // whole stream keeps objects nested in one another from reserving the same bytes.
        if (info.MemberNames.size() > in_.Remaining())
            in_.Fail("the stream ends before the " + std::to_string(info.MemberNames.size()) +
                     " members of " + info.Name);
        // With a 1000-byte stream and a class of 400 members, two objects bring the sum to 800 and
        // pass; a third brings it to 1200 and fails, even if 400 bytes still remain.
        promisedMembers_ += info.MemberNames.size();
        if (promisedMembers_ > streamSize_)
            in_.Fail("the objects so far declare more members than the stream has bytes");
        // Members starts empty and Step appends to it; its size tells which member comes next.
        ClassObject object{classIndex, {}};
        object.Members.reserve(info.MemberNames.size());
        return AddObject(id, isInline, std::move(object));
    }

    PrimitiveArray ReadPrimitiveValues(PrimitiveType type, std::int32_t length) {
        PrimitiveArray array;
        array.Type = type;
        std::size_t width = FixedWidth(type);
        // Char and Decimal count as one byte each, the least they can take. The product is made in
        // 64 bits, so 2147483647 values of 8 bytes do not overflow. The test below also bounds the
        // reserves further down.
        std::uint64_t least = std::uint64_t(length) * (width ? width : 1);
        if (least > in_.Remaining())
            in_.Fail("an array of " + std::to_string(length) +
                     " values needs more bytes than remain");
        if (width != 0) {
            auto bytes = in_.Take(length * width);
            array.Raw.assign(bytes.data(), bytes.data() + bytes.size());
            // At reads from Type and Raw, so the ticks can be checked only after both are set.
            if (type == PrimitiveType::DateTime)
                for (std::int32_t i = 0; i < length; ++i) CheckDateTime(array.At(i).Bits);
        } else if (type == PrimitiveType::Char) {
            // Characters vary in width in the stream but are stored as four bytes each, lowest
            // first, so that an item can be found by its index: U+20AC becomes AC 20 00 00.
            array.Raw.reserve(std::size_t(length) * 4);
            for (std::int32_t i = 0; i < length; ++i) {
                char32_t c = in_.Utf8Char();
                for (int b = 0; b < 4; ++b)
                    array.Raw.push_back(static_cast<std::uint8_t>(c >> (8 * b)));
            }
        } else {
            array.Decimals.reserve(length);
            for (std::int32_t i = 0; i < length; ++i) array.Decimals.push_back(DecimalText());
        }
        return array;
    }

    // Nothing is reserved for the items: a run of nulls covers any number of them in 5 bytes,
    // so the declared length says nothing about the bytes that follow.
    static ObjectArray NewObjectArray(MemberType element, ArrayKind kind, std::int32_t length,
                                      std::int32_t lowerBound) {
        return {std::move(element), kind, length, lowerBound, {}};
    }

    // Handles one-dimensional arrays only. The fields must be read in this order, as the kind
    // decides whether a lower bound is present and the element type comes after it.
    std::size_t ReadBinaryArray(bool isInline) {
        ObjectId id = in_.I32();
        std::uint8_t kind = in_.U8();
        if (kind > static_cast<std::uint8_t>(ArrayKind::RectangularOffset))
            in_.Fail("invalid array kind " + std::to_string(kind));
        std::int32_t rank = in_.I32();
        if (rank != 1) in_.Fail("arrays of rank " + std::to_string(rank) + " are not supported");
        std::int32_t length = Count("array length");
        // Only the offset kinds, 3 to 5, have a lower bound in the stream; reading one for the
        // others would swallow the element type.
        std::int32_t lowerBound =
            kind >= static_cast<std::uint8_t>(ArrayKind::SingleOffset) ? in_.I32() : 0;
        MemberType element = ReadBinaryType();
        // Primitive items follow packed, without record bytes, so they are read at once and need
        // no frame. Of the array's shape only the length and the lower bound are kept.
        if (element.Type == BinaryType::Primitive) {
            PrimitiveArray array = ReadPrimitiveValues(element.Primitive, length);
            array.LowerBound = lowerBound;
            return AddObject(id, isInline, std::move(array));
        }
        return AddObject(
            id, isInline,
            NewObjectArray(std::move(element), static_cast<ArrayKind>(kind), length, lowerBound));
    }

    /// The object record after its type byte; returns its index in the document.
    std::size_t ReadObject(RecordType t, bool isInline) {
        ObjectId id = 0;
        switch (t) {
            case RecordType::ClassWithId: {
                id = in_.I32();
                // Names an earlier object whose class this one shares, so no names or types
                // follow. That object may itself have come from a ClassWithId, since only its
                // class index is used. A forward reference fails, as the object is not in the
                // document yet.
                ObjectId meta = in_.I32();
                auto index = doc_.IndexOf(meta);
                const ClassObject* described =
                    index ? std::get_if<ClassObject>(&doc_.Objects()[*index].Body) : nullptr;
                if (!described)
                    in_.Fail("ClassWithId refers to " + std::to_string(meta) +
                             ", which is no earlier class record");
                return AddClassObject(id, described->Class, isInline);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                // The four class records differ only in whether member types and a library id
                // follow the names, so two flags cover them.
                bool typed = t == RecordType::SystemClassWithMembersAndTypes ||
                             t == RecordType::ClassWithMembersAndTypes;
                bool withLibrary =
                    t == RecordType::ClassWithMembers || t == RecordType::ClassWithMembersAndTypes;
                std::size_t classIndex = ReadClass(id, typed, withLibrary);
                return AddClassObject(id, classIndex, isInline);
            }
            case RecordType::BinaryObjectString: {
                id = in_.I32();
                return AddObject(id, isInline, StringObject{in_.LengthPrefixedString()});
            }
            case RecordType::ArraySinglePrimitive: {
                id = in_.I32();
                std::int32_t length = Count("array length");
                PrimitiveType type = ReadPrimitiveType();
                return AddObject(id, isInline, ReadPrimitiveValues(type, length));
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                id = in_.I32();
                std::int32_t length = Count("array length");
                MemberType element;
                element.Type =
                    t == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
                return AddObject(id, isInline,
                                 NewObjectArray(std::move(element), ArrayKind::Single, length, 0));
            }
            case RecordType::BinaryArray:
                return ReadBinaryArray(isInline);
            // Both callers test IsObjectRecord first, so this is reached only if the two switches
            // disagree.
            default:
                in_.Fail(Describe(t) + " is not an object record");
        }
    }

    /// Starts reading the contents of a new object, when it has any.
    void Open(std::size_t index) {
        const Object& object = doc_.Objects()[index];
        // Strings and primitive arrays are complete once added. An object without members or an
        // array of length 0 gets no frame either, as there is no slot to read.
        if (const auto* c = std::get_if<ClassObject>(&object.Body)) {
            if (!doc_.ClassOf(*c).MemberNames.empty()) frames_.push_back({index, 0});
        } else if (const auto* a = std::get_if<ObjectArray>(&object.Body)) {
            if (a->Length > 0) frames_.push_back({index, 0});
        }
    }

    // Reads one slot and reports what it found without touching the parent; Step stores the value
    // and opens a nested object.
    Slot ReadSlot(const SlotType& type, bool isItem) {
        // A slot declared primitive holds the bare value with no record byte before it, so this
        // must be settled before NextRecord consumes a byte.
        if (type.Typed && type.Type == BinaryType::Primitive)
            return {ReadPrimitive(type.Primitive), 0, std::nullopt};
        RecordType t = NextRecord();
        switch (t) {
            case RecordType::ObjectNull:
                return {Null{}, 0, std::nullopt};
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!isItem) in_.Fail("a run of nulls outside an array");
                // The short form has a one-byte count, the long form four bytes.
                std::int32_t n = t == RecordType::ObjectNullMultiple256 ? in_.U8() : in_.I32();
                // A run of 0 must fail, because Nulls == 0 in the result means that this was no
                // run and Step would advance by one item.
                if (n <= 0) in_.Fail("a run of " + std::to_string(n) + " nulls");
                return {Null{}, n, std::nullopt};
            }
            case RecordType::MemberReference: {
                ObjectId id = in_.I32();
                if (id == 0) in_.Fail("a reference to id 0");
                // The target may come later in the stream, so its existence is checked after the
                // end.
                references_.push_back(id);
                return {Reference{id}, 0, std::nullopt};
            }
            // A primitive with its own type code is boxed, so it fits only an untyped slot or one
            // declared Object.
            case RecordType::MemberPrimitiveTyped:
                if (type.Typed && type.Type != BinaryType::Object)
                    in_.Fail("a primitive where the declared type wants an object");
                return {ReadPrimitive(ReadPrimitiveType()), 0, std::nullopt};
            default: {
                if (!IsObjectRecord(t)) in_.Fail("unexpected " + Describe(t) + " inside an object");
                if (!Fits(type, t))
                    in_.Fail(Describe(t) + " does not fit the declared member type");
                // Adds the object but not its contents. The parent receives a reference by id, as
                // for any other object, and the index tells Step to read the contents next.
                std::size_t index = ReadObject(t, true);
                return {Reference{doc_.Objects()[index].Id}, 0, index};
            }
        }
    }

    // Advances the innermost object by one slot, or drops its frame when it is full. Only the last
    // frame is ever advanced.
    void Step() {
        std::size_t index = frames_.back().Object;
        if (auto* object = std::get_if<ClassObject>(&doc_.ObjectAt(index).Body)) {
            const ClassInfo& info = doc_.ClassOf(*object);
            std::size_t member = object->Members.size();
            // A full object is noticed on the visit after its last slot, by which time any object
            // nested in that slot has been read and its frame removed.
            if (member == info.MemberNames.size()) {
                frames_.pop_back();
                return;
            }
            // The default stands for a class whose record gave no member types.
            SlotType type;
            if (info.Typed) {
                const MemberType& declared = info.MemberTypes[member];
                type = {true, declared.Type, declared.Primitive};
            }
            Slot slot = ReadSlot(type, false);  // may add objects: fetch ours again afterwards
            // The value is stored before the nested object is opened, so the next visit to this
            // object goes on with the following member.
            std::get<ClassObject>(doc_.ObjectAt(index).Body)
                .Members.push_back(std::move(slot.Item));
            if (slot.Open) Open(*slot.Open);
            return;
        }
        auto& array = std::get<ObjectArray>(doc_.ObjectAt(index).Body);
        std::int32_t next = frames_.back().Next;
        if (next == array.Length) {
            frames_.pop_back();
            return;
        }
        // Computed before ReadSlot, which may add objects and so leave the array reference
        // unusable.
        std::int32_t left = array.Length - next;
        SlotType type{true, array.Element.Type, array.Element.Primitive};
        Slot slot = ReadSlot(type, true);
        if (slot.Nulls > left)
            in_.Fail("a run of " + std::to_string(slot.Nulls) + " nulls where " +
                     std::to_string(left) + " items are left");
        // Nulls are not stored; an index missing from Items is a null. For length 5, a run of 3
        // nulls, a string and a single null, Next goes 0, 3, 4, 5 and Items holds just the string
        // at index 3.
        if (!std::holds_alternative<Null>(slot.Item))
            std::get<ObjectArray>(doc_.ObjectAt(index).Body)
                .Items.push_back({next, std::move(slot.Item)});
        // Must precede Open, which can push a frame and make back() the nested object's. A single
        // ObjectNull reports Nulls as 0 and advances by one, like any item.
        frames_.back().Next = next + (slot.Nulls > 0 ? slot.Nulls : 1);
        if (slot.Open) Open(*slot.Open);
    }

    void CheckReferences() const {
        if (!doc_.Find(doc_.RootId()))
            throw NrbfError("the root object " + std::to_string(doc_.RootId()) + " never appears");
        // References to objects written in place are not in this list, as those objects were added
        // when the reference was made.
        for (ObjectId id : references_) {
            if (doc_.IsLibrary(id))
                throw NrbfError("a reference to " + std::to_string(id) + ", which is a library");
            if (!doc_.Find(id))
                throw NrbfError("a reference to object " + std::to_string(id) +
                                ", which never appears");
        }
    }

    /// The object that `from` refers to at or after position `edge`, moving `edge` past it.
    std::optional<std::size_t> NextEdge(std::size_t from, std::size_t& edge) const {
        const Object& object = doc_.Objects()[from];
        // Gives nothing for nulls, primitives and other values that are not references, and the
        // loops below then go on to the next value.
        auto target = [&](const Value& v) -> std::optional<std::size_t> {
            if (const auto* r = std::get_if<Reference>(&v)) return doc_.IndexOf(r->Id);
            return std::nullopt;
        };
        if (const auto* c = std::get_if<ClassObject>(&object.Body)) {
            // The position moves on before the value is tested, so a later call resumes after the
            // edge returned here.
            while (edge < c->Members.size())
                if (auto t = target(c->Members[edge++])) return t;
        } else if (const auto* a = std::get_if<ObjectArray>(&object.Body)) {
            while (edge < a->Items.size())
                if (auto t = target(a->Items[edge++].Item)) return t;
        }
        return std::nullopt;
    }

    // Cycles are legal in the format, but no record of ours has one; refusing them keeps every
    // consumer's walk finite. Depth-first with an explicit stack, so depth cannot overflow.
    void CheckAcyclic() const {
        // OnPath marks the chain from the current start, so meeting such an object again closes a
        // cycle. Done marks one already explored: if 1 refers to 2 and 3, and 2 to 3, the second
        // arrival at 3 is mere sharing and is allowed.
        enum : std::uint8_t { Unseen, OnPath, Done };
        std::vector<std::uint8_t> state(doc_.Objects().size(), Unseen);
        std::vector<std::pair<std::size_t, std::size_t>> path;  // object, next edge
        // Every object serves as a start unless already visited, so cycles that the root does not
        // reach are found too.
        for (std::size_t start = 0; start < state.size(); ++start) {
            if (state[start] != Unseen) continue;
            state[start] = OnPath;
            path.push_back({start, 0});
            while (!path.empty()) {
                // These are references into path: NextEdge advances the stored position through
                // edge, so the walk resumes correctly after a child. The push below may move the
                // vector, so neither may be used after it.
                auto& [node, edge] = path.back();
                auto next = NextEdge(node, edge);
                if (!next) {
                    state[node] = Done;
                    path.pop_back();
                } else if (state[*next] == OnPath) {
                    throw NrbfError("object " + std::to_string(doc_.Objects()[*next].Id) +
                                    " refers back to itself (a reference cycle)");
                } else if (state[*next] == Unseen) {
                    state[*next] = OnPath;
                    path.push_back({*next, 0});
                }
            }
        }
    }

    ByteReader in_;
    // Length of the whole input, which unlike the remaining count stays fixed and so can bound
    // promisedMembers_.
    std::size_t streamSize_;
    std::size_t promisedMembers_ = 0;  ///< members of all class objects so far
    Document doc_;
    // Unfinished objects from outermost to innermost; empty between top-level records.
    std::vector<Frame> frames_;
    // Ids from MemberReference records in stream order, repeats included.
    std::vector<ObjectId> references_;
};

}  // namespace

// Each call builds its own Parser, so no state carries over from one stream to the next.
Document ReadDocument(std::span<const std::uint8_t> bytes) {
    return Parser(bytes).Run();
}

}  // namespace qv::nrbf

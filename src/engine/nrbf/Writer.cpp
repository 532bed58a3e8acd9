/*
 * Turns each call into bytes appended to one buffer, never going back to change what is written. A
 * library is a record of its own, so it has to go out before the record that mentions it begins:
 * FirstOfClass and the general Array call LibrariesOf first, and AdditionalInfo then only looks
 * the ids up. Class and library ids are remembered for the life of the writer, so one Writer
 * serves one stream.
 */
#include "engine/nrbf/Writer.h"

#include <limits>

#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Utf8.h"

namespace qv::nrbf {

// The root's id goes out before the root itself, so the caller must settle that number first.
void Writer::Header(ObjectId root) {
    Record(RecordType::SerializedStreamHeader);
    Put32(static_cast<std::uint32_t>(root));
    Put32(static_cast<std::uint32_t>(-1));  // header id, as every writer puts it
    Put32(1);                               // major version
    Put32(0);                               // minor version
}

void Writer::Text(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw NrbfError("a string longer than 2^31 - 1 bytes cannot be written");
    std::size_t length = text.size();
    // Length prefix in groups of seven bits, lowest first, with the high bit set while more
    // follow: 300 becomes AC 02. The loop runs at least once, so an empty string still gets its
    // single 0 byte.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        out_.Push(length ? group | 0x80 : group);
    } while (length);
    out_.Append(text.data(), text.size());
}

ObjectId Writer::Library(std::string_view name) {
    for (const auto& [known, id] : libraries_)
        if (known == name) return id;
    // The id comes from the same counter as object ids, so a first use here shifts the numbers of
    // the objects that follow.
    ObjectId id = NewId();
    Record(RecordType::BinaryLibrary);
    Put32(static_cast<std::uint32_t>(id));
    Text(name);
    libraries_.push_back({name, id});
    return id;
}

// The returned id is dropped on purpose; the call is made for the record it may write.
void Writer::LibrariesOf(const TypeLayout& type) {
    if (type.Type == BinaryType::Class) Library(type.Library);
}

void Writer::LibrariesOf(std::span<const MemberLayout> members) {
    for (const MemberLayout& m : members) LibrariesOf(m.Type);
}

// Writes what follows the type byte for the kinds that need more. It runs in the middle of a
// record, so the library of a Class type must already be known; otherwise Library would put a
// whole record inside the unfinished one.
void Writer::AdditionalInfo(const TypeLayout& type) {
    switch (type.Type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.Push(static_cast<std::uint8_t>(type.Primitive));
            break;
        case BinaryType::SystemClass:
            Text(type.TypeName);
            break;
        case BinaryType::Class:
            Text(type.TypeName);
            Put32(static_cast<std::uint32_t>(Library(type.Library)));
            break;
        default:
            break;
    }
}

// Ids from NewId start at 1, which leaves 0 free to mean "no library" in the choices below. With
// object id 1 already taken, a class from library A with a member type from library B gives A id 2
// and B id 3.
void Writer::FirstOfClass(const ClassLayout& layout, ObjectId id) {
    // .NET numbers the class's own library first, then those its member types name.
    ObjectId library = layout.Library.empty() ? 0 : Library(layout.Library);
    if (layout.Typed) LibrariesOf(layout.Members);
    if (layout.Typed)
        Record(library ? RecordType::ClassWithMembersAndTypes
                       : RecordType::SystemClassWithMembersAndTypes);
    else
        Record(library ? RecordType::ClassWithMembers : RecordType::SystemClassWithMembers);
    Put32(static_cast<std::uint32_t>(id));
    Text(layout.Name);
    Put32(static_cast<std::uint32_t>(layout.Members.size()));
    for (const MemberLayout& m : layout.Members) Text(m.Name);
    if (layout.Typed) {
        // All type bytes come first and all additional infos after them, so these two loops cannot
        // be merged.
        for (const MemberLayout& m : layout.Members)
            out_.Push(static_cast<std::uint8_t>(m.Type.Type));
        for (const MemberLayout& m : layout.Members) AdditionalInfo(m.Type);
    }
    if (library) Put32(static_cast<std::uint32_t>(library));
    // This object's id doubles as the id of the class description: Class writes it into the
    // ClassWithId record of each later object with the same layout.
    classes_.push_back({&layout, id});
}

void Writer::Value(const Primitive& v) {
    switch (v.Type) {
        case PrimitiveType::Boolean:
            Boolean(v.Bits != 0);
            return;
        case PrimitiveType::Char: {
            auto code = static_cast<char32_t>(v.Bits);
            // Tests the full Bits rather than the narrowed code, so a large value cannot pass by
            // losing its upper bits. AppendUtf8 relies on this check.
            if (v.Bits > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                throw NrbfError("a Char that is no Unicode scalar value cannot be written");
            std::string text;
            AppendUtf8(code, text);
            out_.Append(text.data(), text.size());
            return;
        }
        case PrimitiveType::Decimal:
            Text(v.Text);
            return;
        default:
            break;
    }
    switch (FixedWidth(v.Type)) {
        case 1:
            out_.Push(static_cast<std::uint8_t>(v.Bits));
            return;
        case 2:
            out_.Push(static_cast<std::uint8_t>(v.Bits));
            out_.Push(static_cast<std::uint8_t>(v.Bits >> 8));
            return;
        case 4:
            Put32(static_cast<std::uint32_t>(v.Bits));
            return;
        // DateTime merely stores 64 raw bits, so it serves every eight-byte type that gets here.
        case 8:
            DateTime(v.Bits);
            return;
        default:
            throw NrbfError("a value of primitive type " +
                            std::to_string(static_cast<int>(v.Type)) + " cannot be written");
    }
}

void Writer::PrimitiveRecord(const Primitive& v) {
    Record(RecordType::MemberPrimitiveTyped);
    out_.Push(static_cast<std::uint8_t>(v.Type));
    Value(v);
}

// Picks the shortest record for each run: 1 null takes one byte, 200 take two and 300 take five. A
// count beyond the Int32 range is spread over several records, and zero or less writes nothing.
void Writer::Nulls(std::int64_t count) {
    while (count > 0) {
        std::int64_t run = count < std::numeric_limits<std::int32_t>::max()
                               ? count
                               : std::numeric_limits<std::int32_t>::max();
        if (run == 1) {
            Null();
        } else if (run <= 255) {
            Record(RecordType::ObjectNullMultiple256);
            out_.Push(static_cast<std::uint8_t>(run));
        } else {
            Record(RecordType::ObjectNullMultiple);
            Put32(static_cast<std::uint32_t>(run));
        }
        count -= run;
    }
}

void Writer::String(ObjectId id, std::string_view text) {
    Record(RecordType::BinaryObjectString);
    Put32(static_cast<std::uint32_t>(id));
    Text(text);
}

void Writer::Array(ObjectId id, const PrimitiveArray& array) {
    auto length = static_cast<std::uint32_t>(array.Length());
    // The short record has no place for a lower bound, so an array that does not start at 0 needs
    // the general form, with rank 1, one length and one bound.
    if (array.LowerBound == 0) {
        Record(RecordType::ArraySinglePrimitive);
        Put32(static_cast<std::uint32_t>(id));
        Put32(length);
        out_.Push(static_cast<std::uint8_t>(array.Type));
    } else {
        Record(RecordType::BinaryArray);
        Put32(static_cast<std::uint32_t>(id));
        out_.Push(static_cast<std::uint8_t>(ArrayKind::SingleOffset));
        Put32(1);
        Put32(length);
        Put32(static_cast<std::uint32_t>(array.LowerBound));
        out_.Push(static_cast<std::uint8_t>(BinaryType::Primitive));
        out_.Push(static_cast<std::uint8_t>(array.Type));
    }
    // Raw is copied as it stands, so it must already hold the elements in the stream's
    // little-endian order. Types without a fixed width are encoded one by one.
    if (FixedWidth(array.Type) != 0) {
        out_.Append(array.Raw.data(), array.Raw.size());
    } else {
        for (std::size_t i = 0; i < length; ++i) Value(array.At(i));
    }
}

void Writer::Array(ObjectId id, const TypeLayout& element, std::int32_t length, ArrayKind kind,
                   std::int32_t lowerBound) {
    bool plain = kind == ArrayKind::Single && lowerBound == 0;
    if (plain && (element.Type == BinaryType::Object || element.Type == BinaryType::String)) {
        Record(element.Type == BinaryType::Object ? RecordType::ArraySingleObject
                                                  : RecordType::ArraySingleString);
        Put32(static_cast<std::uint32_t>(id));
        Put32(static_cast<std::uint32_t>(length));
        return;
    }
    // Must come before the BinaryArray byte, since AdditionalInfo at the end of this record needs
    // the library's id.
    LibrariesOf(element);
    Record(RecordType::BinaryArray);
    Put32(static_cast<std::uint32_t>(id));
    out_.Push(static_cast<std::uint8_t>(kind));
    Put32(1);
    Put32(static_cast<std::uint32_t>(length));
    // Depends on the numeric order of ArrayKind: kinds from SingleOffset up carry a lower bound,
    // and for the lower ones the argument is not written.
    if (kind >= ArrayKind::SingleOffset) Put32(static_cast<std::uint32_t>(lowerBound));
    out_.Push(static_cast<std::uint8_t>(element.Type));
    AdditionalInfo(element);
}

}  // namespace qv::nrbf

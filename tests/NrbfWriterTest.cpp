/*
 * Checks the binary writer at two levels: single records are compared with the exact bytes
 * expected, and whole streams are read into a Document and written back. Hand-made streams come
 * from Writer, which appends to a ByteBuffer in call order, so the caller must supply member
 * values in the order the class layout declares them. ReadDocument then serves as the second
 * witness, and WriteDocument must give back the same bytes, settle on a stable form, or throw when
 * the model contradicts itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nrbf/DocumentWriter.h"
#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace qv::nrbf {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// Copies the buffer into a vector, which gtest can compare by value and print byte by byte on a
// mismatch.
ByteVector ToVector(const ByteBuffer& b) {
    return {b.Bytes().begin(), b.Bytes().end()};
}

ByteVector Fixture(const std::string& name) {
    // Binary mode keeps line-end bytes inside the data from being translated on Windows. A file
    // that can't be opened yields an empty vector rather than an error, so callers check for that.
    std::ifstream in(std::string(QV_FIXTURE_DIR) + "/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The second member names a class from the library Geo, so writing a Point needs a library record
// as well as the class record.
const MemberLayout PointMembers[] = {
    {"x", {BinaryType::Primitive, PrimitiveType::Int32}},
    {"next", {BinaryType::Class, PrimitiveType::Null, "Point", "Geo"}}};
const ClassLayout Point{"Point", "Geo", PointMembers};

TEST(NrbfWriterTest, NullRunsAreWrittenAsDotNetWritesThem) {
    struct Case {
        std::int64_t count;
        ByteVector bytes;
    };
    // One null has a record of its own. Runs up to 255 carry a one-byte count, and from 256 the
    // count takes four bytes, low byte first: 00 01 00 00. A run of zero must leave the buffer
    // untouched.
    for (const Case& c : {Case{1, {0x0A}}, Case{2, {0x0D, 2}}, Case{255, {0x0D, 255}},
                          Case{256, {0x0E, 0x00, 0x01, 0, 0}}, Case{0, {}}}) {
        ByteBuffer out;
        Writer(out).Nulls(c.count);
        EXPECT_EQ(ToVector(out), c.bytes) << c.count << " nulls";
    }
}

TEST(NrbfWriterTest, FirstObjectOfAClassCarriesItsRecordLaterOnesRefer) {
    ByteBuffer out;
    Writer w(out);
    ObjectId root = w.NewId();
    w.Header(root);
    w.Class(Point, root);
    w.Int32(7);
    // The root took id 1 and the library written with the first Point took 2, so this object gets
    // 3. Asking for an id earlier would shift the numbers checked below.
    ObjectId next = w.NewId();
    w.Reference(next);
    std::size_t second = out.Size();
    w.Class(Point, next);
    w.Int32(8);
    w.Null();
    w.End();

    // The library record comes before its first use and takes the next id from the shared counter.
    ByteVector bytes = ToVector(out);
    ASSERT_GT(bytes.size(), 26u);
    // The header fills 17 bytes: a record byte and four 32-bit integers. The library record
    // follows with its record byte, a four-byte id, a length byte and three letters, 9 bytes in
    // all, so the class record starts at 26.
    EXPECT_EQ(ByteVector(bytes.begin() + 17, bytes.begin() + 26),
              (ByteVector{0x0C, 2, 0, 0, 0, 3, 'G', 'e', 'o'}));
    EXPECT_EQ(bytes[26], 0x05);
    EXPECT_EQ(next, 3);
    // The later record is 0x01, its own id 3, and then id 1, that of the earlier object whose
    // class description it shares. Names and member types are not repeated.
    EXPECT_EQ(ByteVector(bytes.begin() + second, bytes.begin() + second + 9),
              (ByteVector{0x01, 3, 0, 0, 0, 1, 0, 0, 0}));

    Document doc = ReadDocument(bytes);
    const auto& first = std::get<ClassObject>(doc.Find(1)->Body);
    EXPECT_EQ(std::get<Reference>(first.Members[1]).Id, 3);
    EXPECT_EQ(std::get<Primitive>(std::get<ClassObject>(doc.Find(3)->Body).Members[0]),
              Primitive::Int32(8));
}

TEST(NrbfWriterTest, ArraysOfClassesNameTheirElementAndLibrary) {
    ByteBuffer out;
    Writer w(out);
    w.Header(w.NewId());
    w.Array(1, {BinaryType::Class, PrimitiveType::Null, "Point", "Geo"}, 4);
    w.Nulls(4);
    w.End();
    // The library record precedes the array that first names it.
    ByteVector bytes = ToVector(out);
    EXPECT_EQ(bytes[17], 0x0C);
    // Nine bytes of library record after the 17 of the header put the array at 26. Its 14 bytes
    // are the record byte, id 1, a zero byte for a plain single array, rank 1 and length 4; the
    // element type comes next, at 40.
    EXPECT_EQ(ByteVector(bytes.begin() + 26, bytes.begin() + 40),
              (ByteVector{0x07, 1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(bytes[40], static_cast<std::uint8_t>(BinaryType::Class));

    Document doc = ReadDocument(bytes);
    const auto& array = std::get<ObjectArray>(doc.Root().Body);
    EXPECT_EQ(array.Element.TypeName, "Point");
    EXPECT_EQ(array.Length, 4);
    // Length comes from the array record, while a run of nulls adds no entries to Items. Code that
    // walks Items must not take its size for the array's length.
    EXPECT_TRUE(array.Items.empty());
}

TEST(NrbfWriterTest, RewritesMonoStreamsByteForByte) {
    for (const char* name : {"first_start.dat", "long_undo.dat", "prefs.dat"}) {
        ByteVector mono = Fixture(name);
        // An empty vector means the fixture could not be read, so the test stops here rather than
        // handing nothing to the reader.
        ASSERT_FALSE(mono.empty()) << name;
        ByteBuffer out;
        WriteDocument(ReadDocument(mono), out);
        EXPECT_EQ(ToVector(out), mono) << name;
    }
}

// A stream that uses what the game's records do not: untyped classes, strings, a struct written
// in place, boxed primitives in an object array, null runs, char, decimal and offset arrays.
ByteVector VariedStream() {
    // The final false leaves the member types out of the class record. Values of this class
    // therefore go out through PrimitiveRecord, which states the type beside the value, instead of
    // the bare Int32 used for typed members.
    static const MemberLayout oldMembers[] = {{"label", {}}, {"count", {}}};
    static const ClassLayout old{"Old", "Lib", oldMembers, false};
    static const MemberLayout holderMembers[] = {
        {"name", {BinaryType::String}},
        {"again", {BinaryType::String}},
        {"old", {BinaryType::Class, PrimitiveType::Null, "Old", "Lib"}},
        {"items", {BinaryType::ObjectArray}},
        {"chars", {BinaryType::PrimitiveArray, PrimitiveType::Char}},
        {"money", {BinaryType::PrimitiveArray, PrimitiveType::Decimal}},
        {"shifted", {BinaryType::Object}}};
    static const ClassLayout holder{"Holder", "Lib", holderMembers};

    // Character bytes stand low byte first, so 0xAC, 0x20 is U+20AC, which takes three bytes in
    // UTF-8 where 'h' takes one. A writer that assumed one width would fail on this pair.
    PrimitiveArray chars{PrimitiveType::Char, 0, {'h', 0, 0, 0, 0xAC, 0x20, 0, 0}, {}};
    PrimitiveArray money{PrimitiveType::Decimal, 0, {}, {"1.5", "-0.25"}};
    // The 3 is the index at which the array starts, and the four bytes are the 16-bit values 1 and
    // 2.
    PrimitiveArray shifted{PrimitiveType::Int16, 3, {1, 0, 2, 0}, {}};

    ByteBuffer out;
    Writer w(out);
    ObjectId root = w.NewId();
    w.Header(root);
    w.Class(holder, root);
    ObjectId name = w.NewId();
    w.String(name, "shared");
    w.Reference(name);
    // An inline id means the struct's record sits right here, in the member's place, so its two
    // values must follow before the holder's next member.
    w.Class(old, w.NewInlineId());
    w.PrimitiveRecord(Primitive::Int32(3));
    w.PrimitiveRecord(Primitive::Boolean(true));
    // The holder's members refer to these arrays before their records are written, so the ids are
    // reserved up front, in the order of the records below.
    ObjectId items = w.NewId(), charsId = w.NewId(), moneyId = w.NewId(), shiftedId = w.NewId();
    w.Reference(items);
    w.Reference(charsId);
    w.Reference(moneyId);
    w.Reference(shiftedId);
    // The slots must add up to the declared length: 2 nulls, a boxed integer, a reference and 296
    // nulls make 300. The two runs also use both the short and the long null count.
    w.Array(items, {BinaryType::Object}, 300);
    w.Nulls(2);
    w.PrimitiveRecord(Primitive::Int32(-9));
    w.Reference(name);
    w.Nulls(296);
    w.Array(charsId, chars);
    w.Array(moneyId, money);
    w.Array(shiftedId, shifted);
    w.End();
    return ToVector(out);
}

TEST(NrbfWriterTest, WritesBackTheModelItRead) {
    ByteVector original = VariedStream();
    Document doc = ReadDocument(original);
    ByteBuffer once;
    WriteDocument(doc, once);
    EXPECT_EQ(ToVector(once), original);

    const auto& root = std::get<ClassObject>(doc.Root().Body);
    // A struct written in place still becomes an object of its own in the model. The member holds
    // a Reference to it, and Inline records that its record belongs inside the holder.
    const Object& old = *doc.Find(std::get<Reference>(root.Members[2]).Id);
    EXPECT_TRUE(old.Inline);
    EXPECT_FALSE(doc.Classes()[std::get<ClassObject>(old.Body).Class].Typed);
    const auto& items =
        std::get<ObjectArray>(doc.Find(std::get<Reference>(root.Members[3]).Id)->Body);
    // At counts array slots with nulls included: slots 0 and 1 are the null run, so the boxed
    // integer is at 2 and the shared string at 3.
    EXPECT_EQ(std::get<Primitive>(items.At(2)), Primitive::Int32(-9));
    EXPECT_EQ(std::get<Reference>(items.At(3)).Id, std::get<Reference>(root.Members[0]).Id);
    const auto& money =
        std::get<PrimitiveArray>(doc.Find(std::get<Reference>(root.Members[5]).Id)->Body);
    EXPECT_EQ(money.At(1).Text, "-0.25");
}

TEST(NrbfWriterTest, AStructFirstMetInAnArraySlotBecomesARecordOfItsOwn) {
    // A member typed as a byte array may refer to a struct, but may not hold its record.
    static const MemberLayout innerMembers[] = {
        {"v", {BinaryType::Primitive, PrimitiveType::Int32}}};
    static const ClassLayout inner{"Inner", "Lib", innerMembers};
    static const MemberLayout holderMembers[] = {
        {"bytes", {BinaryType::PrimitiveArray, PrimitiveType::Byte}},
        {"any", {BinaryType::Object}}};
    static const ClassLayout holder{"Holder", "Lib", holderMembers};
    ByteBuffer out;
    Writer w(out);
    w.Header(w.NewId());
    w.Class(holder, 1);
    // The first member refers to a struct whose record only comes inside the second one. On
    // writing back, the struct is met first in the byte-array member, which can't hold it, so it
    // has to move out to a separate record.
    w.Reference(-5);
    w.Class(inner, -5);
    w.Int32(1);
    w.End();

    ByteBuffer once;
    WriteDocument(ReadDocument(out.Bytes()), once);
    Document again = ReadDocument(once.Bytes());
    const auto& root = std::get<ClassObject>(again.Root().Body);
    EXPECT_FALSE(again.Find(std::get<Reference>(root.Members[0]).Id)->Inline);
    ByteBuffer twice;
    WriteDocument(again, twice);
    // The first rewrite changes the stream's form, so it can't be compared with the input. A
    // second rewrite must change nothing more.
    EXPECT_EQ(ToVector(twice), ToVector(once));
}

TEST(NrbfWriterTest, DeepInlineNestingIsWrittenWithoutRecursion) {
    static const MemberLayout nodeMembers[] = {{"inner", {BinaryType::Object}}};
    static const ClassLayout node{"Node", "Lib", nodeMembers};
    ByteBuffer out;
    Writer w(out);
    ObjectId root = w.NewId();
    w.Header(root);
    w.Class(node, root);
    // Each node is the sole member of the one before it, so the single Null below completes the
    // whole chain. A call per level would need 200000 nested stack frames.
    for (int depth = 0; depth < 200000; ++depth) w.Class(node, w.NewInlineId());
    w.Null();
    w.End();

    ByteBuffer again;
    WriteDocument(ReadDocument(out.Bytes()), again);
    EXPECT_EQ(ToVector(again), ToVector(out));
}

TEST(NrbfWriterTest, RefusesAnInconsistentModel) {
    Document doc;
    doc.AddLibrary(2, "Lib");
    ClassInfo info{"C", 2, true, {"x"}, {{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}}};
    std::size_t c = doc.AddClass(info);
    // The class declares x as Int32 but the object holds a Boolean. Written as it stands, the
    // value would have the wrong width for a reader that trusts the class record.
    doc.AddObject({1, false, ClassObject{c, {Primitive::Boolean(true)}}});
    doc.SetRootId(1);
    ByteBuffer out;
    EXPECT_THROW(WriteDocument(doc, out), NrbfError);

    // Now the Int32 member holds a reference, and to an id that no object in the document has.
    std::get<ClassObject>(doc.ObjectAt(0).Body).Members[0] = Reference{9};
    EXPECT_THROW(WriteDocument(doc, out), NrbfError);
}

}  // namespace
}  // namespace qv::nrbf

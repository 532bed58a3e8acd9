/*
 * Writes .NET binary serialization streams (MS-NRBF) byte by byte and checks what ReadDocument
 * makes of them. The Bytes builder supplies the record pieces, and since its methods return the
 * builder, a chain of calls reads as the stream in order. The first tests look into the resulting
 * Document, where objects are found by id and members hold primitives, nulls or references to
 * strings and nested objects. Others check that deep nesting and huge declared lengths can be
 * read, and the last ones that malformed or shortened streams end in an NrbfError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Reader.h"

namespace qv::nrbf {
namespace {

// Builds a stream byte by byte, so each test shows exactly what the reader is given.
struct Bytes {
    std::vector<std::uint8_t> b;

    Bytes& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Writes the low four bytes, lowest first. The wide parameter takes member counts without
    // narrowing, and -1 comes out as four bytes of 0xFF.
    Bytes& I32(std::int64_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& Str(std::string_view s) {
        // The length counts bytes, not characters, and is written seven bits at a time from the
        // low end, with the high bit set while more follow: 300 becomes 0xAC 0x02. The loop tests
        // at its end so that an empty string still writes its one zero byte.
        std::size_t n = s.size();
        do {
            U8(static_cast<int>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        for (char c : s) U8(static_cast<unsigned char>(c));
        return *this;
    }
    Bytes& Header(int root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Lib(int id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
    /// ClassWithMembersAndTypes with Int32 members.
    Bytes& IntClass(int id, std::string_view name, std::vector<std::string_view> members, int lib) {
        // The layout is in columns: the names, then one kind byte per member (0, primitive), then
        // one type byte per member (8, Int32). Two loops are needed because the kinds come before
        // the types. The member values are not written here; the caller adds them next.
        U8(5).I32(id).Str(name).I32(static_cast<std::int64_t>(members.size()));
        for (auto m : members) Str(m);
        for (std::size_t i = 0; i < members.size(); ++i) U8(0);
        for (std::size_t i = 0; i < members.size(); ++i) U8(8);
        return I32(lib);
    }
    /// ClassWithMembersAndTypes with one member of type Object.
    Bytes& ObjectClass(int id, std::string_view name, int lib) {
        // Kind 2 takes no further detail, so the library id follows at once. The member's value is
        // left to the caller, who must write a record for it.
        return U8(5).I32(id).Str(name).I32(1).Str("m").U8(2).I32(lib);
    }
    Bytes& Ref(int id) { return U8(9).I32(id); }
    Bytes& End() { return U8(11); }
};

// The id must be in the document, since Find's result is dereferenced without a test; an object of
// another kind makes std::get throw. The reference points into the document, which must outlive
// it.
const ClassObject& ClassAt(const Document& doc, ObjectId id) {
    return std::get<ClassObject>(doc.Find(id)->Body);
}

const Primitive& PrimitiveOf(const Value& v) {
    return std::get<Primitive>(v);
}

TEST(NrbfReaderTest, TypedMembersOfEveryKind) {
    Bytes s;
    s.Header().Lib(2).U8(5).I32(1).Str("Kinds").I32(10);
    for (auto name : {"i", "b", "d", "c", "m", "t", "l", "s", "same", "none"}) s.Str(name);
    s.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(1).U8(1).U8(1);  // 7 primitives, 3 strings
    // Only the seven primitives have a type byte; the three strings need none. The codes follow
    // the member order: Int32, Boolean, Double, Char, Decimal, DateTime, Int64.
    s.U8(8).U8(1).U8(6).U8(3).U8(5).U8(13).U8(9);
    s.I32(2);
    // Members with a declared primitive type are written as bare values, with no record type in
    // front.
    s.I32(-7)
        .U8(1)
        .U64(0x400921FB54442D18ULL)  // pi
        .U8(0xE2)
        .U8(0x82)
        .U8(0xAC)  // a 3-byte char: the euro sign
        .Str("-12.50")
        .U64((std::uint64_t{1} << 62) | 638000000000000001ULL)  // a UTC date
        .U64(static_cast<std::uint64_t>(-5));
    s.U8(6).I32(3).Str("héllo").Ref(3).U8(10).End();

    Document doc = ReadDocument(s.b);
    const ClassObject& root = ClassAt(doc, 1);
    EXPECT_EQ(doc.ClassOf(root).Name, "Kinds");
    EXPECT_EQ(doc.LibraryName(doc.ClassOf(root).Library), "Lib");
    EXPECT_EQ(PrimitiveOf(root.Members[0]).Signed(), -7);
    EXPECT_EQ(PrimitiveOf(root.Members[1]), Primitive::Boolean(true));
    EXPECT_EQ(PrimitiveOf(root.Members[2]).Bits, 0x400921FB54442D18ULL);
    // The bytes E2 82 AC decode to one UTF-16 unit: 0x2000 + 0x80 + 0x2C = 0x20AC.
    EXPECT_EQ(PrimitiveOf(root.Members[3]).Bits, 0x20ACu);
    EXPECT_EQ(PrimitiveOf(root.Members[4]).Text, "-12.50");
    // The top two bits hold the date's kind, 1 for UTC, and the mask leaves the ticks.
    EXPECT_EQ(PrimitiveOf(root.Members[5]).Bits >> 62, 1u);
    EXPECT_EQ(PrimitiveOf(root.Members[5]).Bits & DateTimeTicksMask, 638000000000000001ULL);
    EXPECT_EQ(PrimitiveOf(root.Members[6]).Signed(), -5);
    // A string is written in place once and referenced after that.
    EXPECT_EQ(std::get<Reference>(root.Members[7]).Id, 3);
    EXPECT_EQ(std::get<Reference>(root.Members[8]).Id, 3);
    EXPECT_TRUE(doc.Find(3)->Inline);
    EXPECT_EQ(std::get<StringObject>(doc.Find(3)->Body).Text, "héllo");
    EXPECT_TRUE(std::holds_alternative<Null>(root.Members[9]));
}

TEST(NrbfReaderTest, UntypedClassRecordsTakeEveryValueAsARecord) {
    Bytes s;
    s.Header().Lib(2);
    s.U8(3).I32(1).Str("Old").I32(3).Str("n").Str("s").Str("sys").I32(2);  // ClassWithMembers
    // Without declared types a reader cannot know what comes next, so each value carries its own
    // record: even the integer 42 has a record type and a type code in front.
    s.U8(8).U8(8).I32(42);                                                 // MemberPrimitiveTyped
    s.U8(6).I32(3).Str("text");
    s.U8(2).I32(4).Str("System.Thing").I32(1).Str("flag");  // SystemClassWithMembers, in place
    s.U8(8).U8(1).U8(1).End();

    Document doc = ReadDocument(s.b);
    const ClassObject& root = ClassAt(doc, 1);
    EXPECT_FALSE(doc.ClassOf(root).Typed);
    EXPECT_EQ(PrimitiveOf(root.Members[0]), Primitive::Int32(42));
    EXPECT_EQ(std::get<StringObject>(doc.Find(3)->Body).Text, "text");
    const ClassObject& inner = ClassAt(doc, 4);
    EXPECT_EQ(doc.ClassOf(inner).Library, 0);
    EXPECT_EQ(PrimitiveOf(inner.Members[0]), Primitive::Boolean(true));
}

TEST(NrbfReaderTest, ForwardReferencesSharedArraysAndClassWithId) {
    // Two lists share one empty array, the way .NET writes empty List<T>s; every object comes
    // after the references to it, and the second list reuses the first one's class record.
    Bytes s;
    s.Header().Lib(2).U8(5).I32(1).Str("Root").I32(2).Str("a").Str("b").U8(2).U8(2).I32(2);
    // The root's members name objects 3 and 4 before either has been read, so the reader has to
    // accept ids it does not know yet.
    s.Ref(3).Ref(4);
    s.U8(4).I32(3).Str("List").I32(2).Str("_items").Str("_size").U8(5).U8(0).U8(8);
    s.Ref(5).I32(0);
    // Record type 1 gives a new object id, 4, and the id of an object whose class it shares, 3;
    // names and types are not repeated.
    s.U8(1).I32(4).I32(3).Ref(5).I32(0);
    s.U8(16).I32(5).I32(0).End();

    Document doc = ReadDocument(s.b);
    EXPECT_EQ(ClassAt(doc, 4).Class, ClassAt(doc, 3).Class);
    EXPECT_EQ(std::get<Reference>(ClassAt(doc, 3).Members[0]).Id, 5);
    EXPECT_EQ(std::get<Reference>(ClassAt(doc, 4).Members[0]).Id, 5);
    EXPECT_EQ(std::get<ObjectArray>(doc.Find(5)->Body).Length, 0);
}

TEST(NrbfReaderTest, NullRunsOfEachKind) {
    Bytes s;
    s.Header().U8(16).I32(1).I32(600);
    // The nulls before the 7 are 1 + 3 + 300 = 304, so it lands at index 304. The 295 after it
    // fill the array, since 304 + 1 + 295 = 600. A single null, a run with a one-byte count and a
    // run with a four-byte count are three different record types.
    s.U8(10).U8(13).U8(3).U8(14).I32(300).U8(8).U8(8).I32(7).U8(14).I32(295).End();

    Document doc = ReadDocument(s.b);
    const auto& array = std::get<ObjectArray>(doc.Root().Body);
    // Nulls are not stored: the array keeps its other items with their indexes, and At answers
    // Null for the gaps.
    ASSERT_EQ(array.Items.size(), 1u);
    EXPECT_EQ(array.Items[0].Index, 304);
    EXPECT_EQ(PrimitiveOf(array.At(304)), Primitive::Int32(7));
    EXPECT_TRUE(std::holds_alternative<Null>(array.At(0)));
    EXPECT_TRUE(std::holds_alternative<Null>(array.At(599)));
}

TEST(NrbfReaderTest, PrimitiveArraysAndOffsetArrays) {
    Bytes s;
    s.Header().U8(16).I32(1).I32(3).Ref(2).Ref(3).Ref(4);
    s.U8(15).I32(2).I32(2).U8(8).I32(-1).I32(65536);                    // Int32[]
    s.U8(15).I32(3).I32(2).U8(3).U8('a').U8(0xC3).U8(0xA9);             // Char[]: "aé"
    s.U8(7).I32(4).U8(3).I32(1).I32(2).I32(5).U8(0).U8(2).U8(9).U8(8);  // Byte[5..6]
    s.End();

    Document doc = ReadDocument(s.b);
    const auto& ints = std::get<PrimitiveArray>(doc.Find(2)->Body);
    EXPECT_EQ(ints.Length(), 2u);
    EXPECT_EQ(ints.At(0).Signed(), -1);
    EXPECT_EQ(ints.At(1).Signed(), 65536);
    const auto& chars = std::get<PrimitiveArray>(doc.Find(3)->Body);
    // Chars vary in size in the stream, and the two bytes C3 A9 together make item 1, 0xE9.
    EXPECT_EQ(chars.At(1).Bits, 0xE9u);
    const auto& offset = std::get<PrimitiveArray>(doc.Find(4)->Body);
    EXPECT_EQ(offset.LowerBound, 5);
    EXPECT_EQ(offset.Raw, (std::vector<std::uint8_t>{9, 8}));
}

TEST(NrbfReaderTest, StopsAtTheFirstMessageEnd) {
    Bytes s;
    s.Header().U8(6).I32(1).Str("first").End();
    // Measured before the second message is added. That message uses object id 1 again and is
    // followed by stray bytes, which would be errors if the reader went on.
    std::size_t length = s.b.size();
    s.Header().U8(6).I32(1).Str("second").End().U8(0xFF).U8(0x42);

    Document doc = ReadDocument(s.b);
    EXPECT_EQ(std::get<StringObject>(doc.Root().Body).Text, "first");
    EXPECT_EQ(doc.StreamLength, length);
}

TEST(NrbfReaderTest, DeepNestingNeedsNoDeepCallStack) {
    // 200,000 objects, each written in place inside the one before it.
    constexpr int depth = 200000;
    Bytes s;
    // Objects and libraries share one set of ids, so the library takes a number above the 200,000
    // object ids.
    s.Header().Lib(1000000).ObjectClass(1, "Node", 1000000);
    // Each object is the single member of the one before it and reuses the class of object 1; the
    // null below ends the chain. A reader that called itself for each level would need 200,000
    // nested calls.
    for (int id = 2; id <= depth; ++id) s.U8(1).I32(id).I32(1);
    s.U8(10).End();

    Document doc = ReadDocument(s.b);
    EXPECT_EQ(doc.Objects().size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(std::get<Reference>(ClassAt(doc, depth - 1).Members[0]).Id, depth);
}

TEST(NrbfReaderTest, NestedHugeArraysCostOnlyTheirItems) {
    // 50,000 arrays, each declaring 2^31 - 1 items and holding the next one: 700 kB of stream
    // that must not reserve anything from the declared lengths.
    constexpr int depth = 50000;
    Bytes s;
    s.Header();
    for (int id = 1; id <= depth; ++id) s.U8(16).I32(id).I32(0x7FFFFFFF);
    s.U8(10);
    // One item plus 0x7FFFFFFE nulls makes the declared 0x7FFFFFFF. The runs close the arrays from
    // the innermost outwards.
    for (int id = 1; id <= depth; ++id) s.U8(14).I32(0x7FFFFFFE);
    s.End();

    Document doc = ReadDocument(s.b);
    const auto& outer = std::get<ObjectArray>(doc.Root().Body);
    EXPECT_EQ(outer.Length, 0x7FFFFFFF);
    ASSERT_EQ(outer.Items.size(), 1u);
    EXPECT_EQ(std::get<Reference>(outer.Items[0].Item).Id, 2);
}

struct Rejection {
    const char* name;
    Bytes stream;
    const char* message;  ///< a part of the error text
};

Bytes Stream() {
    // Header returns a reference to the temporary builder; returning by value copies it before the
    // temporary goes away.
    return Bytes().Header();
}

std::vector<Rejection> Rejections() {
    Bytes deepTruncated = Stream().Lib(1000000).ObjectClass(1, "Node", 1000000);
    // The chain is left open, so the stream ends while 99,999 objects still wait for their member.
    for (int id = 2; id < 100000; ++id) deepTruncated.U8(1).I32(id).I32(1);
    // A class of 20,000 untyped members, then objects of it nested in one another: each would
    // reserve 20,000 values against the same few bytes.
    Bytes wide = Stream().Lib(1000000).U8(3).I32(1).Str("Wide").I32(20000);
    for (int i = 0; i < 20000; ++i) wide.Str("");
    wide.I32(1000000);
    // An empty name costs one byte and a nested object nine, yet 4,999 objects of 20,000 members
    // would ask for nearly 100 million values.
    for (int id = 2; id < 5000; ++id) wide.U8(1).I32(id).I32(1);
    // Each entry pairs a stream with words its error must contain. Some sit right at a limit: the
    // length bytes FF FF FF FF 07 encode 2^31 - 1, which fits but is more than the stream holds,
    // while a last byte of 08 needs a 32nd bit. C3 28 lacks a continuation byte, C0 AF spends two
    // bytes on a character that fits in one, and ED A0 80 encodes a surrogate. The null runs of 4
    // and 0 lie on either side of what an array of 3 accepts.
    return {
        {"empty input", Bytes(), "empty"},
        {"not a stream", Bytes().U8('{').U8('"'), "not an MS-NRBF stream"},
        {"truncated header", Bytes().U8(0).I32(1).I32(-1), "ends"},
        {"another version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0), "version 2.0"},
        {"truncated class", Stream().Lib(2).IntClass(1, "C", {"a", "b"}, 2).I32(1), "ends"},
        {"no MessageEnd", Stream().U8(6).I32(1).Str("s"), "ends"},
        {"unknown record type", Stream().U8(0x20), "unknown record type 0x20"},
        {"header inside the stream", Stream().Header(), "SerializedStreamHeader"},
        {"reference at the top level", Stream().Ref(1).End(), "cannot stand at the top level"},
        {"root never comes", Stream().End(), "root object 1 never appears"},
        {"reference never resolved", Stream().Lib(2).ObjectClass(1, "C", 2).Ref(7).End(),
         "object 7, which never appears"},
        {"reference to a library", Stream().Lib(2).ObjectClass(1, "C", 2).Ref(2).End(),
         "which is a library"},
        {"object refers to itself", Stream().Lib(2).ObjectClass(1, "C", 2).Ref(1).End(), "cycle"},
        {"two objects in a cycle",
         Stream().Lib(2).ObjectClass(1, "C", 2).Ref(3).U8(1).I32(3).I32(1).Ref(1).End(), "cycle"},
        {"huge primitive array", Stream().U8(15).I32(1).I32(0x7FFFFFF0).U8(8).I32(5),
         "needs more bytes than remain"},
        {"huge char array", Stream().U8(15).I32(1).I32(0x7FFFFFF0).U8(3).U8('a'),
         "needs more bytes than remain"},
        {"huge string", Stream().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07), "ends"},
        {"huge member count", Stream().Lib(2).U8(5).I32(1).Str("C").I32(0x7FFFFFFF).Str("a"),
         "declares 2147483647 members"},
        {"length prefix beyond 31 bits",
         Stream().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x08), "31 bits"},
        {"invalid UTF-8", Stream().U8(6).I32(1).U8(2).U8(0xC3).U8(0x28).End(), "UTF-8"},
        {"overlong UTF-8", Stream().U8(6).I32(1).U8(2).U8(0xC0).U8(0xAF).End(), "UTF-8"},
        {"UTF-8 surrogate", Stream().U8(6).I32(1).U8(3).U8(0xED).U8(0xA0).U8(0x80).End(), "UTF-8"},
        {"invalid char", Stream().U8(15).I32(1).I32(1).U8(3).U8(0xFF).End(),
         "char is not valid UTF-8"},
        {"duplicate object ids",
         Stream()
             .Lib(2)
             .ObjectClass(1, "C", 2)
             .Ref(3)
             .U8(6)
             .I32(3)
             .Str("a")
             .U8(6)
             .I32(3)
             .Str("b")
             .End(),
         "id 3 is used twice"},
        {"object id taken by a library", Stream().Lib(1).U8(6).I32(1).Str("a").End(), "used twice"},
        {"object id 0", Bytes().Header(0).U8(6).I32(0).Str("a").End(), "id 0"},
        {"library id 0", Stream().Lib(0).End(), "id 0"},
        {"reference to id 0", Stream().Lib(2).ObjectClass(1, "C", 2).Ref(0).End(), "id 0"},
        {"ClassWithId without a class", Stream().U8(1).I32(1).I32(5).End(),
         "no earlier class record"},
        {"ClassWithId pointing at a string",
         Stream().U8(16).I32(1).I32(2).U8(6).I32(2).Str("s").U8(1).I32(3).I32(2).End(),
         "no earlier class record"},
        {"null run among members", Stream().Lib(2).ObjectClass(1, "C", 2).U8(13).U8(2).End(),
         "outside an array"},
        {"null run past the array's end", Stream().U8(16).I32(1).I32(3).U8(13).U8(4).End(),
         "a run of 4 nulls where 3"},
        {"empty null run", Stream().U8(16).I32(1).I32(3).U8(13).U8(0).End(), "a run of 0 nulls"},
        {"negative null run", Stream().U8(16).I32(1).I32(3).U8(14).I32(-1).End(), "a run of -1"},
        {"primitive type 4", Stream().U8(15).I32(1).I32(1).U8(4).End(), "invalid primitive type 4"},
        {"primitive type String", Stream().U8(15).I32(1).I32(1).U8(18).End(),
         "invalid primitive type"},
        {"member type 8", Stream().Lib(2).U8(5).I32(1).Str("C").I32(1).Str("a").U8(8).End(),
         "invalid member type 8"},
        {"class of a library not yet defined", Stream().U8(5).I32(1).Str("C").I32(0).I32(4).End(),
         "library 4 is not defined"},
        {"member class of an undefined library",
         Stream().Lib(2).U8(5).I32(1).Str("C").I32(1).Str("a").U8(4).Str("T").I32(9).I32(2).End(),
         "library 9 is not defined"},
        {"array of rank 2", Stream().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(2).End(), "rank 2"},
        {"negative array length", Stream().U8(16).I32(1).I32(-1).End(), "array length is negative"},
        {"invalid array kind", Stream().U8(7).I32(1).U8(6).I32(1).I32(0).U8(2).End(),
         "array kind 6"},
        {"primitive where a class is declared",
         Stream()
             .Lib(2)
             .U8(5)
             .I32(1)
             .Str("C")
             .I32(1)
             .Str("a")
             .U8(4)
             .Str("T")
             .I32(2)
             .I32(2)
             .U8(8)
             .U8(8)
             .I32(1)
             .End(),
         "primitive where"},
        {"string where a byte array is declared",
         Stream()
             .Lib(2)
             .U8(5)
             .I32(1)
             .Str("C")
             .I32(1)
             .Str("a")
             .U8(7)
             .U8(2)
             .I32(2)
             .U8(6)
             .I32(2)
             .Str("x")
             .End(),
         "does not fit"},
        {"MessageEnd inside an object", Stream().Lib(2).ObjectClass(1, "C", 2).End(),
         "unexpected MessageEnd"},
        {"DateTime past 9999", Stream().U8(15).I32(1).I32(1).U8(13).U64(DateTimeTicksMask).End(),
         "DateTime ticks"},
        {"not a decimal", Stream().U8(15).I32(1).I32(1).U8(5).Str("1e5").End(), "not a decimal"},
        {"deep nesting cut short", deepTruncated, "ends"},
        {"wide classes nested", wide, "more members than the stream has bytes"},
    };
}

TEST(NrbfReaderTest, RejectsMalformedStreamsWithAClearError) {
    for (const Rejection& r : Rejections()) {
        try {
            ReadDocument(r.stream.b);
            ADD_FAILURE() << r.name << ": accepted";
        } catch (const NrbfError& e) {
            // The text is searched and not compared whole, so the wording around the expected part
            // may change.
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos)
                << r.name << ": \"" << e.what() << "\"";
        }
    }
}

TEST(NrbfReaderTest, EveryTruncationOfAValidStreamIsRejected) {
    Bytes s;
    s.Header().Lib(2).IntClass(1, "C", {"a"}, 2).I32(5).End();
    // The stream is 50 bytes long, so prefixes of 0 to 49 bytes are tried; the longest lacks just
    // the MessageEnd byte and must still be refused.
    for (std::size_t n = 0; n < s.b.size(); ++n)
        EXPECT_THROW(ReadDocument(std::span(s.b).first(n)), NrbfError) << n << " bytes";
}

}  // namespace
}  // namespace qv::nrbf

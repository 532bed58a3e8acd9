#pragma once
// Writes an MS-NRBF stream record by record, straight into one byte buffer, the way .NET's
// BinaryFormatter lays it out: a library record just before its first use, a full class record
// for the first object of a class and ClassWithId after it, null runs as 0A / 0D / 0E.
//
// The writer keeps no object graph: the caller decides the order of the objects (first in,
// first out after the root, as .NET does) and numbers them with NewId().

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nrbf/ByteBuffer.h"
#include "engine/nrbf/Document.h"
#include "engine/nrbf/Format.h"

namespace qv::nrbf {

/// A member's or an element's type as written in MemberTypeInfo.
struct TypeLayout {
    BinaryType Type = BinaryType::Primitive;
    PrimitiveType Primitive = PrimitiveType::Null;  ///< for Primitive and PrimitiveArray
    std::string_view TypeName = {};                 ///< for SystemClass and Class
    std::string_view Library = {};                  ///< for Class
};

struct MemberLayout {
    std::string_view Name;
    TypeLayout Type;
};

/// A class as written in its first record. The writer recognises a class by the address of its
/// layout, so keep one layout object per class for the whole stream.
struct ClassLayout {
    std::string_view Name;
    std::string_view Library;  ///< empty: a system class (record 04, or 02 when untyped)
    std::span<const MemberLayout> Members;
    bool Typed = true;  ///< false writes records 02 / 03, whose member values are all records
};

class Writer {
  public:
    /// Appends to `out`. Every name passed in must stay alive until the stream is written.
    explicit Writer(ByteBuffer& out) : out_(out) {}

    /// The next id of the counter shared by objects and libraries (1, 2, 3, ...).
    ObjectId NewId() { return next_++; }
    /// An id for an object written in place, negated as .NET numbers value types.
    ObjectId NewInlineId() { return -(next_++); }

    void Header(ObjectId root);
    /// The id of library `name`, writing its record first if this is its first use.
    ObjectId Library(std::string_view name);

    /// Starts object `id` of `layout`; its member values follow in member order.
    void Class(const ClassLayout& layout, ObjectId id) {
        for (const auto& [known, meta] : classes_) {
            if (known == &layout) {
                std::uint8_t* at = out_.Extend(9);
                at[0] = static_cast<std::uint8_t>(RecordType::ClassWithId);
                Store32(at + 1, static_cast<std::uint32_t>(id));
                Store32(at + 5, static_cast<std::uint32_t>(meta));
                return;
            }
        }
        FirstOfClass(layout, id);
    }

    // Member values of Primitive type, written in place with no record byte.
    void Boolean(bool v) { out_.Push(v ? 1 : 0); }
    void Int32(std::int32_t v) { Store32(out_.Extend(4), static_cast<std::uint32_t>(v)); }
    void DateTime(std::uint64_t raw) { Store64(out_.Extend(8), raw); }
    void Value(const Primitive& v);

    /// A primitive where an object is declared (MemberPrimitiveTyped, 08).
    void PrimitiveRecord(const Primitive& v);
    void Reference(ObjectId id) {
        std::uint8_t* at = out_.Extend(5);
        at[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
        Store32(at + 1, static_cast<std::uint32_t>(id));
    }
    void Null() { out_.Push(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    /// `count` consecutive null items of an array.
    void Nulls(std::int64_t count);

    void String(ObjectId id, std::string_view text);
    /// A byte[]: ArraySinglePrimitive of Byte.
    void ByteArray(ObjectId id, std::span<const std::uint8_t> bytes) {
        std::uint8_t* at = out_.Extend(10 + bytes.size());
        at[0] = static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive);
        Store32(at + 1, static_cast<std::uint32_t>(id));
        Store32(at + 5, static_cast<std::uint32_t>(bytes.size()));
        at[9] = static_cast<std::uint8_t>(PrimitiveType::Byte);
        if (!bytes.empty()) std::memcpy(at + 10, bytes.data(), bytes.size());
    }
    void Array(ObjectId id, const PrimitiveArray& array);
    /// Starts an array whose `length` items follow as references, records and null runs.
    /// Object and string elements of a single zero-based array take records 10 and 11.
    void Array(ObjectId id, const TypeLayout& element, std::int32_t length,
               ArrayKind kind = ArrayKind::Single, std::int32_t lowerBound = 0);

    void End() { out_.Push(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

  private:
    // Little-endian whatever the host; compilers merge these into single stores.
    static void Store32(std::uint8_t* at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    static void Store64(std::uint8_t* at, std::uint64_t v) {
        for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Record(RecordType t) { out_.Push(static_cast<std::uint8_t>(t)); }
    void Put32(std::uint32_t v) { Store32(out_.Extend(4), v); }
    void FirstOfClass(const ClassLayout& layout, ObjectId id);
    void Text(std::string_view text);
    void AdditionalInfo(const TypeLayout& type);
    void LibrariesOf(std::span<const MemberLayout> members);
    void LibrariesOf(const TypeLayout& type);

    ByteBuffer& out_;
    ObjectId next_ = 1;
    std::vector<std::pair<std::string_view, ObjectId>> libraries_;
    std::vector<std::pair<const ClassLayout*, ObjectId>> classes_;
};

}  // namespace qv::nrbf

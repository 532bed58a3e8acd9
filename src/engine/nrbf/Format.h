#pragma once
// Codes of the MS-NRBF binary object stream: record types, member types, primitive types.

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::nrbf {

/// Ids of objects and libraries share one space; 0 is never an id.
using ObjectId = std::int32_t;

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayKind : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// A DateTime is 62 bits of 100 ns ticks since 0001-01-01 and the kind in the top two bits.
inline constexpr std::uint64_t DateTimeTicksMask = (std::uint64_t{1} << 62) - 1;
inline constexpr int DateTimeKindShift = 62;
inline constexpr std::int64_t DateTimeMaxTicks = 3155378975999999999LL;

/// True for the codes that can type a member or an array element (Null and String cannot).
constexpr bool IsValuePrimitive(PrimitiveType t) {
    auto code = static_cast<std::uint8_t>(t);
    return code >= 1 && code <= 16 && code != 4;
}

/// Bytes of one value of a fixed-width type; 0 for Char and Decimal, whose width varies.
constexpr std::size_t FixedWidth(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

/// "ClassWithId (0x01)" and the like, for error messages.
std::string Describe(RecordType t);

}  // namespace qv::nrbf

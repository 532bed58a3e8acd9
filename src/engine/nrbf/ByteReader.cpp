#include "engine/nrbf/ByteReader.h"

#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Utf8.h"

namespace qv::nrbf {

void ByteReader::Fail(std::string_view what) const {
    throw NrbfError("byte " + std::to_string(pos_) + ": " + std::string(what));
}

std::span<const std::uint8_t> ByteReader::Take(std::size_t n) {
    if (n > Remaining())
        Fail("the stream ends " + std::to_string(n - Remaining()) + " bytes too early");
    auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
}

std::uint8_t ByteReader::U8() {
    return Take(1)[0];
}

std::uint16_t ByteReader::U16() {
    auto b = Take(2);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t ByteReader::U32() {
    auto b = Take(4);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

std::int32_t ByteReader::I32() {
    return static_cast<std::int32_t>(U32());
}

std::uint64_t ByteReader::U64() {
    std::uint64_t low = U32();
    return low | std::uint64_t{U32()} << 32;
}

std::uint32_t ByteReader::LengthPrefix() {
    std::uint32_t length = 0;
    for (int group = 0; group < 5; ++group) {
        std::uint8_t b = U8();
        if (group == 4 && b > 0x07) Fail("string length does not fit in 31 bits");
        length |= std::uint32_t{b & 0x7Fu} << (7 * group);
        if ((b & 0x80) == 0) return length;
    }
    return length;  // not reached: the fifth group has no continuation bit
}

std::string ByteReader::LengthPrefixedString() {
    std::size_t start = pos_;
    std::uint32_t length = LengthPrefix();
    auto bytes = Take(length);
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!IsValidUtf8(text)) {
        pos_ = start;
        Fail("string is not valid UTF-8");
    }
    return text;
}

char32_t ByteReader::Utf8Char() {
    std::size_t start = pos_;
    if (Remaining() == 0) Take(1);  // throws: the stream ends here
    std::size_t n = Utf8SequenceLength(bytes_[pos_]);
    if (n == 0) Fail("char is not valid UTF-8");
    auto code = DecodeUtf8(Take(n));
    if (!code) {
        pos_ = start;
        Fail("char is not valid UTF-8");
    }
    return *code;
}

}  // namespace qv::nrbf

/*
 * Decodes strings and characters through Take, which moves the cursor and throws when too few
 * bytes are left. Text is checked only after it is taken, so the cursor is put back before failing
 * and the error names the offset where the string or character began.
 */
#include "engine/nrbf/ByteReader.h"

#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Utf8.h"

namespace qv::nrbf {

void ByteReader::Fail(std::string_view what) const {
    throw NrbfError("byte " + std::to_string(pos_) + ": " + std::string(what));
}

void ByteReader::TooShort(std::size_t n) const {
    Fail("the stream ends " + std::to_string(n - Remaining()) + " bytes too early");
}

// Seven bits per byte, lowest group first: the bytes AC 02 give 0x2C | 2 << 7 = 300.
std::uint32_t ByteReader::LengthPrefix() {
    std::uint32_t length = 0;
    for (int group = 0; group < 5; ++group) {
        std::uint8_t b = U8();
        // Four groups fill 28 bits, so the fifth may add only three; the same test rejects a
        // continuation bit there.
        if (group == 4 && b > 0x07) Fail("string length does not fit in 31 bits");
        length |= std::uint32_t{b & 0x7Fu} << (7 * group);
        if ((b & 0x80) == 0) return length;
    }
    return length;  // not reached: the fifth group has no continuation bit
}

std::string_view ByteReader::LengthPrefixedView() {
    std::size_t start = pos_;
    std::uint32_t length = LengthPrefix();
    auto bytes = Take(length);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!IsValidUtf8(text)) {
        pos_ = start;
        Fail("string is not valid UTF-8");
    }
    return text;
}

std::string ByteReader::LengthPrefixedString() {
    return std::string(LengthPrefixedView());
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

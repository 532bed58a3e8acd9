#pragma once
// A bounds-checked cursor over the stream's bytes. Every read checks what is left first, so a
// declared length never leads to a read or an allocation beyond the end of the input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qv::nrbf {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // Inline: a save's reading is mostly these.
    std::uint8_t U8() { return Take(1)[0]; }
    std::uint16_t U16() {
        auto b = Take(2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint32_t U32() {
        auto b = Take(4);
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }
    std::uint64_t U64() {
        std::uint64_t low = U32();
        return low | std::uint64_t{U32()} << 32;
    }
    /// The next `n` bytes; throws when fewer are left.
    std::span<const std::uint8_t> Take(std::size_t n) {
        if (n > Remaining()) TooShort(n);
        auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    /// A string with its 7-bit-group byte count in front; the text must be valid UTF-8.
    std::string LengthPrefixedString();
    /// The same string as a view of the input: nothing is copied.
    std::string_view LengthPrefixedView();
    /// One UTF-8 encoded character (a Char primitive).
    char32_t Utf8Char();

    /// Throws NrbfError with the current byte offset in front of `what`.
    [[noreturn]] void Fail(std::string_view what) const;

  private:
    [[noreturn]] void TooShort(std::size_t n) const;
    std::uint32_t LengthPrefix();

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace qv::nrbf

#pragma once
// Strict UTF-8: the stream's strings and chars must be well-formed, as .NET's decoder demands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qv::nrbf {

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// Bytes of the UTF-8 sequence that `lead` starts; 0 when `lead` cannot start one.
std::size_t Utf8SequenceLength(std::uint8_t lead);

/// The code point of one complete UTF-8 sequence, or nothing when it is malformed.
std::optional<char32_t> DecodeUtf8(std::span<const std::uint8_t> sequence);

/// Appends the UTF-8 form of `code` (a valid code point) to `out`.
void AppendUtf8(char32_t code, std::string& out);

}  // namespace qv::nrbf

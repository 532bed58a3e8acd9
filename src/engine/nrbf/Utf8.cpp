/*
 * Checks, decodes and encodes UTF-8 one sequence at a time. IsValidUtf8 walks the text, taking
 * each length from Utf8SequenceLength and leaving to DecodeUtf8 what the lead byte alone cannot
 * settle. AppendUtf8 goes the other way and checks nothing.
 */
#include "engine/nrbf/Utf8.h"

namespace qv::nrbf {

std::size_t Utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::optional<char32_t> DecodeUtf8(std::span<const std::uint8_t> s) {
    // A bad lead gives length 0, which no non-empty span has, so one comparison rejects bad leads
    // as well as short and long spans.
    if (s.empty() || Utf8SequenceLength(s[0]) != s.size()) return std::nullopt;
    if (s.size() == 1) return s[0];
    // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0F, and the code grows from 0x2 to
    // 0x82 to 0x20AC.
    char32_t code = s[0] & (0x7F >> s.size());
    for (std::size_t i = 1; i < s.size(); ++i) {
        if ((s[i] & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (s[i] & 0x3F);
    }
    // Indexed by sequence length: E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[s.size()] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        if (bytes[i] < 0x80) {  // the common case: plain ASCII names
            ++i;
            continue;
        }
        std::size_t n = Utf8SequenceLength(bytes[i]);
        // The length is compared with the bytes left before the span is formed, so a truncated
        // tail is never read past.
        if (n == 0 || n > text.size() - i || !DecodeUtf8({bytes + i, n})) return false;
        i += n;
    }
    return true;
}

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace qv::nrbf

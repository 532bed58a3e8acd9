/*
 * Appends lines to a file, first moving the existing files up one number when the line would not
 * fit.
 */
#include "services/RollingLines.h"

#include <fstream>
#include <system_error>

namespace qv {

std::filesystem::path RollingLines::Generation(int n) const {
    if (n == 0) return file_;
    std::filesystem::path p = file_;
    p += "." + std::to_string(n);
    return p;
}

void RollingLines::Roll() {
    std::error_code ec;
    std::filesystem::remove(Generation(OldFilesKept), ec);
    // From the oldest down, so each target name is free: name.1 becomes name.2, then name becomes
    // name.1.
    for (int n = OldFilesKept - 1; n >= 0; --n)
        if (std::filesystem::exists(Generation(n), ec))
            std::filesystem::rename(Generation(n), Generation(n + 1), ec);
}

bool RollingLines::Append(std::string_view line) {
    std::error_code ec;
    // A missing file sets `ec`, which skips the roll. With limit 100 and size 90, a 9-character
    // line fits with its newline; 10 characters roll.
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // A line longer than the limit still goes in, alone in its file.
    if (!ec && size > 0 && size + line.size() + 1 > limit_) Roll();
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace qv

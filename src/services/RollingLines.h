#pragma once
// A file of text lines that rolls over: when a line would take it past its limit, the file
// becomes name.1 (name.1 becoming name.2, the oldest dropped) and a new one starts.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace qv {

class RollingLines {
  public:
    static constexpr std::uintmax_t DefaultLimit = 1024 * 1024;
    static constexpr int OldFilesKept = 2;

    explicit RollingLines(std::filesystem::path file, std::uintmax_t limit = DefaultLimit)
        : file_(std::move(file)), limit_(limit) {}
    /// Appends `line` and a newline; false when the file could not be written.
    bool Append(std::string_view line);
    /// name.N for N = 1 .. OldFilesKept; name itself for 0.
    std::filesystem::path Generation(int n) const;

  private:
    void Roll();

    std::filesystem::path file_;
    std::uintmax_t limit_;
};

}  // namespace qv

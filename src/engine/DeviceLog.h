#pragma once
// The device log: diagnostic lines, each written with the prefix "QuorvelLog: ".

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class DeviceLog {
  public:
    static constexpr std::string_view Prefix = "QuorvelLog: ";
    virtual ~DeviceLog() = default;
    /// Writes one line; the prefix is added here.
    virtual void Write(std::string_view line) = 0;
};

/// Writes to standard error.
class StderrLog final : public DeviceLog {
  public:
    void Write(std::string_view line) override;
};

/// Keeps the lines in memory (tests, the headless runner's dump).
class MemoryLog final : public DeviceLog {
  public:
    void Write(std::string_view line) override { lines.emplace_back(std::string(Prefix) += line); }
    std::vector<std::string> lines;
};

}  // namespace qv

#pragma once
// The analytics and crash reporting service as the game's gateway sees it. The player's build
// writes JSON lines into the data folder; tests script it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace qv {

/// One event parameter: a 64-bit integer or a text.
struct EventParam {
    std::string Name;
    std::variant<std::int64_t, std::string> Value;
};

class AnalyticsService {
  public:
    /// Called on the main thread when the dependency check has finished.
    using CheckDone = std::function<void(bool Available, std::string Status)>;

    virtual ~AnalyticsService() = default;
    /// Starts the dependency check; `done` comes later, on the main thread. Throws when the check
    /// cannot even start.
    virtual void CheckDependencies(CheckDone done) = 0;
    /// One event with its parameters in the order given.
    virtual void LogEvent(std::string_view Name, std::span<const EventParam> Params) = 0;
    virtual void SetUserProperty(std::string_view Name, std::string_view Value) = 0;
    /// The custom key every later crash report carries.
    virtual void SetCrashKey(std::string_view Key, std::string_view Value) = 0;
    /// A caught error, reported as a non-fatal exception.
    virtual void RecordException(std::string_view Message) = 0;
};

/// The service's names for the level events and their parameters.
namespace analytics_names {
inline constexpr std::string_view LevelStart = "level_start";
inline constexpr std::string_view LevelEnd = "level_end";
inline constexpr std::string_view LevelUp = "level_up";
inline constexpr std::string_view LevelName = "level_name";
inline constexpr std::string_view Success = "success";
inline constexpr std::string_view Level = "level";
inline constexpr std::string_view Character = "character";
inline constexpr std::string_view CrashLocation = "Crash_Location";
}  // namespace analytics_names

}  // namespace qv

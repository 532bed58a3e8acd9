#pragma once
// The game's gateway to analytics events, user properties and crash reports. FirebaseHelper is
// the real one; NullAnalytics drops everything (tools, and tests that look elsewhere).

#include <functional>
#include <string>
#include <string_view>

namespace qv {

struct GameStateData;

class Analytics {
  public:
    virtual ~Analytics() = default;
    /// Starts the service; `OnReady` runs on the main thread once events are accepted.
    virtual void Initialize(std::function<void()> /*OnReady*/) {}
    /// Events are accepted (the dependency check succeeded).
    virtual bool Ready() const { return false; }
    /// Level events take the game state's current level at the time of the call.
    virtual void LogLevelStart(int Lvl) = 0;
    virtual void LogLevelEnd(int Lvl, bool Success) = 0;
    virtual void LogLevelUp(int Lvl) = 0;
    virtual void LogAds(const GameStateData& Data) = 0;
    virtual void LogTools(const GameStateData& Data) = 0;
    virtual void SetUserProperty(std::string_view Name, std::string_view Value) = 0;
    /// Sets the crash reports' key "Crash_Location".
    virtual void SetCrashKey(std::string_view /*Value*/) {}
    /// The error sink of the whole game: `location` is "Class.Operation".
    virtual void LogException(std::string_view Location, std::string_view Error) = 0;
};

class NullAnalytics final : public Analytics {
  public:
    void LogLevelStart(int) override {}
    void LogLevelEnd(int, bool) override {}
    void LogLevelUp(int) override {}
    void LogAds(const GameStateData&) override {}
    void LogTools(const GameStateData&) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void LogException(std::string_view, std::string_view) override {}
};

}  // namespace qv

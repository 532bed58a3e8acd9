#pragma once
// The single gateway to the analytics and crash reporting service: the level, advert and tool
// events with their parameters, the user properties and the crash reports with their location.
// Events wait for the service's dependency check; properties and reports pass at any time.

#include <functional>
#include <string>

#include "engine/DeviceLog.h"
#include "services/Analytics.h"
#include "services/AnalyticsService.h"

namespace qv {

class FirebaseHelper final : public Analytics {
  public:
    /// The service and log must outlive the helper.
    FirebaseHelper(AnalyticsService& service, DeviceLog& log) : service_(service), log_(log) {}
    ~FirebaseHelper() override;
    FirebaseHelper(const FirebaseHelper&) = delete;
    FirebaseHelper& operator=(const FirebaseHelper&) = delete;

    /// The one started helper, or null.
    static FirebaseHelper* Instance() { return instance_; }

    /// Becomes the instance and starts the dependency check. On success (on the main thread):
    /// `OnReady` (the start-up user properties), QVUtils::FBReady, then events are accepted.
    void Initialize(std::function<void()> OnReady) override;
    bool Ready() const override { return initialized_; }
    /// The check's answer as the service gave it; "Unavailable" before it came.
    const std::string& DStatus() const { return dStatus_; }

    void LogLevelStart(int Lvl) override;
    /// `Lvl` is the current level: after a completion the next one, so Lvl - 1 is sent.
    void LogLevelEnd(int Lvl, bool Success) override;
    /// Sent after the move to the next level: the level that was completed is Lvl - 1.
    void LogLevelUp(int Lvl) override;
    void LogAds(const GameStateData& Data) override;
    void LogTools(const GameStateData& Data) override;
    void SetUserProperty(std::string_view Name, std::string_view Value) override;
    void SetCrashKey(std::string_view Value) override;
    void LogException(std::string_view Location, std::string_view Error) override;

  private:
    void OnCheckDone(bool Available, std::string Status, const std::function<void()>& OnReady);
    void Send(std::string_view Name, std::initializer_list<EventParam> Params);

    static inline FirebaseHelper* instance_ = nullptr;
    AnalyticsService& service_;
    DeviceLog& log_;
    bool initialized_ = false;
    std::string dStatus_ = "Unavailable";
};

}  // namespace qv

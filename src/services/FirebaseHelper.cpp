/*
 * Passes the game's events, user properties and error reports to the analytics service. Initialize
 * registers the helper and starts the dependency check; OnCheckDone then opens the gate that Send
 * tests before each event. Properties, the crash key and exceptions bypass that gate, so errors
 * during start-up are still handed on.
 */
#include "services/FirebaseHelper.h"

#include <exception>

#include "shell/QVUtils.h"
#include "state/GameStateData.h"

namespace qv {

namespace an = analytics_names;

FirebaseHelper::~FirebaseHelper() {
    // Only the registered helper clears the shared state; one that a later Initialize has replaced
    // must not unregister its successor.
    if (instance_ != this) return;
    instance_ = nullptr;
    QVUtils::FBReady = false;
}

void FirebaseHelper::Initialize(std::function<void()> OnReady) {
    instance_ = this;
    try {
        // The callback holds a plain this, so the helper must still exist when the check answers.
        service_.CheckDependencies([this, OnReady = std::move(OnReady)](bool ok, std::string s) {
            OnCheckDone(ok, std::move(s), OnReady);
        });
    } catch (const std::exception& e) {
        // initialized_ stays false after this, so events are dropped for as long as no check
        // succeeds.
        log_.Write(std::string("Firebase Initialize: Exception - ") + e.what());
    }
}

void FirebaseHelper::OnCheckDone(bool Available, std::string Status,
                                 const std::function<void()>& OnReady) {
    dStatus_ = std::move(Status);
    if (!Available) {
        log_.Write("Firebase: Unable to resolve all dependencies: " + dStatus_);
        return;
    }
    // Runs before the flags are set: user properties set inside it pass, but an event logged there
    // would be dropped by Send.
    if (OnReady) OnReady();
    QVUtils::FBReady = true;
    initialized_ = true;
    log_.Write("Firebase: Resolved all dependencies: " + dStatus_);
}

void FirebaseHelper::Send(std::string_view Name, std::initializer_list<EventParam> Params) {
    if (!initialized_) return;  // dropped, not queued
    // The span views the caller's temporary list, which lives only until this call returns.
    service_.LogEvent(Name, {Params.begin(), Params.size()});
}

void FirebaseHelper::LogLevelStart(int Lvl) {
    Send(an::LevelStart, {{std::string(an::LevelName), Lvl}});
}

// A completion is reported after the game state has moved on, so the level that ended is the
// one before; a reload reports the level that is still current.
void FirebaseHelper::LogLevelEnd(int Lvl, bool Success) {
    // With the state at level 8, a completion sends 7 and "True"; a reload of level 8 sends 8 and
    // "False".
    Send(an::LevelEnd, {{std::string(an::LevelName), Success ? Lvl - 1 : Lvl},
                        {std::string(an::Success), std::string(Success ? "True" : "False")}});
}

void FirebaseHelper::LogLevelUp(int Lvl) {
    Send(an::LevelUp,
         {{std::string(an::Level), Lvl - 1}, {std::string(an::Character), std::string()}});
}

void FirebaseHelper::LogAds(const GameStateData& d) {
    Send("ad_status", {{"open_lvl", d.OpenLevel},
                       {"curr_lvl", d.CurrLevel},
                       {"is_cnt", d.InterAdsShown},
                       {"if_cnt", d.InterAdsFailed},
                       {"rs_cnt", d.RewardAdsShown},
                       {"rf_cnt", d.RewardAdsFailed},
                       {"rc_cnt", d.RewardAdsCompleted}});
}

void FirebaseHelper::LogTools(const GameStateData& d) {
    Send("tool_status", {{"open_lvl", d.OpenLevel},
                         {"curr_lvl", d.CurrLevel},
                         {"reveal_cnt", d.ToolRevealUsageCnt},
                         {"rotate_cnt", d.ToolRotateUsageCnt},
                         {"paint_cnt", d.ToolPaintUsageCnt}});
}

void FirebaseHelper::SetUserProperty(std::string_view Name, std::string_view Value) {
    // No check of initialized_, because OnReady sets its properties while that flag is still
    // false.
    service_.SetUserProperty(Name, Value);
}

void FirebaseHelper::SetCrashKey(std::string_view Value) {
    service_.SetCrashKey(an::CrashLocation, Value);
}

void FirebaseHelper::LogException(std::string_view Location, std::string_view Error) {
    // Set first so that this report carries its own location. The key stays in place for later
    // reports until it is set again.
    SetCrashKey(Location);
    service_.RecordException(Error);
}

}  // namespace qv

/*
 * Owns a headless session and the game running on it, and can rebuild the game in place. MakeGame
 * creates services and manager on the current engine, and Start brings them up. A reset request is
 * noted during a frame and carried out by the session's afterFrame hook, which replaces the engine
 * but keeps the session, its audio and the data folder.
 */
#include "app/HeadlessGame.h"

#include "app/GameDump.h"

namespace qv {

HeadlessGame::HeadlessGame(HeadlessOptions options, Analytics* analytics) : analytics_(analytics) {
    // The scratch path is filled in before the options are stored, so a restart finds the same
    // folder and its files.
    if (options.dataDir.empty()) options.dataDir = scratch_.emplace().Path();
    dataDir_ = options.dataDir;
    options_ = options;
    session_ = std::make_unique<HeadlessSession>(options);
    music_ = std::make_unique<MusicSource>(session_->Audio());
    effects_ = std::make_unique<EffectsSource>(session_->Audio());
    MakeGame();
    // These hooks reach the game through this and game_ at call time, so they stay valid after
    // Reload has replaced it.
    session_->state = [this] { return DumpGame(*game_); };
    session_->onResized = [this] { game_->OnScreenResized(); };
    session_->back = [this] { game_->OnButtonClick("BTNBACK"); };
    session_->afterFrame = [this] {
        if (reloadPending_) Reload();
    };
}

void HeadlessGame::MakeGame() {
    // The headless clock's start stands for UTC, so the files' times repeat run after run.
    services_ = std::make_unique<PlayerServices>(
        session_->GetEngine(),
        PlayerServices::Choices{dataDir_, options_.assetDir, options_.cloudDir,
                                *HouseAdNetwork::ParseFill(options_.ads)},
        [this] {
            // Only the label changes, not the time: 09:00 local is handed on as 09:00 UTC,
            // whatever zone the machine is in.
            DateTime t = session_->Device().LocalNow();
            t.Kind = DateTime::KindUtc;
            return t;
        });
    services_->Queue().SettleEachFrame(std::chrono::seconds(5));
    game_ = std::make_unique<Manager>(
        ManagerPlatform{session_->GetEngine(), session_->Resources(), dataDir_, *music_, *effects_,
                        session_->Device(), analytics_ ? *analytics_ : services_->Gateway(),
                        options_.seed, &services_->SavedGames(), [this] { reloadPending_ = true; },
                        options_.colourTuner, &services_->Ads(), &services_->Config()});
}

void HeadlessGame::Reload() {
    // Cleared first, so that a request raised while the new game starts is kept for the next
    // frame.
    reloadPending_ = false;
    game_.reset();  // the game, then its services, then the engine they live in
    services_.reset();
    // The music source outlives the restart, so a track of the old game would otherwise play on
    // into the new one.
    music_->Stop();
    session_->ResetEngine();
    MakeGame();
    Start();
    ++restarts_;
}

void HeadlessGame::Start() {
    session_->GetEngine().Start();
    game_->Start();
}

}  // namespace qv

#include "app/HeadlessGame.h"

#include "app/GameDump.h"

namespace qv {

HeadlessGame::HeadlessGame(HeadlessOptions options, Analytics* analytics) : analytics_(analytics) {
    if (options.dataDir.empty()) options.dataDir = scratch_.emplace().Path();
    dataDir_ = options.dataDir;
    options_ = options;
    session_ = std::make_unique<HeadlessSession>(options);
    music_ = std::make_unique<MusicSource>(session_->Audio());
    effects_ = std::make_unique<EffectsSource>(session_->Audio());
    MakeGame();
    session_->state = [this] { return DumpGame(*game_); };
    session_->afterFrame = [this] {
        if (reloadPending_) Reload();
    };
}

void HeadlessGame::MakeGame() {
    game_ = std::make_unique<Manager>(
        ManagerPlatform{session_->GetEngine(), session_->Resources(), dataDir_, *music_, *effects_,
                        session_->Device(), analytics_ ? *analytics_ : dropped_, options_.seed,
                        [this] { reloadPending_ = true; }});
}

void HeadlessGame::Reload() {
    reloadPending_ = false;
    game_.reset();  // before the engine it lives in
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

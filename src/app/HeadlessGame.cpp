#include "app/HeadlessGame.h"

#include "app/GameDump.h"

namespace qv {

HeadlessGame::HeadlessGame(HeadlessOptions options, Analytics* analytics) {
    if (options.dataDir.empty()) options.dataDir = scratch_.emplace().Path();
    dataDir_ = options.dataDir;
    session_ = std::make_unique<HeadlessSession>(options);
    music_ = std::make_unique<MusicSource>(session_->Audio());
    effects_ = std::make_unique<EffectsSource>(session_->Audio());
    // The headless clock's start stands for UTC, so the files' times repeat run after run.
    services_ = std::make_unique<PlayerServices>(
        session_->GetEngine(),
        PlayerServices::Choices{dataDir_, options.assetDir, options.cloudDir,
                                *HouseAdNetwork::ParseFill(options.ads)},
        [this] {
            DateTime t = session_->Device().LocalNow();
            t.Kind = DateTime::KindUtc;
            return t;
        });
    services_->Queue().SettleEachFrame(std::chrono::seconds(5));
    game_ = std::make_unique<Manager>(ManagerPlatform{
        session_->GetEngine(), session_->Resources(), dataDir_, *music_, *effects_,
        session_->Device(), analytics ? *analytics : services_->Gateway(), options.seed,
        &services_->SavedGames(), &services_->Ads(), &services_->Config()});
    session_->state = [this] { return DumpGame(*game_); };
    session_->onResized = [this] { game_->OnScreenResized(); };
}

void HeadlessGame::Start() {
    session_->GetEngine().Start();
    game_->Start();
}

}  // namespace qv

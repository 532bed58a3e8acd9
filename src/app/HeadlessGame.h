#pragma once
// The whole game on a headless session: the session, silent sound, the player's services and the
// game controller, with the dump wired to the game. Without a data folder the game gets a
// throw-away one, so every such run is a new player and leaves no file behind.

#include <memory>
#include <optional>

#include "app/DataFolders.h"
#include "app/HeadlessSession.h"
#include "app/PlayerServices.h"
#include "services/Analytics.h"
#include "shell/Manager.h"

namespace qv {

class HeadlessGame {
  public:
    /// `analytics` receives the game's events when given (it must outlive the game); otherwise
    /// they go to the player's analytics files in the data folder.
    explicit HeadlessGame(HeadlessOptions options, Analytics* analytics = nullptr);
    /// Starts the engine and the game: the first screen is up after this.
    void Start();

    /// The game restarts itself in the same process after a completed progress reset: the
    /// controllers and the scene are torn down after the frame that asked, and a new game
    /// starts from the files. Counts the restarts.
    int Restarts() const { return restarts_; }

    HeadlessSession& Session() { return *session_; }
    Manager& Game() { return *game_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

  private:
    void MakeGame();
    void Reload();

    HeadlessOptions options_;
    Analytics* analytics_ = nullptr;
    bool reloadPending_ = false;
    int restarts_ = 0;
    std::optional<ScratchFolder> scratch_;
    std::filesystem::path dataDir_;
    std::unique_ptr<HeadlessSession> session_;
    std::unique_ptr<MusicSource> music_;
    std::unique_ptr<EffectsSource> effects_;
    std::unique_ptr<PlayerServices> services_;
    std::unique_ptr<Manager> game_;
};

}  // namespace qv

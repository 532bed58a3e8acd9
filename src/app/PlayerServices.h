#pragma once
// The outside services of a player's build, made by the front doors and lent to the game: the
// queue that brings their answers to the main thread and the analytics files.

#include <filesystem>
#include <functional>

#include "engine/DateTime.h"
#include "engine/DeviceLog.h"
#include "engine/Engine.h"
#include "services/FirebaseHelper.h"
#include "services/JsonLinesAnalytics.h"
#include "services/MainThreadQueue.h"

namespace qv {

class PlayerServices {
  public:
    /// Joins the engine's frame loop (the queue drains there); everything must outlive it.
    PlayerServices(Engine& engine, const std::filesystem::path& dataDir,
                   std::function<DateTime()> utcNow);
    ~PlayerServices();
    PlayerServices(const PlayerServices&) = delete;
    PlayerServices& operator=(const PlayerServices&) = delete;

    MainThreadQueue& Queue() { return queue_; }
    Analytics& Gateway() { return gateway_; }

  private:
    Engine& engine_;
    MainThreadQueue queue_;
    JsonLinesAnalytics analytics_;
    FirebaseHelper gateway_;
};

}  // namespace qv

#pragma once
// The outside services of a player's build, made by the front doors and lent to the game: the
// queue that brings their answers to the main thread, the analytics files and the cloud slot in
// a synced folder, the house adverts. The configuration file is read first; a bad one stops
// the start.

#include <filesystem>
#include <functional>

#include "engine/DateTime.h"
#include "engine/DeviceLog.h"
#include "engine/Engine.h"
#include "services/FirebaseHelper.h"
#include "services/FolderSlot.h"
#include "services/HouseAdNetwork.h"
#include "services/JsonLinesAnalytics.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceConfig.h"

namespace qv {

class PlayerServices {
  public:
    struct Choices {
        std::filesystem::path dataDir;
        std::filesystem::path assetDir;  ///< holds the configuration file
        std::filesystem::path cloudDir;  ///< empty: the configuration file's, if any
        HouseAdNetwork::Fill ads = HouseAdNetwork::Fill::House;
    };
    /// Joins the engine's frame loop (the queue drains there); everything must outlive it.
    /// Throws ServiceConfigError when the configuration file is missing or malformed.
    PlayerServices(Engine& engine, const Choices& choices, std::function<DateTime()> utcNow);
    ~PlayerServices();
    PlayerServices(const PlayerServices&) = delete;
    PlayerServices& operator=(const PlayerServices&) = delete;

    MainThreadQueue& Queue() { return queue_; }
    Analytics& Gateway() { return gateway_; }
    SavedGamesService& SavedGames() { return cloud_; }
    AdService& Ads() { return ads_; }
    const ServiceConfig& Config() const { return config_; }

  private:
    Engine& engine_;
    ServiceConfig config_;
    MainThreadQueue queue_;
    JsonLinesAnalytics analytics_;
    FirebaseHelper gateway_;
    FolderSlot cloud_;
    HouseAdNetwork ads_;
};

}  // namespace qv

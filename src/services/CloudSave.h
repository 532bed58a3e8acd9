#pragma once
// The cloud copy of the progress record: the front `CloudSave` that the game talks to, and the
// client `CloudSaveG` behind `ICloudSave` that drives the saved-games service. At start the
// player is signed in and the slot fetched; each level end uploads; a progress reset deletes.
// The service's answers only set the front's fields; the game controller polls them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "services/Analytics.h"
#include "services/SavedGames.h"
#include "state/GameStateData.h"

namespace qv {

class CloudSave;

/// The start-up choice: the local record stays when its open level is higher, or equal with at
/// least the cloud's coins. (The conflict handler breaks ties by score instead.)
constexpr bool LocalRecordStays(const GameStateData& Local, const GameStateData& Cloud) {
    return Local.OpenLevel > Cloud.OpenLevel ||
           (Local.OpenLevel == Cloud.OpenLevel && Local.Coins >= Cloud.Coins);
}

class ICloudSave {
  public:
    virtual ~ICloudSave() = default;
    virtual bool Initialized() const = 0;
    virtual void Initialize(CloudSave& CloudSaveRoot) = 0;
    virtual void SaveState(const GameStateData& Data) = 0;
    virtual void DeleteState() = 0;
};

/// What the client needs from outside: the service, the crash sink and the UTC clock.
struct CloudServices {
    SavedGamesService& service;
    Analytics& analytics;
    std::function<DateTime()> utcNow;
};

class CloudSaveG final : public ICloudSave {
  public:
    static constexpr std::string_view FileName = "com.vesketo.quorvel";

    explicit CloudSaveG(CloudServices services) : s_(std::move(services)) {}

    bool Initialized() const override { return initialized_; }
    void Initialize(CloudSave& CloudSaveRoot) override;
    void SaveState(const GameStateData& Data) override;
    void DeleteState() override;

    /// The record from the slot's bytes; none (reported) when they do not read, none quietly
    /// for an empty slot.
    std::optional<GameStateData> ByteToType(std::span<const std::uint8_t> Bytes);
    std::optional<std::vector<std::uint8_t>> TypeToByte(const GameStateData& Data);
    /// Chooses between two copies of the slot: the higher open level, then the base copy when
    /// its score is at least the other's; nothing when either copy does not read.
    std::optional<ConflictChoice> ResolveConflict(const SlotCopy& Base, const SlotCopy& Unmerged);

  private:
    void LoadState();
    void OnOpenForLoad(SavedGameStatus Status, const SlotMeta& Meta);
    void OnDataRead(SavedGameStatus Status, std::span<const std::uint8_t> Bytes);
    void OnOpenForSave(SavedGameStatus Status, const SlotMeta& Meta, const GameStateData& Data);
    /// Runs a step; an exception is reported at `Location`, shown after `DbgPrefix`, and for a
    /// load step gives the front (false, none).
    void Guard(std::string_view Location, std::string_view DbgPrefix, bool LoadStep,
               const std::function<void()>& Step);
    SavedGamesService::ConflictHandler Resolver();
    std::string UtcText() const;

    CloudServices s_;
    CloudSave* root_ = nullptr;
    bool initialized_ = false;
};

class CloudSave {
  public:
    /// `syncOn` reads the preference; `debugText` is the advert controller's debug label.
    CloudSave(CloudServices services, std::function<bool()> syncOn,
              std::function<void(const std::string&)> debugText);

    /// At start, when sync is on: signs in and fetches the slot. Never again after a good load.
    void Initialize();
    bool Initialized() const { return cloudSave_ && cloudSave_->Initialized(); }
    bool Loaded() const { return loaded_; }
    bool LoadStatus() const { return loadStatus_; }
    const std::optional<GameStateData>& GameState() const { return gameState_; }

    /// Level end: uploads only with sync on and after the start-up load succeeded.
    void SaveState(const GameStateData& Data);
    /// Progress reset.
    void DeleteState();

    void ClearData();
    void OnLoadState(bool Success, std::optional<GameStateData> Data);
    void SetDbgMsg(const std::string& Msg);

  private:
    CloudServices services_;
    std::function<bool()> syncOn_;
    std::function<void(const std::string&)> debugText_;
    std::unique_ptr<ICloudSave> cloudSave_;
    std::optional<GameStateData> gameState_;
    bool loaded_ = false;
    bool loadStatus_ = false;
};

}  // namespace qv

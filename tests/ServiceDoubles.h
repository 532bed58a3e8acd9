#pragma once
// Scripted doubles of the outside services: they record what the game sends and answer when
// the test says so.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AdService.h"
#include "services/AnalyticsService.h"
#include "services/SavedGames.h"

namespace qv::test {

/// The analytics service: the dependency check answers when the test calls Answer().
class ScriptedAnalyticsService final : public AnalyticsService {
  public:
    void CheckDependencies(CheckDone done) override {
        if (throwOnCheck) throw std::runtime_error("no service");
        pending = std::move(done);
    }
    void Answer(bool available, std::string status) {
        auto done = std::move(pending);
        done(available, std::move(status));
    }
    void LogEvent(std::string_view Name, std::span<const EventParam> Params) override {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const EventParam& p : Params)
            std::visit([&](const auto& v) { params[p.Name] = v; }, p.Value);
        events.emplace_back(Name, params.dump());
    }
    void SetUserProperty(std::string_view Name, std::string_view Value) override {
        calls.push_back("property " + std::string(Name) + "=" + std::string(Value));
    }
    void SetCrashKey(std::string_view Key, std::string_view Value) override {
        calls.push_back("key " + std::string(Key) + "=" + std::string(Value));
    }
    void RecordException(std::string_view Message) override {
        calls.push_back("exception " + std::string(Message));
    }

    bool throwOnCheck = false;
    CheckDone pending;
    std::vector<std::pair<std::string, std::string>> events;  ///< name, parameters as JSON
    std::vector<std::string> calls;                           ///< properties, keys, reports
};

/// The saved-games service: answers wait in `pending` until Deliver(), so a test can let time
/// pass with the answer still out.
class ScriptedSavedGames final : public SavedGamesService {
  public:
    void Activate() override { ++activations; }
    bool IsSignedIn() const override { return signedIn; }
    void SignIn(SignInDone done) override {
        Later([this, done] {
            signedIn = signInOk;
            done(signInOk, signInOk ? "signed in" : "refused");
        });
    }
    void Open(std::string Name, ConflictHandler resolve, OpenDone done) override {
        if (throwOnOpen) throw std::runtime_error("service gone");
        opened.push_back(Name);
        Later([this, Name, resolve, done] {
            if (conflict) {
                const std::optional<ConflictChoice> choice =
                    resolve(conflict->first, conflict->second);
                choices.push_back(choice);
                if (!choice) return;
                slot =
                    *choice == ConflictChoice::Base ? conflict->first.Data : conflict->second.Data;
                conflict.reset();
            }
            done(openStatus, SlotMeta{Name, {}});
        });
    }
    void Read(const SlotMeta&, ReadDone done) override {
        Later([this, done] { done(readStatus, slot); });
    }
    void Commit(const SlotMeta& Slot, std::vector<std::uint8_t> Bytes, std::string Description,
                CommitDone done) override {
        commits.push_back(Description);
        Later([this, Slot, Bytes, done] {
            if (commitStatus == SavedGameStatus::Success) slot = Bytes;
            done(commitStatus, Slot);
        });
    }
    void Delete(const SlotMeta& Slot) override { deleted.push_back(Slot.Name); }

    /// Runs the answers that are out, and the ones they lead to.
    void Deliver() {
        while (!pending.empty()) {
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
    }

    bool signedIn = false, signInOk = true, throwOnOpen = false;
    SavedGameStatus openStatus = SavedGameStatus::Success;
    SavedGameStatus readStatus = SavedGameStatus::Success;
    SavedGameStatus commitStatus = SavedGameStatus::Success;
    std::vector<std::uint8_t> slot;                         ///< the slot's bytes
    std::optional<std::pair<SlotCopy, SlotCopy>> conflict;  ///< base, unmerged
    std::vector<std::optional<ConflictChoice>> choices;
    std::vector<std::string> opened, commits, deleted;
    std::vector<std::function<void()>> pending;
    int activations = 0;

  private:
    void Later(std::function<void()> fn) { pending.push_back(std::move(fn)); }
};

/// The ad service: every load fills at once unless `loadError` is set; the test closes
/// adverts and earns rewards itself.
class ScriptedAdService final : public AdService {
  public:
    struct Ad {
        AdUnitKind kind;
        std::string unitId;
        AdHandlers handlers;
        bool loaded = false, shown = false, released = false;
        std::vector<AdRequest> requests = {};
    };
    void Initialize(std::function<void()> done) override { initDone = std::move(done); }
    AdId Create(AdUnitKind Kind, const std::string& UnitId, AdHandlers Handlers) override {
        ads.push_back({Kind, UnitId, std::move(Handlers)});
        return static_cast<AdId>(ads.size() - 1);
    }
    void Load(AdId id, const AdRequest& Request) override {
        Ad& a = ads.at(static_cast<std::size_t>(id));
        a.requests.push_back(Request);
        a.loaded = loadError.empty();
        if (!a.loaded) a.handlers.LoadFailed(loadError);
    }
    bool IsLoaded(AdId id) const override { return ads.at(static_cast<std::size_t>(id)).loaded; }
    void Show(AdId id) override {
        Ad& a = ads.at(static_cast<std::size_t>(id));
        a.shown = true;
        if (a.kind != AdUnitKind::Banner) a.loaded = false;
        shows.push_back(id);
    }
    void Hide(AdId id) override { ads.at(static_cast<std::size_t>(id)).shown = false; }
    void Release(AdId id) override { ads.at(static_cast<std::size_t>(id)).released = true; }
    Vec2 BannerPixels(AdId) const override { return {960, 150}; }
    void SetPartnerOption(std::string_view Network, std::string_view Key,
                          std::string_view Value) override {
        partners[std::string(Network) + "." + std::string(Key)] = std::string(Value);
    }

    /// The advert last shown closes (after its reward when `earned`).
    void CloseLast(bool earned = false) {
        Ad& a = ads.at(static_cast<std::size_t>(shows.back()));
        if (earned && a.handlers.RewardEarned) a.handlers.RewardEarned();
        a.shown = false;
        a.handlers.Closed();
    }
    /// The key name order is the creation order: the unit id tells the kind only.
    const Ad& Last(AdUnitKind kind) const {
        for (auto it = ads.rbegin(); it != ads.rend(); ++it)
            if (it->kind == kind && !it->released) return *it;
        throw std::out_of_range("no such advert");
    }

    std::function<void()> initDone;
    std::string loadError;  ///< non-empty: every load fails with it
    std::vector<Ad> ads;
    std::vector<AdId> shows;
    std::map<std::string, std::string> partners;
};

}  // namespace qv::test

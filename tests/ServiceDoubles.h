#pragma once
// Scripted doubles of the outside services: they record what the game sends and answer when
// the test says so.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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

}  // namespace qv::test

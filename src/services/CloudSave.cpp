/*
 * Moves the progress record between the game and one named slot of the saved-games service.
 * CloudSave is the gate: it holds the outcome of the last load and lets an upload through only
 * when that load succeeded. CloudSaveG does the work as chains of callbacks: sign-in, open, read
 * and decode for a load; open, encode and commit for a save; open and delete for a reset. Each
 * open passes the same conflict handler. Answers travel back through root_ into the front's
 * fields, so CloudSaveG::Initialize must run before the other operations.
 */
#include "services/CloudSave.h"

#include <exception>

#include "services/UtcText.h"
#include "shell/QVUtils.h"
#include "state/SaveCodec.h"

namespace qv {

namespace {

std::string_view TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// ---- the client ----

std::string CloudSaveG::UtcText() const {
    return FormatUtcShort(s_.utcNow());
}

// Catches only what Step throws while it runs. A callback that the service calls later is outside
// this try, so each later stage of a chain wraps its own body again.
void CloudSaveG::Guard(std::string_view Location, std::string_view DbgPrefix, bool LoadStep,
                       const std::function<void()>& Step) {
    try {
        Step();
    } catch (const std::exception& e) {
        s_.analytics.LogException(Location, e.what());
        if (!DbgPrefix.empty()) root_->SetDbgMsg(std::string(DbgPrefix) + e.what());
        // Tells the front that the load is over and failed; without it Loaded() would stay false
        // and a poller would keep waiting.
        if (LoadStep) root_->OnLoadState(false, std::nullopt);
    }
}

// A repeat call does nothing once a sign-in has succeeded; after a failed sign-in it tries again.
void CloudSaveG::Initialize(CloudSave& CloudSaveRoot) {
    if (initialized_) return;
    // Set before SignIn, because the callback and all later stages report through root_.
    root_ = &CloudSaveRoot;
    s_.service.Activate();
    if (s_.service.IsSignedIn()) return;
    s_.service.SignIn([this](bool Success, const std::string& Message) {
        // Must precede any upload: SaveState returns early while this is false. A failed sign-in
        // starts no load, so the front's flags stay as they were.
        initialized_ = Success;
        if (Success) LoadState();
        root_->SetDbgMsg("CloudSaveG: " + Message);
    });
}

void CloudSaveG::LoadState() {
    Guard("CloudSaveG.LoadState", "LoadState: ", true, [this] {
        // Drops the old record and both flags first, so CloudSave::SaveState holds uploads back
        // until this load has answered.
        root_->ClearData();
        s_.service.Open(std::string(FileName), Resolver(),
                        [this](SavedGameStatus s, const SlotMeta& m) { OnOpenForLoad(s, m); });
    });
}

void CloudSaveG::OnOpenForLoad(SavedGameStatus Status, const SlotMeta& Meta) {
    Guard("CloudSaveG.LoadState_OnOpenComplete", "LoadState_OnOpenComplete: ", true, [&] {
        // A bad status is an answer, not an exception, so Guard does not see it and the front has
        // to be told here.
        if (Status != SavedGameStatus::Success) {
            root_->OnLoadState(false, std::nullopt);
            root_->SetDbgMsg("LoadState_OnOpenComplete: " + std::string(ToString(Status)));
            return;
        }
        s_.service.Read(Meta, [this](SavedGameStatus s, const std::vector<std::uint8_t>& bytes) {
            OnDataRead(s, bytes);
        });
    });
}

void CloudSaveG::OnDataRead(SavedGameStatus Status, std::span<const std::uint8_t> Bytes) {
    Guard("CloudSaveG.LoadState_OnDataRead", "LoadState_OnDataRead: ", true, [&] {
        if (Status != SavedGameStatus::Success) {
            root_->OnLoadState(false, std::nullopt);
            root_->SetDbgMsg("LoadState_OnDataRead: " + std::string(ToString(Status)));
            return;
        }
        // Success here means that the read worked, not that there is a record: an empty slot gives
        // (true, none). That lets CloudSave::SaveState through, so a new slot can receive its
        // first upload.
        root_->OnLoadState(true, ByteToType(Bytes));
        root_->SetDbgMsg("LoadState_OnDataRead: Successful. " + UtcText());
    });
}

// Handles decoding errors itself, so callers get an empty result instead of an exception.
// Reporting uses root_, which Initialize must have set.
std::optional<GameStateData> CloudSaveG::ByteToType(std::span<const std::uint8_t> Bytes) {
    if (Bytes.empty()) return std::nullopt;  // a new slot
    try {
        return DecodeGameState(Bytes);
    } catch (const std::exception& e) {
        s_.analytics.LogException("CloudSaveG.ByteToType", e.what());
        root_->SetDbgMsg(std::string("CloudSaveG (ByteToType): ") + e.what());
        return std::nullopt;
    }
}

// Mirrors ByteToType: an encoding error is reported here and comes back as an empty result, so the
// caller only has to stop.
std::optional<std::vector<std::uint8_t>> CloudSaveG::TypeToByte(const GameStateData& Data) {
    try {
        return EncodeSave(Data);
    } catch (const std::exception& e) {
        s_.analytics.LogException("CloudSaveG.TypeToByte", e.what());
        root_->SetDbgMsg(std::string("CloudSaveG (TypeToByte): ") + e.what());
        return std::nullopt;
    }
}

// Serves the opens for load, save and delete alike. An empty copy loses without being decoded; if
// both are empty, the unmerged one is taken.
std::optional<ConflictChoice> CloudSaveG::ResolveConflict(const SlotCopy& Base,
                                                          const SlotCopy& Unmerged) {
    std::optional<ConflictChoice> choice;
    Guard("CloudSaveG.LoadState_OnResolveConflict", "LoadState_OnResolveConflict: ", true, [&] {
        if (Base.Data.empty()) {
            choice = ConflictChoice::Unmerged;
        } else if (Unmerged.Data.empty()) {
            choice = ConflictChoice::Base;
        } else {
            const std::optional<GameStateData> base = ByteToType(Base.Data);
            const std::optional<GameStateData> other = ByteToType(Unmerged.Data);
            // Stops rather than letting a readable copy win over an unreadable one. The throw ends
            // in Guard, which leaves choice empty and sets the front to (false, none), so uploads
            // pause until a load succeeds.
            if (!base || !other)
                throw std::runtime_error((base ? Unmerged.Label : Base.Label) + " does not read");
            // Score counts only when the levels are equal. Base at level 12 with score 50 beats
            // level 11 with score 900; at level 12 on both sides, 300 against 300 keeps the base
            // and 300 against 301 takes the unmerged copy.
            const bool baseWins = base->OpenLevel != other->OpenLevel
                                      ? base->OpenLevel > other->OpenLevel
                                      : base->Score >= other->Score;
            choice = baseWins ? ConflictChoice::Base : ConflictChoice::Unmerged;
        }
        QVUtils::Log(choice == ConflictChoice::Base
                         ? "Save State - Resolve Conflict - OriginalMeta"
                         : "Save State - Resolve Conflict - UnmergedMeta");
    });
    if (!choice) QVUtils::Log("Save State - Resolve Conflict - no choice");
    return choice;
}

SavedGamesService::ConflictHandler CloudSaveG::Resolver() {
    return [this](const SlotCopy& Base, const SlotCopy& Unmerged) {
        return ResolveConflict(Base, Unmerged);
    };
}

// Does not use Guard's load step, so an exception while starting the upload leaves the front's
// loaded record and flags alone.
void CloudSaveG::SaveState(const GameStateData& Data) {
    try {
        // A save before sign-in is dropped, not queued.
        if (!initialized_) return;
        // Each upload carries its own record, so two level ends close together both land.
        s_.service.Open(
            std::string(FileName), Resolver(),
            [this, Data](SavedGameStatus s, const SlotMeta& m) { OnOpenForSave(s, m, Data); });
    } catch (const std::exception& e) {
        QVUtils::Log(std::string("Save State - ") + e.what());
        s_.analytics.LogException("CloudSaveG.SaveState", e.what());
    }
}

void CloudSaveG::OnOpenForSave(SavedGameStatus Status, const SlotMeta& Meta,
                               const GameStateData& Data) {
    try {
        if (Status != SavedGameStatus::Success) {
            const std::string msg = "SaveState_OnOpenComplete: " + std::string(ToString(Status));
            QVUtils::Log(msg);
            root_->SetDbgMsg(msg);
            return;
        }
        // Encoded only after the slot is open. On failure nothing is committed, and TypeToByte has
        // already reported the reason.
        std::optional<std::vector<std::uint8_t>> bytes = TypeToByte(Data);
        if (!bytes) return;
        s_.service.Commit(Meta, std::move(*bytes), "Saved game at (UTC): " + UtcText(),
                          [this](SavedGameStatus s, const SlotMeta&) {
                              root_->SetDbgMsg(s == SavedGameStatus::Success
                                                   ? "SaveState_OnDataWritten: Cloud Save "
                                                     "Successful. " +
                                                         UtcText()
                                                   : "SaveState_OnDataWritten: Cloud Save "
                                                     "Failed. " +
                                                         std::string(ToString(s)));
                          });
    } catch (const std::exception& e) {
        QVUtils::Log(std::string("Save State - OnOpenComplete - ") + e.what());
        s_.analytics.LogException("CloudSaveG.SaveState_OnOpenComplete", e.what());
        root_->SetDbgMsg(std::string("SaveState_OnOpenComplete: ") + e.what());
    }
}

// Both guards pass false for the load step: a failed delete must not turn an earlier good load
// into a failed one. The front's copy of the record is not cleared here either.
void CloudSaveG::DeleteState() {
    Guard("CloudSaveG.DeletState", "DeleteState: ", false, [this] {
        s_.service.Open(std::string(FileName), Resolver(),
                        [this](SavedGameStatus s, const SlotMeta& m) {
                            Guard("CloudSaveG.DeleteState_OnOpenComplete",
                                  "DeleteState_OnOpenComplete: ", false, [&] {
                                      if (s == SavedGameStatus::Success)
                                          s_.service.Delete(m);
                                      else
                                          root_->SetDbgMsg("DeleteState_OnOpenComplete: " +
                                                           std::string(ToString(s)));
                                  });
                        });
    });
}

// ---- the front ----

CloudSave::CloudSave(CloudServices services, std::function<bool()> syncOn,
                     std::function<void(const std::string&)> debugText)
    : services_(std::move(services)),
      syncOn_(std::move(syncOn)),
      debugText_(std::move(debugText)) {}

// Returns early only after a load that finished well. After a failed one, a fresh client replaces
// the old and the whole sign-in and fetch starts over.
void CloudSave::Initialize() {
    QVUtils::Log("CloudSave Init");
    if (loaded_ && loadStatus_) return;
    cloudSave_ = std::make_unique<CloudSaveG>(services_);
    loaded_ = false;
    loadStatus_ = false;
    cloudSave_->Initialize(*this);
}

void CloudSave::SaveState(const GameStateData& Data) {
    QVUtils::Log("Save State - Root - Loaded(" + std::string(TrueFalse(loaded_)) + ", " +
                 std::string(TrueFalse(loadStatus_)) + ")");
    // syncOn_ is asked at every save, so a changed preference takes effect at the next one. It
    // must hold a callable function, unlike debugText_, which may be empty.
    if (!syncOn_() || !loaded_ || !loadStatus_ || !cloudSave_) return;
    cloudSave_->SaveState(Data);
}

// Does not ask syncOn_: once a client exists, a reset reaches the cloud even with sync switched
// off.
void CloudSave::DeleteState() {
    if (cloudSave_) cloudSave_->DeleteState();
}

void CloudSave::ClearData() {
    QVUtils::Log("Cloud Save - ClearData");
    gameState_.reset();
    loaded_ = false;
    loadStatus_ = false;
}

// loaded_ means that an answer came, loadStatus_ that it was good. A poller waits for the first,
// then reads the second, and must still check for a record, since (true, none) is possible.
void CloudSave::OnLoadState(bool Success, std::optional<GameStateData> Data) {
    loaded_ = true;
    gameState_ = std::move(Data);
    loadStatus_ = Success;
}

void CloudSave::SetDbgMsg(const std::string& Msg) {
    // Calling an empty std::function would throw, so a front without a debug label skips the text.
    if (debugText_) debugText_(Msg);
}

}  // namespace qv

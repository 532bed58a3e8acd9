#pragma once
// The saved-games service of the player's build: the slot "NAME" is the file NAME.slot in a
// folder that a sync tool (Syncthing, Nextcloud, Dropbox and the like) carries between the
// player's devices. The copies such tools leave beside a file when two devices wrote it are the
// conflicts; after the choice they are kept in "resolved/", never deleted. A commit writes the
// slot atomically and NAME.meta.json (description, UTC time) beside it.
//
// File work runs on a worker thread, since a synced folder may sit on a slow disk; every answer
// is posted to the main-thread queue.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/DateTime.h"
#include "services/MainThreadQueue.h"
#include "services/SavedGames.h"

namespace qv {

class FolderSlot final : public SavedGamesService {
  public:
    static constexpr std::string_view SlotExtension = ".slot";
    static constexpr std::string_view MetaSuffix = ".meta.json";
    static constexpr std::string_view ResolvedFolder = "resolved";

    /// The queue must outlive the slot; `utcNow` stamps the metadata.
    FolderSlot(std::filesystem::path folder, MainThreadQueue& queue,
               std::function<DateTime()> utcNow);
    /// Finishes the file work already asked for, then stops the worker.
    ~FolderSlot() override;
    FolderSlot(const FolderSlot&) = delete;
    FolderSlot& operator=(const FolderSlot&) = delete;

    void Activate() override {}
    /// Signed in once the folder has been found writable.
    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(SignInDone done) override;
    void Open(std::string Name, ConflictHandler resolve, OpenDone done) override;
    void Read(const SlotMeta& Slot, ReadDone done) override;
    void Commit(const SlotMeta& Slot, std::vector<std::uint8_t> Bytes, std::string Description,
                CommitDone done) override;
    void Delete(const SlotMeta& Slot) override;

    const std::filesystem::path& Folder() const { return folder_; }
    /// Whether `FileName` is a sync tool's conflict copy of the slot `Slot`:
    /// "Slot.sync-conflict-20261224-101500-ABCDEFG.slot", "Slot (conflicted copy 2026-12-24
    /// 101500).slot" or "Slot (Name's conflicted copy 2026-12-24).slot".
    static bool IsConflictCopy(std::string_view FileName, std::string_view Slot);
    /// The conflict copies of `Slot` in `folder`, oldest first (by modification time, then name).
    static std::vector<std::filesystem::path> ConflictCopies(const std::filesystem::path& folder,
                                                             std::string_view Slot);

  private:
    /// Runs `job` on the worker; the job posts exactly one answer to the queue.
    void OnWorker(std::function<void()> job);
    void WorkerLoop();
    /// Worker: settles the conflicts one by one through the main thread, then answers `done`.
    void OpenStep(std::string Name, ConflictHandler resolve, OpenDone done);
    /// Worker: the choice made, the copy leaves the folder for "resolved/".
    SavedGameStatus ApplyChoice(const std::string& Name, ConflictChoice choice,
                                const std::filesystem::path& copy);
    std::filesystem::path SlotPath(std::string_view Name) const;

    std::filesystem::path folder_;
    MainThreadQueue& queue_;
    std::function<DateTime()> utcNow_;
    bool signedIn_ = false;  // main thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace qv

#pragma once
// The saved-games service as the cloud save client sees it: sign in, open a slot by name with
// conflict resolution, read, commit with a description, delete. Every answer arrives on the main
// thread. The player's build keeps the slot in a synced folder (FolderSlot); tests script it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class SavedGameStatus { Success, NotSignedIn, NotFound, IoError, ConflictUnresolved };

constexpr std::string_view ToString(SavedGameStatus s) {
    switch (s) {
        case SavedGameStatus::Success:
            return "Success";
        case SavedGameStatus::NotSignedIn:
            return "NotSignedIn";
        case SavedGameStatus::NotFound:
            return "NotFound";
        case SavedGameStatus::IoError:
            return "IoError";
        case SavedGameStatus::ConflictUnresolved:
            break;
    }
    return "ConflictUnresolved";
}

/// An opened slot: its name and what the service needs to read or write it again.
struct SlotMeta {
    std::string Name;
    std::string Description;
};

/// One of two copies of a slot that disagree, with its bytes (empty: no data).
struct SlotCopy {
    std::string Label;  ///< where the copy came from, for the log
    std::vector<std::uint8_t> Data;
};

/// Which copy wins a conflict.
enum class ConflictChoice { Base, Unmerged };

class SavedGamesService {
  public:
    using SignInDone = std::function<void(bool Success, std::string Message)>;
    /// Called on the main thread with the base copy and the unmerged copy; no choice leaves the
    /// slot unopened (the open never answers).
    using ConflictHandler = std::function<std::optional<ConflictChoice>(const SlotCopy& Base,
                                                                        const SlotCopy& Unmerged)>;
    using OpenDone = std::function<void(SavedGameStatus, SlotMeta)>;
    using ReadDone = std::function<void(SavedGameStatus, std::vector<std::uint8_t>)>;
    using CommitDone = std::function<void(SavedGameStatus, SlotMeta)>;

    virtual ~SavedGamesService() = default;
    /// Configures the client with saved games on; no sign-in yet.
    virtual void Activate() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(SignInDone done) = 0;
    /// Opens the slot `Name`; each conflict found on the way goes to `resolve` first.
    virtual void Open(std::string Name, ConflictHandler resolve, OpenDone done) = 0;
    /// The slot's bytes; a new slot has none.
    virtual void Read(const SlotMeta& Slot, ReadDone done) = 0;
    virtual void Commit(const SlotMeta& Slot, std::vector<std::uint8_t> Bytes,
                        std::string Description, CommitDone done) = 0;
    virtual void Delete(const SlotMeta& Slot) = 0;
};

}  // namespace qv

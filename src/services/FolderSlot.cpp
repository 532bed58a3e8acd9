/*
 * Keeps saved games as files in a synced folder, with the disk work done away from the main
 * thread. Each public request becomes a closure in jobs_; one worker runs them in the order asked,
 * so a Read queued after a Commit sees that Commit's bytes. Results go back through queue_, where
 * the callbacks run on the main thread. Open alternates between the two threads: the worker finds
 * a conflict, the main thread chooses, the worker applies the choice and looks again. mutex_
 * guards jobs_ and stopping_, while signedIn_ is touched only in main-thread code.
 */
#include "services/FolderSlot.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <system_error>

#include "engine/Storage.h"
#include "services/UtcText.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

/// The whole file; none when it is not there. Throws StorageError when it cannot be read.
std::vector<std::uint8_t> ReadIfThere(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    return Storage(file.parent_path()).Read(file.filename().string());
}

/// Writes atomically and takes the temporary file away, so the sync tool never carries it.
void WriteWhole(const fs::path& file, std::span<const std::uint8_t> bytes) {
    Storage folder(file.parent_path());
    const std::string name = file.filename().string();
    folder.WriteAtomic(name, bytes);
    std::error_code ec;
    // The record is already in place here, so a failure to remove the temporary is ignored through
    // ec.
    fs::remove(folder.PathOf(name + std::string(Storage::TempSuffix)), ec);
}

}  // namespace

FolderSlot::FolderSlot(fs::path folder, MainThreadQueue& queue, std::function<DateTime()> utcNow)
    : folder_(std::move(folder)), queue_(queue), utcNow_(std::move(utcNow)) {}

FolderSlot::~FolderSlot() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Not joinable when no job was ever queued, as the first job starts the thread.
    if (worker_.joinable()) worker_.join();
}

void FolderSlot::OnWorker(std::function<void()> job) {
    // Counts the answer this job will post. Expect belongs to the main thread, so OnWorker must be
    // called there too, never from inside a job.
    queue_.Expect();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
}

void FolderSlot::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested again at each wake-up, which covers spurious ones. With
            // stopping_ set and two jobs left, both still run before the loop returns.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and everything asked for is done
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so OnWorker does not hold up the main thread while a slow file
        // operation lasts. An exception escaping a job would end the program, so a job has to turn
        // its failures into a status.
        job();
    }
}

fs::path FolderSlot::SlotPath(std::string_view Name) const {
    return folder_ / (std::string(Name) + std::string(SlotExtension));
}

bool FolderSlot::IsConflictCopy(std::string_view FileName, std::string_view Slot) {
    // What lies between the slot name and the extension decides. For the slot "save",
    // "save.sync-conflict-20261224-101500-ABCDEFG.slot" has 47 characters, less 4 and 5, which
    // leaves a middle of 38. The slot's own file "save.slot" leaves an empty middle and matches
    // neither pattern.
    if (!FileName.starts_with(Slot) || !FileName.ends_with(SlotExtension)) return false;
    const std::string middle(
        FileName.substr(Slot.size(), FileName.size() - Slot.size() - SlotExtension.size()));
    // The whole middle has to match, so the slot "save" does not claim a copy of "save2", whose
    // middle would begin with "2". Static, so each pattern is compiled once.
    static const std::regex syncthing(R"(\.sync-conflict-\d{8}-\d{6}-[A-Za-z0-9]+)");
    static const std::regex conflicted(
        R"( \((.+'s )?conflicted copy \d{4}-\d{2}-\d{2}( \d{6})?\))");
    return std::regex_match(middle, syncthing) || std::regex_match(middle, conflicted);
}

std::vector<fs::path> FolderSlot::ConflictCopies(const fs::path& folder, std::string_view Slot) {
    struct Copy {
        fs::file_time_type time;
        fs::path path;
    };
    std::vector<Copy> copies;
    std::error_code ec;
    // A folder that cannot be listed ends the loop without an exception; the caller gets the
    // copies found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsConflictCopy(it->path().filename().string(), Slot))
            continue;
        // When the time cannot be read, last_write_time gives the smallest time value, so that
        // copy sorts as the oldest.
        copies.push_back({it->last_write_time(ec), it->path()});
    }
    // Directory order is unspecified; the path breaks ties in time so that the result is
    // repeatable. OpenStep relies on the newest being last.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.time != b.time ? a.time < b.time : a.path < b.path;
    });
    std::vector<fs::path> out;
    for (Copy& c : copies) out.push_back(std::move(c.path));
    return out;
}

void FolderSlot::SignIn(SignInDone done) {
    OnWorker([this, done = std::move(done)] {
        std::error_code ec;
        bool ok = fs::is_directory(folder_, ec);
        std::string message = "no folder " + folder_.string();
        if (ok) {
            // Only a write proves the folder takes files.
            const fs::path probe = folder_ / ".quorvel-probe";
            // The stream tests false when the file could not be opened. It is a temporary, so it
            // is closed at the end of this statement, before the probe is removed.
            ok = static_cast<bool>(std::ofstream(probe, std::ios::binary) << "");
            fs::remove(probe, ec);
            message = (ok ? "signed in to " : "cannot write to ") + folder_.string();
        }
        queue_.Post([this, ok, message, done] {
            // Set before done runs, so the callback already sees the new IsSignedIn().
            signedIn_ = ok;
            done(ok, message);
        });
    });
}

void FolderSlot::Open(std::string Name, ConflictHandler resolve, OpenDone done) {
    OnWorker([this, Name = std::move(Name), resolve = std::move(resolve), done = std::move(done)] {
        OpenStep(Name, resolve, done);
    });
}

// Each round takes one copy out of the folder, then looks again. With three copies the handler is
// asked up to three times, each time with the slot as the previous choice left it. Files in
// "resolved/" do not come back, since the search does not enter subfolders.
void FolderSlot::OpenStep(std::string Name, ConflictHandler resolve, OpenDone done) {
    SlotMeta meta{Name, {}};
    const std::vector<fs::path> copies = ConflictCopies(folder_, Name);
    if (copies.empty()) {
        queue_.Post([done, meta] { done(SavedGameStatus::Success, meta); });
        return;
    }
    // The newest copy against the slot; older copies come next, one conflict at a time.
    SlotCopy base{SlotPath(Name).filename().string(), {}};
    SlotCopy unmerged{copies.back().filename().string(), {}};
    try {
        // Empty when only a copy has arrived and the slot itself does not exist; the handler has
        // to cope with that.
        base.Data = ReadIfThere(SlotPath(Name));
        unmerged.Data = ReadIfThere(copies.back());
    } catch (const StorageError&) {
        queue_.Post([done, meta] { done(SavedGameStatus::IoError, meta); });
        return;
    }
    queue_.Post([this, Name, resolve, done, base, unmerged, copy = copies.back()] {
        const std::optional<ConflictChoice> choice = resolve(base, unmerged);
        // No choice ends the opening here: the copy stays in the folder for the next Open to find,
        // and done is not called.
        if (!choice) return;
        OnWorker([this, Name, resolve, done, choice, copy] {
            const SavedGameStatus s = ApplyChoice(Name, *choice, copy);
            // Already on the worker, so the next round is called directly; its one post answers
            // the Expect made by this job's OnWorker.
            if (s == SavedGameStatus::Success) return OpenStep(Name, resolve, done);
            queue_.Post([done, s, Name] { done(s, SlotMeta{Name, {}}); });
        });
    });
}

SavedGameStatus FolderSlot::ApplyChoice(const std::string& Name, ConflictChoice choice,
                                        const fs::path& copy) {
    try {
        const fs::path resolved = folder_ / ResolvedFolder;
        fs::create_directories(resolved);
        fs::path target = resolved / copy.filename();
        // An earlier copy of the same name is never replaced.
        for (int n = 1; fs::exists(target); ++n)
            target = resolved / (copy.filename().string() + "." + std::to_string(n));
        if (choice == ConflictChoice::Unmerged) {
            // The record the copy beats is the one kept aside: it is written there before the
            // slot is replaced, so a stop between the two loses neither.
            const std::vector<std::uint8_t> beaten = ReadIfThere(SlotPath(Name));
            if (!beaten.empty()) WriteWhole(target, beaten);
            WriteWhole(SlotPath(Name), ReadIfThere(copy));
            // Removed only once the slot holds its data; a stop before this line leaves the copy
            // to be offered again.
            fs::remove(copy);
        } else {
            fs::rename(copy, target);
        }
        return SavedGameStatus::Success;
    } catch (const std::exception&) {
        return SavedGameStatus::IoError;
    }
}

void FolderSlot::Read(const SlotMeta& Slot, ReadDone done) {
    // The path is worked out before the job is queued, so the job does not refer to the caller's
    // Slot.
    OnWorker([this, path = SlotPath(Slot.Name), done = std::move(done)] {
        try {
            // A slot that does not exist is no error: it answers Success with no bytes.
            auto bytes = ReadIfThere(path);
            queue_.Post([done, bytes = std::move(bytes)]() mutable {
                done(SavedGameStatus::Success, std::move(bytes));
            });
        } catch (const StorageError&) {
            queue_.Post([done] { done(SavedGameStatus::IoError, {}); });
        }
    });
}

void FolderSlot::Commit(const SlotMeta& Slot, std::vector<std::uint8_t> Bytes,
                        std::string Description, CommitDone done) {
    // Taken at the call, so the stamp tells when the save was asked for, however long the job
    // waits.
    const std::string when = FormatUtc(utcNow_());
    OnWorker([this, Slot, Bytes = std::move(Bytes), Description, when, done = std::move(done)] {
        SavedGameStatus s = SavedGameStatus::Success;
        SlotMeta meta{Slot.Name, Description};
        try {
            // The slot goes before its metadata. If only the second write fails, the answer is
            // IoError although the slot already holds the new bytes.
            WriteWhole(SlotPath(Slot.Name), Bytes);
            const std::string text =
                nlohmann::ordered_json{{"description", Description}, {"savedAtUtc", when}}.dump(2) +
                "\n";
            WriteWhole(folder_ / (Slot.Name + std::string(MetaSuffix)),
                       {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        } catch (const StorageError&) {
            s = SavedGameStatus::IoError;
        }
        queue_.Post([done, s, meta] { done(s, meta); });
    });
}

void FolderSlot::Delete(const SlotMeta& Slot) {
    OnWorker([this, Slot] {
        std::error_code ec;
        fs::remove(SlotPath(Slot.Name), ec);
        fs::remove(folder_ / (Slot.Name + std::string(MetaSuffix)), ec);
        queue_.Post([] {});  // nothing to say, but the queue may stop waiting
    });
}

}  // namespace qv

#pragma once
// The player's preferences (music, sound, cloud sync) and their file "gameprefs.dat".

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Storage.h"
#include "services/Analytics.h"
#include "state/GameStateData.h"

namespace qv {

class GamePrefs {
  public:
    static constexpr std::string_view FileName = "gameprefs";

    /// `analytics` receives the file errors and must outlive the controller.
    GamePrefs(std::filesystem::path folder, Analytics& analytics)
        : storage_(std::move(folder)), analytics_(analytics) {}

    /// First-start values; then the file is read if it exists, else written.
    void Initialize();

    bool MusicON() const { return data_.MusicON; }
    bool SoundON() const { return data_.SoundON; }
    bool SyncON() const { return data_.SyncON; }
    /// Each setter saves, even when the value does not change.
    void MusicON(bool on);
    void SoundON(bool on);
    void SyncON(bool on);

    const GamePrefsData& Data() const { return data_; }

    /// Writes the record; an error goes to crash reporting as "GamePrefs.SaveState".
    void SaveState();
    /// Reads the file into the record when it exists; an error goes to crash reporting as
    /// "GamePrefs.LoadState" and the record stays as it was.
    void LoadState();
    /// folder + "/" + FileName + ".dat"
    std::string GetFilePath(std::string_view FileName) const;

  private:
    Storage storage_;
    Analytics& analytics_;
    GamePrefsData data_;
};

}  // namespace qv

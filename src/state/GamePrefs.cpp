/*
 * Keeps the preferences in memory and writes the whole record to its file after each change. File
 * errors are caught and logged here, so after a failed save the new value still holds for the
 * running game.
 */
#include "state/GamePrefs.h"

#include "engine/nrbf/ByteBuffer.h"
#include "state/SaveCodec.h"

namespace qv {
void GamePrefs::Initialize() {
    // Defaults go in first: LoadState assigns only after decoding succeeds, so a file that does
    // not decode leaves them standing.
    data_ = GamePrefsData{};
    if (storage_.Exists(SaveFileName(FileName)))
        LoadState();
    else
        SaveState();
}

void GamePrefs::MusicON(bool on) {
    data_.MusicON = on;
    SaveState();
}

void GamePrefs::SoundON(bool on) {
    data_.SoundON = on;
    SaveState();
}

void GamePrefs::SyncON(bool on) {
    data_.SyncON = on;
    SaveState();
}

void GamePrefs::SaveState() {
    try {
        nrbf::ByteBuffer bytes;
        EncodePrefs(data_, bytes);
        storage_.WriteAtomic(SaveFileName(FileName), bytes.Bytes());
    } catch (const std::exception& e) {
        analytics_.LogException("GamePrefs.SaveState", e.what());
    }
}

void GamePrefs::LoadState() {
    if (!storage_.Exists(SaveFileName(FileName))) return;
    try {
        data_ = DecodePrefs(storage_.Read(SaveFileName(FileName)));
    } catch (const std::exception& e) {
        analytics_.LogException("GamePrefs.LoadState", e.what());
    }
}

std::string GamePrefs::GetFilePath(std::string_view FileName) const {
    return storage_.PathOf(SaveFileName(FileName));
}

}  // namespace qv

#include "state/GameStateFile.h"

#include <cerrno>

#include "state/SaveCodec.h"

namespace qv {

std::string GameStateFile::GetFilePath(std::string_view FileName) const {
    return storage_.PathOf(SaveFileName(FileName));
}

bool GameStateFile::Exists() const {
    return storage_.Exists(SaveFileName(FileName));
}

void GameStateFile::Save(const GameStateData& Data) {
    EncodeGameState(Data, buffer_);
    storage_.WriteAtomic(SaveFileName(FileName), buffer_.Bytes());
}

GameStateData GameStateFile::Load() {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = storage_.Read(SaveFileName(FileName), MaxBytes);
    } catch (const StorageError& e) {
        if (e.Code() == EFBIG) throw SaveReadError(e.what());  // read as far as needed to judge
        throw SaveAccessError(e.what());
    }
    return DecodeGameState(bytes);
}

GameStateData GameStateFile::LoadPrevious() {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = storage_.ReadPrevious(SaveFileName(FileName), MaxBytes);
    } catch (const StorageError& e) {
        throw SaveReadError(e.what());
    }
    return DecodeGameState(bytes);
}

void GameStateFile::KeepUnreadable() {
    if (Exists()) storage_.MoveAside(SaveFileName(FileName), UnreadableSuffix);
}

}  // namespace qv

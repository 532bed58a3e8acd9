/*
 * Keeps the game state on disk: a save encodes into a reused buffer before storage replaces the
 * file, and a load reads into another before decoding, with storage errors sorted into damage and
 * lack of access.
 */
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
    try {
        storage_.Read(SaveFileName(FileName), MaxBytes, readBuffer_);
    } catch (const StorageError& e) {
        // An over-long file counts as damage, while other errors leave open that its bytes are
        // sound.
        if (e.Code() == EFBIG) throw SaveReadError(e.what());  // read as far as needed to judge
        throw SaveAccessError(e.what());
    }
    return DecodeGameState(readBuffer_);
}

GameStateData GameStateFile::LoadPrevious() {
    try {
        storage_.ReadPrevious(SaveFileName(FileName), MaxBytes, readBuffer_);
    } catch (const StorageError& e) {
        throw SaveReadError(e.what());
    }
    return DecodeGameState(readBuffer_);
}

void GameStateFile::KeepUnreadable() {
    if (Exists()) storage_.MoveAside(SaveFileName(FileName), UnreadableSuffix);
}

}  // namespace qv

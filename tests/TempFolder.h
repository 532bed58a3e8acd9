#pragma once
// A fresh folder for one test's files, removed afterwards, and whole-file reads and writes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/DataFolders.h"

namespace qv::test {

using ByteVector = std::vector<std::uint8_t>;

/// A test's own folder: the game's scratch folder, by its path.
struct TempFolder {
    ScratchFolder folder;
    std::filesystem::path path = folder.Path();
};

inline ByteVector FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void PutFile(const std::filesystem::path& p, const ByteVector& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qv::test

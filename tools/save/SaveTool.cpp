// quorvel-save decode FILE       prints the save record in FILE as JSON
// quorvel-save encode JSON OUT   writes the record described by JSON to OUT, replacing it whole
//                                or not at all (a link is followed, as the game follows it)
// Bad input and usage errors exit with 2 and say why on stderr; a failed write exits with 1.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Storage.h"
#include "state/SaveCodec.h"
#include "state/SaveJson.h"

namespace {

constexpr int BadInput = 2;

int Usage() {
    std::cerr << "usage: quorvel-save decode FILE\n"
                 "       quorvel-save encode JSON OUT\n";
    return BadInput;
}

/// The whole of a regular file; a folder, a FIFO or a device is refused at once instead of being
/// read for ever.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p(path);
    try {
        bytes = qv::Storage(p.parent_path().empty() ? "." : p.parent_path())
                    .Read(p.filename().string());
        return true;
    } catch (const qv::StorageError& e) {
        std::cerr << "quorvel-save: " << e.what() << "\n";
        return false;
    }
}

int Decode(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) return BadInput;
    try {
        qv::SaveRecord record = qv::DecodeSave(bytes);
        std::cout << qv::SaveToJson(record).dump(2) << "\n";
        return 0;
    } catch (const qv::SaveReadError& e) {
        std::cerr << "quorvel-save: " << path << " is not a save file: " << e.what() << "\n";
        return BadInput;
    }
}

int Encode(const std::string& jsonPath, const std::string& outPath) {
    std::vector<std::uint8_t> text;
    if (!ReadFile(jsonPath, text)) return BadInput;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = qv::EncodeSave(qv::SaveFromJson(nlohmann::ordered_json::parse(text)));
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "quorvel-save: " << jsonPath << " is not JSON: " << e.what() << "\n";
        return BadInput;
    } catch (const qv::SaveJsonError& e) {
        std::cerr << "quorvel-save: " << jsonPath << " is not a save record: " << e.what() << "\n";
        return BadInput;
    }
    // The same atomic replace as the game's: a failed write leaves the old save as it was.
    const std::filesystem::path out(outPath);
    try {
        qv::Storage(out.parent_path().empty() ? "." : out.parent_path())
            .WriteAtomic(out.filename().string(), bytes);
    } catch (const qv::StorageError& e) {
        std::cerr << "quorvel-save: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "decode") return Decode(args[1]);
    if (args.size() == 3 && args[0] == "encode") return Encode(args[1], args[2]);
    return Usage();
}

// quorvel-save decode FILE       prints the save record in FILE as JSON
// quorvel-save encode JSON OUT   writes the record described by JSON to OUT
// Bad input and usage errors exit with 2 and say why on stderr.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "state/SaveCodec.h"
#include "state/SaveJson.h"

namespace {

constexpr int BadInput = 2;

int Usage() {
    std::cerr << "usage: quorvel-save decode FILE\n"
                 "       quorvel-save encode JSON OUT\n";
    return BadInput;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

int Decode(const std::string& path) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        std::cerr << "quorvel-save: cannot read " << path << "\n";
        return BadInput;
    }
    try {
        qv::SaveRecord record =
            qv::DecodeSave({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        std::cout << qv::SaveToJson(record).dump(2) << "\n";
        return 0;
    } catch (const qv::SaveReadError& e) {
        std::cerr << "quorvel-save: " << path << " is not a save file: " << e.what() << "\n";
        return BadInput;
    }
}

int Encode(const std::string& jsonPath, const std::string& outPath) {
    std::string text;
    if (!ReadFile(jsonPath, text)) {
        std::cerr << "quorvel-save: cannot read " << jsonPath << "\n";
        return BadInput;
    }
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
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "quorvel-save: cannot write " << outPath << "\n";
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

// Replays every file of a corpus folder through the fuzz entry, so the ordinary (and the
// sanitized) test run checks the inputs the fuzzer kept. Usage: nrbf_corpus_runner FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzNrbf.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_corpus_runner FOLDER\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "nrbf_corpus_runner: %s holds no inputs\n", argv[1]);
        return 1;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        qv::FuzzNrbfInput(bytes.data(), bytes.size());
    }
    std::printf("nrbf_corpus_runner: %zu inputs replayed\n", files.size());
    return 0;
}

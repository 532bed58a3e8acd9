// quorvel-stats DIR [--json]: per level starts, wins, fails and win rate, the tool uses, the
// advert counters and the caught errors, from the analytics files of a data folder.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "StatsReport.h"

int main(int argc, char** argv) {
    std::string dir;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            json = true;
        } else if (dir.empty() && !a.starts_with("--")) {
            dir = a;
        } else {
            dir.clear();
            break;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: quorvel-stats DIR [--json]\n");
        return 2;
    }
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "quorvel-stats: %s is not a folder\n", dir.c_str());
        return 1;
    }
    const qv::stats::Report report = qv::stats::ReadReport(dir);
    if (json)
        std::cout << qv::stats::FormatJson(report).dump(2) << "\n";
    else
        std::cout << qv::stats::FormatText(report);
    return 0;
}

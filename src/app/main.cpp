// quorvel: the game in a window, or with --headless driven by a script.

#include <cstdio>
#include <string>
#include <vector>

#include "app/DesktopApp.h"
#include "app/HeadlessApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    try {
        const qv::Options options =
            qv::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        return options.headless ? qv::RunHeadless(options) : qv::RunDesktop(options);
    } catch (const qv::UsageError& e) {
        std::fprintf(stderr, "quorvel: %s\n%s", e.what(), qv::UsageText);
        return 2;
    }
}

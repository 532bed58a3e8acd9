// The committed seed regenerates the committed content: the first thirteen packs (levels 1 to
// 150, a second or so; the rest take half a minute), their certificates and the tutorial
// script, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "Certificate.h"
#include "Config.h"
#include "LevelSet.h"
#include "TutorialScript.h"
#include "levels/LevelHelper.h"

namespace qv::levelgen {
namespace {

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelsRegenerateTest, CommittedSeedGivesTheCommittedPacks) {
    const GeneratorConfig config = LoadConfig(LEVELGEN_CONFIG);
    constexpr int Packs = 13;  // every scripted level is in them
    const int last = LevelHelper::GetPackStart(Packs + 1) - 1;
    const std::vector<GeneratedLevel> levels = GenerateLevels(
        1, last, config, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
    for (int pack = 1; pack <= Packs; ++pack)
        EXPECT_EQ(PackText(levels, pack), ReadAsset(LevelHelper::PackPath(pack)))
            << "pack " << pack;

    const std::vector<Certificate> committed = ReadCertificates(ReadAsset("Levels/solutions.json"));
    ASSERT_GE(committed.size(), levels.size());
    for (const GeneratedLevel& g : levels) {
        const Certificate& c = committed[static_cast<std::size_t>(g.Plan.Level - 1)];
        EXPECT_EQ(c.Level, g.Plan.Level);
        EXPECT_EQ(c.Merges, g.Solution.Merges) << "level " << c.Level;
        EXPECT_EQ(c.Moves, g.Solution.Moves) << "level " << c.Level;
    }
    EXPECT_EQ(WriteTutorialScript(levels), ReadAsset("Helpers/helpers"));
}

}  // namespace
}  // namespace qv::levelgen

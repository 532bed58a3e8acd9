// Every shipped level read as the game reads it, and its certificate replayed through the
// game's own merge and lane rules: each move legal, the level complete at the end, and never
// more merges than the level allows.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Resources.h"
#include "levels/LevelHelper.h"
#include "rules/Move.h"

namespace qv {
namespace {

using LH = LevelHelper;

nlohmann::json Certificates() {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The 500 levels as GetLevel hands them out, read once for the suite.
const std::vector<JSLvlData>& Levels() {
    static const std::vector<JSLvlData> levels = [] {
        const DirectoryResources resources(QV_ASSET_DIR);
        const LevelHelper helper(resources);
        std::vector<JSLvlData> out;
        for (int level = 1; level <= helper.MaxLvl(); ++level)
            out.push_back(helper.GetLevel(level));
        return out;
    }();
    return levels;
}

TEST(LevelsCertificateTest, EveryLevelIsWonWithinItsAllowance) {
    const nlohmann::json certificates = Certificates();
    ASSERT_EQ(certificates.at("levels").size(), 500u);
    int expectedLevel = 1;
    for (const nlohmann::json& cert : certificates.at("levels")) {
        const int level = cert.at("level").get<int>();
        ASSERT_EQ(level, expectedLevel++);
        JSLvlData board = Levels().at(static_cast<std::size_t>(level - 1));
        EXPECT_EQ(board.Header(LH::IdxLDLvlNo), level % 256);
        int mergesLeft = board.Header(LH::IdxLDLvlMerges);
        int merges = 0;
        for (const nlohmann::json& entry : cert.at("moves")) {
            const Move move = ReadMove(entry);
            if (move.Kind == MoveKind::Tap) {
                // The game takes no tap once the allowance is spent.
                ASSERT_GT(mergesLeft, 0) << "level " << level;
                --mergesLeft;
                ++merges;
            }
            ASSERT_TRUE(ApplyMove(board, move)) << "level " << level << ": " << MoveText(move);
        }
        EXPECT_TRUE(IsBoardWon(board)) << "level " << level;
        EXPECT_EQ(merges, cert.at("merges").get<int>()) << "level " << level;
    }
}

TEST(LevelsCertificateTest, BoardsKeepTheRecordInvariants) {
    ASSERT_EQ(Levels().size(), 500u);
    for (int level = 1; level <= 500; ++level) {
        const JSLvlData& board = Levels()[static_cast<std::size_t>(level - 1)];
        const int rows = board.Header(LH::IdxLDLvlRows), cols = board.Header(LH::IdxLDLvlCols);
        // Wider or taller grids would shrink a tile below a fingertip on a phone.
        EXPECT_LE(cols, 7) << "level " << level;
        EXPECT_LE(rows, 11) << "level " << level;
        ASSERT_EQ(board.LvlDtl.size(), static_cast<std::size_t>(rows * cols)) << "level " << level;
        int parity = -1;
        for (int i = 0; i < rows * cols; ++i) {
            const JSHexData& hex = board.LvlDtl[static_cast<std::size_t>(i)];
            ASSERT_EQ(hex.Outer(LH::IdxHORow), i / cols + 1) << "level " << level;
            ASSERT_EQ(hex.Outer(LH::IdxHOCol), i % cols + 1) << "level " << level;
            if (!IsBoardCell(hex)) continue;
            // One parity only: cells one row apart in a column would overlap on screen.
            const int p = (i / cols + i % cols) % 2;
            if (parity < 0) parity = p;
            ASSERT_EQ(p, parity) << "level " << level << " cell " << i;
            const std::uint8_t mask = hex.Inner(LH::IdxHISliceMask);
            std::uint8_t clrs = 0;
            for (int place = 1; place <= 6; ++place) {
                const std::uint8_t clr =
                    hex.Inner(LH::IdxHISlice1Clr + static_cast<std::size_t>(place - 1));
                EXPECT_EQ(clr == 0, (mask & (1 << (place - 1))) == 0)
                    << "level " << level << " cell " << i;
                EXPECT_TRUE(clr == 0 ||
                            (std::has_single_bit(static_cast<unsigned>(clr)) && clr <= 8))
                    << "level " << level << " cell " << i;
                clrs |= clr;
            }
            EXPECT_EQ(hex.Inner(LH::IdxHISliceClrs), clrs) << "level " << level << " cell " << i;
            EXPECT_LT(mask, 63) << "a full tile could never be merged away";
            EXPECT_EQ(hex.Inner(LH::IdxHIProperties) & ~(LH::BitHIPropMovable | LH::BitHIPropCover),
                      0);
        }
    }
}

// A footprint is a grid and which of its cells are on the board. Players meet a new one often:
// none serves more than one level in twenty, and no level has the footprint of the one before.
TEST(LevelsCertificateTest, BoardShapesVaryFromLevelToLevel) {
    ASSERT_EQ(Levels().size(), 500u);
    std::map<std::string, std::vector<int>> uses;
    std::string previous;
    for (int level = 1; level <= 500; ++level) {
        const JSLvlData& board = Levels()[static_cast<std::size_t>(level - 1)];
        std::string footprint = std::to_string(board.Header(LH::IdxLDLvlRows)) + "x" +
                                std::to_string(board.Header(LH::IdxLDLvlCols)) + ":";
        for (const JSHexData& hex : board.LvlDtl) footprint += IsBoardCell(hex) ? '1' : '0';
        EXPECT_NE(footprint, previous) << "levels " << level - 1 << " and " << level;
        uses[footprint].push_back(level);
        previous = footprint;
    }
    for (const auto& [footprint, levels] : uses)
        EXPECT_LE(levels.size(), 25u) << footprint << " from level " << levels.front();
}

}  // namespace
}  // namespace qv

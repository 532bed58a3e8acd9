// The tutorial script read the way the game reads it, checked against the levels and their
// certificates: every hint names a cell that holds a slice when its step starts, and the hands
// and arrows walk through the certificate's moves in order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Resources.h"
#include "levels/LevelHelper.h"
#include "rules/Move.h"

namespace qv {
namespace {

using LH = LevelHelper;

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes delimit the script's strings; a double quote inside a caption is an apostrophe.
nlohmann::json ReadScript() {
    std::string text = ReadAsset("Helpers/helpers");
    std::string swapped;
    for (const char ch : text) swapped += ch == '"' ? '\x01' : ch == '\'' ? '"' : ch;
    for (char& ch : swapped)
        if (ch == '\x01') ch = '\'';
    return nlohmann::json::parse(swapped);
}

struct Cell {
    int row, col;  // from 0
};

Cell Start(const nlohmann::json& hint) {
    return {hint.at("RowS").get<int>() - 1, hint.at("ColS").get<int>() - 1};
}

bool HoldsSlice(const JSLvlData& board, Cell c) {
    const int cols = board.Header(LH::IdxLDLvlCols);
    if (c.row < 0 || c.col < 0 || c.row >= board.Header(LH::IdxLDLvlRows) || c.col >= cols)
        return false;
    const JSHexData& hex = board.LvlDtl[static_cast<std::size_t>(c.row * cols + c.col)];
    return HasSlices(hex);
}

TEST(LevelsTutorialTest, ScriptFollowsTheCertificatesOnBoardsThatHoldItsCells) {
    const DirectoryResources resources(QV_ASSET_DIR);
    const LevelHelper helper(resources);
    const nlohmann::json certificates =
        nlohmann::json::parse(ReadAsset("Levels/solutions.json")).at("levels");
    const std::set<std::string> kinds{"HAND", "ARROW", "ARROWSTATICMASK", "ARROWSTATICNOMASK",
                                      "BULB", "INFO"};
    std::set<int> seen;
    int apostrophes = 0;
    const nlohmann::json script = ReadScript();
    for (const nlohmann::json& entry : script.at("Helpers")) {
        const int level = entry.at("LvlNo").get<int>();
        ASSERT_TRUE(seen.insert(level).second) << "two entries for level " << level;
        std::map<int, std::vector<nlohmann::json>> steps;
        for (const nlohmann::json& hint : entry.at("HelpData")) {
            ASSERT_TRUE(kinds.count(hint.at("Type").get<std::string>())) << "level " << level;
            steps[hint.at("SeqNo").get<int>()].push_back(hint);
            apostrophes += static_cast<int>(hint.at("HText").get<std::string>().find('\'') !=
                                            std::string::npos);
        }
        ASSERT_EQ(steps.rbegin()->first - steps.begin()->first + 1, static_cast<int>(steps.size()))
            << "level " << level << ": step numbers must be consecutive";

        JSLvlData board = helper.GetLevel(level);
        const int cols = board.Header(LH::IdxLDLvlCols);
        const nlohmann::json& moves =
            certificates.at(static_cast<std::size_t>(level - 1)).at("moves");
        std::size_t next = 0;
        bool afterArrow = false;
        for (const auto& [seq, hints] : steps) {
            for (const nlohmann::json& hint : hints)
                EXPECT_TRUE(HoldsSlice(board, Start(hint))) << "level " << level << " step " << seq;
            // The step's move, if it shows one: a hand taps, an arrow slides, and the tap right
            // after a slide is shown by a static arrow that does not shade the board.
            const std::string kind = hints.front().at("Type").get<std::string>();
            const bool tap = kind == "HAND" || (kind == "ARROWSTATICNOMASK" && afterArrow);
            afterArrow = kind == "ARROW";
            if (!tap && !afterArrow) continue;
            ASSERT_LT(next, moves.size()) << "level " << level << ": more hints than moves";
            const Move move = ReadMove(moves.at(next++));
            const Cell cell = Start(hints.front());
            ASSERT_EQ(move.Kind, tap ? MoveKind::Tap : MoveKind::Slide)
                << "level " << level << " step " << seq;
            ASSERT_EQ(move.Row, cell.row) << "level " << level << " step " << seq;
            ASSERT_EQ(move.Col, cell.col) << "level " << level << " step " << seq;
            if (!tap) {
                const int lands = SlideLanding(board, move);
                EXPECT_EQ(hints.front().at("RowE").get<int>() - 1, lands / cols)
                    << "level " << level;
                EXPECT_EQ(hints.front().at("ColE").get<int>() - 1, lands % cols)
                    << "level " << level;
            }
            ASSERT_TRUE(ApplyMove(board, move)) << "level " << level << " step " << seq;
        }
    }
    for (const int level : {1, 2, 3, 6, 7, 8, 26, 36, 46})
        EXPECT_TRUE(seen.count(level)) << "level " << level << " teaches something new";
    EXPECT_GT(apostrophes, 0) << "captions write the apostrophe as a double quote";
}

}  // namespace
}  // namespace qv

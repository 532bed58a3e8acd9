/*
 * Checks the board as the headless backend really paints it, then the same board reached through
 * command-line options. The parameterised suite shows two levels through BoardViewer, draws a
 * frame, and compares one pixel inside each wedge of the plain cells with a colour that Over works
 * out separately, within the tolerance of Distance or Between. The runner test writes a script
 * into a temporary folder, runs it, and compares the dumped state with the level data read
 * straight from the assets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/BoardViewer.h"
#include "app/HeadlessApp.h"
#include "app/HeadlessSession.h"
#include "app/Options.h"
#include "engine/Resources.h"
#include "engine/core/Color.h"
#include "levels/LevelHelper.h"
#include "scene/BoardArt.h"
#include "scene/ThemeZero.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using LH = LevelHelper;

// A colour laid over another, as 0xRRGGBB.
std::uint32_t Over(Color c, Color under) {
    // The alpha of `c` is the weight: 0 leaves `under`, 1 gives `c`. The alpha of the result is
    // dropped so that it can be compared with a surface pixel.
    const Color m = Lerp(under, c, c.a);
    return static_cast<std::uint32_t>(ToByte(m.r)) << 16 |
           static_cast<std::uint32_t>(ToByte(m.g)) << 8 | ToByte(m.b);
}

// The largest difference of one channel between two pixels.
int Distance(std::uint32_t a, std::uint32_t b) {
    // The maximum over the channels, not their sum: 0x102030 against 0x112530 differs by 1, 5 and
    // 0, which gives 5.
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

// Each channel of a pixel within one step of the range two pixels span.
bool Between(std::uint32_t got, std::uint32_t a, std::uint32_t b) {
    // The two ends may come in either order, as min and max sort them for each channel. With ends
    // 10 and 20, values from 9 to 21 pass, which leaves room for rounding.
    for (int shift : {0, 8, 16}) {
        const int g = static_cast<int>((got >> shift) & 0xFF);
        const int x = static_cast<int>((a >> shift) & 0xFF),
                  y = static_cast<int>((b >> shift) & 0xFF);
        if (g < std::min(x, y) - 1 || g > std::max(x, y) + 1) return false;
    }
    return true;
}

// A real level drawn by the headless backend, at a phone's and at a tablet's screen size.
class BoardSceneTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BoardSceneTest, EveryWedgeOfARealLevelIsDrawnInItsSliceColour) {
    HeadlessOptions o;
    o.width = GetParam().first;
    o.height = GetParam().second;
    HeadlessSession session(o);
    BoardViewer viewer(session.GetEngine(), session.Resources());
    session.GetEngine().Start();
    for (int level : {1, 8}) {
        SCOPED_TRACE(level);
        viewer.ShowLevel(level);
        session.RunFrames(2);
        session.Draw();
        const GameMetrics& m = viewer.Metrics();
        // Well inside a wedge, clear of its edges and of the mark further out.
        const float reach = m.WTileHeight() * 0.15f;
        int checked = 0;
        for (const JSHexData& cell : viewer.State().CurrLevelData().LvlDtl) {
            // Only filled cells are required to have a node, so this test must come before HOGO is
            // used.
            if (cell.Outer(LH::IdxHOFill) != 1) continue;
            ASSERT_NE(cell.HOGO, nullptr);
            const Vec3 c = cell.HOGO->WorldPosition();
            // Bit k stands for place k + 1. A mask of 0b000101 has slices at places 1 and 3 and
            // sockets at the other four, while a mask of 0 is a case of its own: the whole tile
            // shows its base colour.
            const std::uint8_t mask = cell.Inner(LH::IdxHISliceMask);
            const bool plain = (cell.Inner(LH::IdxHIProperties) & LH::BitHIPropCover) == 0 &&
                               (cell.Inner(LH::IdxHIProperties) & LH::BitHIPropMovable) != 0;
            if (!plain) continue;
            for (int k = 0; k < 6; ++k) {
                // Place 1 lies at 90 degrees, straight along +y, and each next place is 60 degrees
                // less: 30, -30, and so on down to -210. This has to match the order of the mask
                // bits and of the colour entries.
                const float a =
                    (90.0f - 60.0f * static_cast<float>(k)) * std::numbers::pi_v<float> / 180.0f;
                const Vec3 p = m.World2Screen(c.x + std::cos(a) * reach, c.y + std::sin(a) * reach);
                const std::uint32_t got =
                    session.Surface().Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
                // The six slice colours lie one after another from IdxHISlice1Clr, so k picks the
                // colour of the same wedge as the angle above.
                const int code = cell.Inner(LH::IdxHISlice1Clr + k);
                const Color themed = ThemeZeroSlices().GetSliceColor(code);
                // The wildcard's card inside its gold rim is its colour made opaque.
                const Color slice = code == 8 ? themed.WithAlpha(1) : themed;
                if (mask != 0 && !((mask >> k) & 1)) {
                    // The socket where no slice lies, shaded from its floor out to its lip.
                    EXPECT_TRUE(Between(got, Over(BoardArt::SocketFloor, {}),
                                        Over(BoardArt::SocketRim, {})))
                        << std::hex << got << std::dec << " cell " << int(cell.HOD[0]) << ","
                        << int(cell.HOD[1]) << " place " << k + 1;
                    ++checked;
                    continue;
                }
                const std::uint32_t want = mask == 0 ? Over(ThemeZero::HexTileBaseClr, {})
                                                     : Over(slice, BoardArt::TileFace);
                EXPECT_LE(Distance(got, want), 1)
                    << std::hex << got << " " << want << std::dec << " cell " << int(cell.HOD[0])
                    << "," << int(cell.HOD[1]) << " slice " << k + 1;
                ++checked;
            }
        }
        // Keeps the test from passing with nothing compared. Each plain cell adds six, so 30 asks
        // for at least five of them in each level.
        EXPECT_GE(checked, 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardSceneTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1536, 2048}));

TEST(BoardSceneRunner, BoardOptionShowsTheLevelInTheHeadlessRunner) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("qv_board_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(fs::path(QV_FIXTURE_DIR) / "scripts" / "board_level.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    // OUT stands for the output folder in the script, so what the run writes lands where the
    // checks below read it.
    for (std::size_t at; (at = script.find("OUT")) != std::string::npos;)
        script.replace(at, 3, dir.string());
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before RunHeadless opens it.
    std::ofstream(dir / "script.txt") << script;

    const Options o = ParseOptions({"--headless", "--size", "540x960", "--board", "497", "--script",
                                    (dir / "script.txt").string()});
    ASSERT_EQ(o.board, 497);
    EXPECT_EQ(RunHeadless(o), 0);
    std::ifstream dumped(dir / "board.json");
    const nlohmann::json dump = nlohmann::json::parse(dumped);
    EXPECT_EQ(dump["state"]["scene"], "board");
    EXPECT_EQ(dump["state"]["level"], 497);
    // Loaded apart from the run, so the expected rows, columns and filled count do not come from
    // the dump under test.
    const JSLvlData shipped = LevelHelper(DirectoryResources(QV_ASSET_DIR)).GetLevel(497);
    int filled = 0;
    for (const JSHexData& hex : shipped.LvlDtl) filled += IsBoardCell(hex);
    EXPECT_EQ(dump["state"]["rows"], shipped.Header(LevelHelper::IdxLDLvlRows));
    EXPECT_EQ(dump["state"]["cols"], shipped.Header(LevelHelper::IdxLDLvlCols));
    EXPECT_EQ(dump["state"]["filled"], filled);
    EXPECT_LT(dump["state"]["rootScale"].get<double>(), 1.0);
    EXPECT_GT(fs::file_size(dir / "board.png"), 1000u);
    // Zero is refused while the options are parsed, with no run needed.
    EXPECT_THROW(ParseOptions({"--board", "0"}), UsageError);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv

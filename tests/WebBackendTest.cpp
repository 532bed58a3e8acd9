// The web backend's portable pieces, built natively: text measured and drawn with stb_truetype
// as the desktop's SDL_ttf lays it out, pictures decoded with stb_image, browser touch
// identifiers turned into the engine's small finger numbers, and the dump in page coordinates.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/PageDump.h"
#include "backend/sdl/TtfFonts.h"
#include "backend/web/FingerSlots.h"
#include "backend/web/StbFonts.h"
#include "backend/web/StbPictures.h"
#include "engine/nrbf/Utf8.h"

namespace qv {
namespace {

StbFonts& Fonts() {
    static StbFonts fonts(TtfFonts::DefaultRegular, TtfFonts::DefaultBold);
    return fonts;
}

// The scene lays labels out with the measures of the font it is given: the web page must come
// out laid out as the desktop does, so stb's measures stay within a pixel or two of SDL_ttf's.
TEST(StbFonts, MeasuresTextAsTheDesktopFontDoes) {
    TtfFonts ttf;
    struct Case {
        const char* text;
        int size;
        bool bold;
    } cases[] = {{"LEVEL 1", 48, true},       {"Merges Left", 36, false},
                 {"500", 60, true},           {"Marvellous!", 96, true},
                 {"Wi", 12, false},           {"two\nlines here", 40, false},
                 {"Ünïcødé – ok", 30, false}, {"", 30, false}};
    for (const Case& c : cases) {
        const Vec2 web = Fonts().Measure(c.text, c.size, c.bold);
        const Vec2 desktop = ttf.Measure(c.text, c.size, c.bold);
        EXPECT_NEAR(web.x, desktop.x, 2 + desktop.x * 0.01f) << c.text << " at " << c.size;
        EXPECT_NEAR(web.y, desktop.y, 2) << c.text << " at " << c.size;
    }
}

/// The characters the web build's fonts keep, from the list the build cuts them with.
std::vector<char32_t> KeptCharacters() {
    std::ifstream in(QV_FONT_CHARACTERS);
    const std::regex entry(R"(^U\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?)");
    std::vector<char32_t> kept;
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, entry)) {
            const auto first = static_cast<char32_t>(std::stoul(m[1], nullptr, 16));
            const auto last =
                static_cast<char32_t>(std::stoul(m[m[2].matched ? 2 : 1], nullptr, 16));
            for (char32_t c = first; c <= last; ++c) kept.push_back(c);
        }
    return kept;
}

// The web build ships the fonts cut down to the game's characters: every pair of them measures
// as with the whole fonts (advances and kerning kept), and a line of them all draws the same.
TEST(StbFonts, TheWebBuildsCutFontsMeasureAndDrawAsTheWholeOnes) {
    const StbFonts cut(QV_WEB_FONT_DIR "/DejaVuSans.ttf", QV_WEB_FONT_DIR "/DejaVuSans-Bold.ttf");
    const std::vector<char32_t> kept = KeptCharacters();
    ASSERT_GT(kept.size(), 190u);
    std::string all;
    for (char32_t c : kept) nrbf::AppendUtf8(c, all);
    for (bool bold : {false, true}) {
        const RgbaImage whole = Fonts().Render(all, 40, bold, HAlign::Left);
        const RgbaImage mine = cut.Render(all, 40, bold, HAlign::Left);
        EXPECT_EQ(mine.width, whole.width);
        EXPECT_TRUE(mine.pixels == whole.pixels) << "bold " << bold;
        int differ = 0;
        for (char32_t a : kept)
            for (char32_t b : kept) {
                std::string pair;
                nrbf::AppendUtf8(a, pair);
                nrbf::AppendUtf8(b, pair);
                const Vec2 want = Fonts().Measure(pair, 200, bold),
                           got = cut.Measure(pair, 200, bold);
                if (want.x != got.x || want.y != got.y)
                    ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(a) << " U+"
                                  << static_cast<std::uint32_t>(b) << std::dec << " bold " << bold
                                  << ": " << got.x << " instead of " << want.x;
                differ += want.x != got.x;
                if (differ > 10) return;
            }
    }
}

/// Columns of the image that hold any ink, first and last; {-1, -1} when none.
std::pair<int, int> InkColumns(const RgbaImage& image, int rowFrom, int rowTo) {
    int first = -1, last = -1;
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] > 64) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// White ink on transparent, the size Measure promised, and the short line of two placed where
// the alignment says.
TEST(StbFonts, RendersWhiteTextTheMeasuredSizeWithLinesAligned) {
    const std::string text = "a much longer first line\nshort";
    const Vec2 size = Fonts().Measure(text, 40, false);
    for (HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        const RgbaImage image = Fonts().Render(text, 40, false, align);
        ASSERT_EQ(image.width, static_cast<int>(size.x));
        ASSERT_EQ(image.height, static_cast<int>(size.y));
        EXPECT_TRUE(
            std::all_of(image.pixels.begin(), image.pixels.end(),
                        [&, i = 0](std::uint8_t v) mutable { return (i++ % 4 == 3) || v == 255; }));
        const auto [from, to] = InkColumns(image, image.height / 2 + 4, image.height);
        ASSERT_GE(from, 0) << "the second line has ink";
        const int left = from, right = image.width - 1 - to;
        const int off = align == HAlign::Left    ? left
                        : align == HAlign::Right ? right
                                                 : std::abs(left - right);
        EXPECT_LT(off, 4) << "alignment " << static_cast<int>(align) << ": " << left << " | "
                          << right;
    }
}

TEST(StbFonts, EmptyTextHasNoPixelsAndBrokenUtf8StillDraws) {
    EXPECT_TRUE(Fonts().Render("", 30, false, HAlign::Center).Empty());
    EXPECT_TRUE(Fonts().Render("\n", 30, false, HAlign::Center).Empty());
    const std::string broken = "ab\xff\xc3";  // a stray byte and a cut sequence
    EXPECT_EQ(DecodeUtf8(broken), (std::vector<char32_t>{U'a', U'b', 0xFFFD, 0xFFFD}));
    EXPECT_FALSE(Fonts().Render(broken, 30, false, HAlign::Center).Empty());
}

TEST(StbFonts, AMissingFontFileIsNamed) {
    try {
        StbFonts fonts("/no/such/font.ttf", TtfFonts::DefaultBold);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos);
    }
}

TEST(StbPictures, DecodesTheThemePicturesAsSdlImageDoes) {
    const std::filesystem::path file = std::filesystem::path(QV_ASSET_DIR) / "Themes/bg0.jpg";
    std::string error;
    const RgbaImage image = LoadPicture(file, error);
    ASSERT_TRUE(error.empty()) << error;
    SDL_Surface* reference = IMG_Load(file.c_str());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(image.width, reference->w);
    EXPECT_EQ(image.height, reference->h);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    SDL_FreeSurface(reference);

    const RgbaImage missing = LoadPicture("/no/such/picture.png", error);
    EXPECT_TRUE(missing.Empty());
    EXPECT_NE(error.find("/no/such/picture.png"), std::string::npos);
}

// Browsers hand out large identifiers and reuse them; the engine wants small numbers, with 0
// kept for the mouse and each number free again once its finger lifts.
TEST(FingerSlots, GivesSmallNumbersFromOneAndReusesFreedOnes) {
    FingerSlots slots;
    EXPECT_EQ(slots.Down(90017), 1);
    EXPECT_EQ(slots.Down(3), 2);
    EXPECT_EQ(slots.Down(90017), 1) << "a finger already down keeps its number";
    EXPECT_EQ(slots.Find(3), 2);
    EXPECT_EQ(slots.Find(77), -1) << "never went down";
    EXPECT_EQ(slots.Release(90017), 1);
    EXPECT_EQ(slots.Release(90017), -1) << "lifted twice";
    EXPECT_EQ(slots.Down(0), 1) << "the freed number comes back; identifier 0 is not the mouse";
    EXPECT_EQ(slots.Down(12), 3);
}

// Taps aim at the dump's positions: pixels with y up become CSS pixels from the page's corner.
TEST(PageDump, PutsEveryPositionInCssPixelsFromThePageCorner) {
    nlohmann::json dump = {
        {"screen", {1170, 2532}},
        {"nodes", {{{"path", "A"}, {"rect", {30, 2400, 300, 60}}}}},
        {"state",
         {{"cells", {{{"row", 0}, {"px", 300}, {"py", 2532}}, {{"row", 1}, {"fill", 0}}}},
          {"axisSteps", {{"1", {0, 240}}, {"2", {210, 120}}}}}}};
    const nlohmann::json page = ToPageCoordinates(dump, {3, 2532, 10, 20});
    EXPECT_EQ(page["screen"], nlohmann::json({390, 844}));
    // The node's top edge is at y = 2460 up from the bottom: 72 px below the top, 24 CSS px.
    EXPECT_EQ(page["nodes"][0]["rect"], nlohmann::json({20, 44, 100, 20}));
    EXPECT_EQ(page["state"]["cells"][0]["px"], 110);
    EXPECT_EQ(page["state"]["cells"][0]["py"], 20) << "the top row of pixels is the canvas top";
    EXPECT_FALSE(page["state"]["cells"][1].contains("px")) << "an undrawn cell stays undrawn";
    EXPECT_EQ(page["state"]["axisSteps"]["1"], nlohmann::json({0, -80})) << "up is negative y";
    EXPECT_EQ(page["state"]["axisSteps"]["2"], nlohmann::json({70, -40}));
    EXPECT_EQ(page["pixelRatio"], 3);
}

}  // namespace
}  // namespace qv

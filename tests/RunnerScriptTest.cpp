/*
 * Runs scripts on a demo scene and checks the files they write, the errors they raise and the exit
 * code of the headless program. Run builds a new session and scene, plays the script to its end,
 * and leaves both in the fixture for the checks that follow. The later tests go around Run,
 * passing arguments through ParseOptions to RunHeadless. Output goes to a folder that the fixture
 * makes and removes again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/DemoScene.h"
#include "app/HeadlessApp.h"
#include "app/HeadlessSession.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparison of images needs. A file that
// cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a script on the demo scene at a small size, writing into its own folder.
class RunnerTest : public ::testing::Test {
  protected:
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folders.
    RunnerTest() : dir(fs::temp_directory_path() / ("qv_runner_" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~RunnerTest() override { fs::remove_all(dir); }

    std::string In(const std::string& name) const { return (dir / name).string(); }

    // The scene needs the session's engine, and it joins the loop before the engine starts, so the
    // script's first frame already finds it there. The fixed default seed makes two runs
    // comparable.
    void Run(const std::string& script, std::uint64_t seed = 5) {
        HeadlessOptions o;
        o.width = 270;
        o.height = 480;
        o.seed = seed;
        session = std::make_unique<HeadlessSession>(o);
        demo = std::make_unique<DemoScene>(session->GetEngine());
        // Called when a dump is written; this is where the dump's "state" object with panelShown
        // comes from.
        session->state = [this] { return demo->State(); };
        session->GetEngine().loop.Add(*demo);
        session->GetEngine().Start();
        std::istringstream in(script);
        ScriptRunner(*session).Run(in);
    }

    fs::path dir;
    // Declared before the scene, so the scene is destroyed first, while the engine it was built on
    // still exists.
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<DemoScene> demo;
};

TEST_F(RunnerTest, PressFadesThePanelInAndTheDumpShowsIt) {
    Run("frames 10\n"
        "press BTNSHOW   # a tap on the button's centre\n"
        "wait 0.5\n"
        "shot " +
        In("a.png") +
        "\n"
        "dump " +
        In("a.json") +
        "\n"
        "log " +
        In("log.txt") +
        "\n"
        "quit\n"
        "frames 100000\n");
    const auto dump = nlohmann::json::parse(ReadFile(dir / "a.json"));
    // Ten frames from the first line, two for the press and 30 for half a second at 60 frames a
    // second: 42 in all.
    EXPECT_EQ(dump["frame"], 10 + 2 + 30);
    EXPECT_TRUE(dump["state"]["panelShown"].get<bool>());
    bool panelListed = false;
    for (const auto& n : dump["nodes"]) panelListed = panelListed || n["path"] == "HUDRoot/Panel";
    EXPECT_TRUE(panelListed);
    bool buttonText = false;
    // The button's own text has changed to offer the opposite action, which shows that the press
    // reached the scene.
    for (const auto& l : dump["labels"]) buttonText = buttonText || l["text"] == "HIDE PANEL";
    EXPECT_TRUE(buttonText);
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_NE(log.find("QuorvelLog: DemoScene: button BTNSHOW\n"), std::string::npos);
    EXPECT_NE(log.find("timeline PanelShow stopped"), std::string::npos);
    // The panel's face is drawn where the dump says the panel is.
    Node& panel = session->GetEngine().scene.Require("HUDRoot/Panel");
    const Vec2 c = session->GetEngine().scene.ScreenRect(panel).Center();
    EXPECT_EQ(session->Surface().Pixel(static_cast<int>(c.x) + 80, static_cast<int>(c.y)),
              0xF4F1DEu);
    EXPECT_EQ(session->GetEngine().loop.Frame(), 42u);  // quit stopped the script
}

TEST_F(RunnerTest, SameScriptAndSeedGiveTheSameBytes) {
    const std::string script =
        "frames 5\ntap 135 60\ndrag 10 10 200 300 0.2\nwait 0.3\nshot OUT.png\ndump OUT.json\n";
    // Puts a path in place of each OUT, so both scripts differ in file names alone. The search
    // starts from the front again after a replacement, so the inserted path must not contain OUT
    // itself.
    auto with = [&](const std::string& name) {
        std::string s = script;
        for (std::size_t at; (at = s.find("OUT")) != std::string::npos;) s.replace(at, 3, In(name));
        return s;
    };
    Run(with("one"));
    Run(with("two"));
    EXPECT_EQ(ReadFile(dir / "one.png"), ReadFile(dir / "two.png"));
    EXPECT_EQ(ReadFile(dir / "one.json"), ReadFile(dir / "two.json"));
    // Two missing files would both read as empty and compare equal; this rules that out.
    EXPECT_FALSE(ReadFile(dir / "one.png").empty());
}

TEST_F(RunnerTest, ScriptErrorsNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    for (const Case& c :
         {Case{"frames 1\n\njump 3\n", 3, "unknown command"}, Case{"frames x\n", 1, "not a number"},
          Case{"frames 1.5\n", 1, "frame count"}, Case{"# ok\npress NOSUCH\n", 2, "NOSUCH"},
          Case{"tap 1\n", 1, "takes 2"}, Case{"frames 1\nwait 1e300\n", 2, "more frames"},
          Case{"wait 200000\n", 1, "more frames"}, Case{"wait -1\n", 1, "0 or more"},
          Case{"drag 1 1 2 2 1e300\n", 1, "more frames"},
          Case{"shot /no/such/dir/x.png\n", 1, "/no/such/dir/x.png"}}) {
        try {
            Run(c.script);
            // Reached when the script ran without an error, which is a failure for all the cases
            // here.
            ADD_FAILURE() << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.script;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(RunnerTest, HeadlessExitsWithTwoOnAScriptError) {
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the run opens it.
    std::ofstream(dir / "bad.txt") << "frames 2\nfly away\n";
    Options o =
        ParseOptions({"--headless", "--size", "90x160", "--seed", "3", "--script", In("bad.txt")});
    EXPECT_EQ(o.width, 90);
    EXPECT_EQ(o.seed, 3u);
    EXPECT_EQ(RunHeadless(o), 2);
    std::ofstream(dir / "good.txt") << "frames 2\n";
    // Only the script changes between the two runs, so the different exit code can come from
    // nothing else.
    o.script = In("good.txt");
    EXPECT_EQ(RunHeadless(o), 0);
    EXPECT_THROW(ParseOptions({"--headless"}), UsageError);
    EXPECT_THROW(ParseOptions({"--size", "12"}), UsageError);
    EXPECT_THROW(ParseOptions({"--dt", "0"}), UsageError);
}

TEST_F(RunnerTest, OptionsAreReadWholeOrRefused) {
    // Number readers in the C library skip leading spaces, stop at the first odd character and
    // turn -1 into the largest unsigned value. These inputs make sure that none of this gets
    // through, nor a step that is not a number or is too tiny.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--size", "1080x1920junk"},
             {"--size", "1080junkx1920"},
             {"--size", " 1080x1920"},
             {"--size", "x1920"},
             {"--seed", "-1"},
             {"--seed", "3x"},
             {"--seed", "99999999999999999999999"},
             {"--dt", "1e-30"},
             {"--dt", "0.01s"},
             {"--dt", "nan"},
             {"--board", "5x"},
         })
        EXPECT_THROW(ParseOptions(args), UsageError) << args[0] << " " << args[1];
    // What is sound still reads.
    const Options o = ParseOptions({"--size", "1080x1920", "--seed", "18446744073709551615", "--dt",
                                    "0.0001", "--board", "12"});
    EXPECT_EQ(o.height, 1920);
    // The largest 64-bit unsigned number, two to the 64th less one, so the top of the seed's range
    // is accepted.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_FLOAT_EQ(o.dt, 0.0001f);
    EXPECT_EQ(o.board, 12);
}

// On Linux a file stream can open a folder and fail only when reading, which could pass for an
// empty script with exit code 0. The run must end with 2, as it does for a bad script.
TEST_F(RunnerTest, AFolderIsNoScript) {
    Options o = ParseOptions({"--headless", "--size", "90x160", "--script", dir.string()});
    EXPECT_EQ(RunHeadless(o), 2);
}

}  // namespace
}  // namespace qv

// Our save reader and writer against Mono's BinaryFormatter (the peer program beside this file):
// each side reads what the other writes, and both describe the record with the same JSON.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/CloudSave.h"
#include "services/FolderSlot.h"
#include "services/MainThreadQueue.h"
#include "state/SaveCodec.h"
#include "state/SaveJson.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

#ifndef QV_MONO
#define QV_MONO "mono"
#endif

const char* const Cases[] = {"first_start",    "long_undo", "empty_undo", "null_undo",
                             "trailing_bytes", "prefs",     "date_kinds", "shared_refs"};

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

struct Ran {
    int status = -1;
    std::string out;
};

/// Runs the peer with `args`, collecting its standard output.
Ran RunPeer(const std::string& args) {
    std::string command = std::string(QV_MONO) + " " + Quoted(QV_MONO_PROGRAM) + " " + args;
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        ran.out.append(chunk, n);
    int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::vector<std::uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string FileText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

class InteropTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "qv-interop-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        written_ = RunPeer("write-cases " + Quoted(folder_)).status;
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    void SetUp() override {
        ASSERT_TRUE(fs::exists(QV_MONO_PROGRAM)) << QV_MONO_PROGRAM;
        ASSERT_EQ(written_, 0) << "the peer's write-cases failed";
    }

    /// The peer's JSON of a case. Our record has no null arrays: the peer's nulls (in
    /// shared_refs) become the empty arrays our reader makes of them.
    static json Expected(const std::string& name) {
        json peer = json::parse(FileText(folder_ / (name + ".json")));
        if (name != "shared_refs") return peer;
        return json(SaveToJson(SaveFromJson(nlohmann::ordered_json(peer))));
    }

    static fs::path folder_;
    static int written_;
};

fs::path InteropTest::folder_;
int InteropTest::written_ = -1;

TEST_F(InteropTest, WeReadWhatMonoWrites) {
    for (std::string name : Cases) {
        SCOPED_TRACE(name);
        SaveRecord record = DecodeSave(FileBytes(folder_ / (name + ".dat")));
        EXPECT_EQ(json(SaveToJson(record)), Expected(name));
    }
}

TEST_F(InteropTest, MonoReadsWhatWeWrite) {
    for (std::string name : Cases) {
        SCOPED_TRACE(name);
        json expected = Expected(name);
        std::vector<std::uint8_t> ours = EncodeSave(SaveFromJson(nlohmann::ordered_json(expected)));
        fs::path file = folder_ / ("ours_" + name + ".dat");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(ours.data()),
                   static_cast<std::streamsize>(ours.size()));
        Ran read = RunPeer("read " + Quoted(file));
        ASSERT_EQ(read.status, 0) << "Mono could not read our " << name;
        EXPECT_EQ(json::parse(read.out), expected);
    }
}

TEST_F(InteropTest, MonoReadsTheCloudSlotWeCommit) {
    // A record Mono wrote, uploaded at a level end through the folder slot, read back by Mono.
    const GameStateData record =
        std::get<GameStateData>(DecodeSave(FileBytes(folder_ / "long_undo.dat")));
    const fs::path cloud = folder_ / "cloud";
    fs::create_directories(cloud);
    MainThreadQueue queue;
    NullAnalytics analytics;  // the test looks at the slot file itself
    FolderSlot slot(cloud, queue, [] { return DateTime{}; });
    CloudSave front(
        CloudServices{slot, analytics, [] { return DateTime{}; }}, [] { return true; },
        [](const std::string&) {});
    queue.SettleEachFrame(std::chrono::seconds(5));  // each frame waits for the folder's answer
    auto settle = [&] {
        for (int i = 0; i < 20 && queue.Awaited() > 0; ++i) queue.Update(0);
    };
    front.Initialize();
    settle();
    ASSERT_TRUE(front.LoadStatus());
    front.SaveState(record);
    settle();
    ASSERT_EQ(queue.Awaited(), 0);
    Ran read = RunPeer("read " + Quoted(cloud / "com.vesketo.quorvel.slot"));
    ASSERT_EQ(read.status, 0) << "Mono could not read the slot";
    EXPECT_EQ(json::parse(read.out), Expected("long_undo"));
}

}  // namespace
}  // namespace qv

/*
 * Checks that the shipped service settings load and give the ad unit of the current build type,
 * that a missing or malformed file throws an error carrying its path, and that the ad and cloud
 * folder options parse. Broken files are written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "app/Options.h"
#include "services/ServiceConfig.h"

namespace qv {
namespace {

TEST(ServiceConfigTest, TheShippedFileReadsAndChoosesUnitsByBuildMode) {
    ServiceConfig c =
        ReadServiceConfig(std::filesystem::path(QV_ASSET_DIR) / ServiceConfig::ResourcePath);
    EXPECT_EQ(c.AdBuildType, EnumAdBuildType::Production);
    EXPECT_EQ(c.TestDeviceIds.size(), 4u);
    EXPECT_TRUE(c.StorePage.starts_with("https://"));
    EXPECT_EQ(c.AdUnitId(EnumAdType::Interstitial), c.Production.Interstitial);
    // The unit is chosen from this field at each AdUnitId call, so changing it is enough and
    // nothing is read again.
    c.AdBuildType = EnumAdBuildType::TestAd;
    EXPECT_EQ(c.AdUnitId(EnumAdType::Reward), c.Test.Reward);
}

TEST(ServiceConfigTest, AMissingOrMalformedFileIsAnErrorNamingIt) {
    test::TempFolder folder;
    const auto file = folder.path / "services.json";
    const auto message = [&] {
        try {
            ReadServiceConfig(file);
        } catch (const ServiceConfigError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message().find(file.string() + " is missing"), std::string::npos) << message();
    for (const char* text : {"{", "[]", R"({"appId": 5})",
                             R"({"appId":"a","adBuildType":"Sometimes","adUnits":{}})"}) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before message() reads it. Reopening drops the previous text.
        std::ofstream(file) << text;
        const std::string m = message();
        EXPECT_NE(m.find(file.string()), std::string::npos) << text << ": " << m;
    }
}

TEST(ServiceOptionsTest, AdsAndCloudFolderOnTheCommandLine) {
    const Options o = ParseOptions({"--ads", "offline", "--cloud-dir", "/tmp/sync"});
    EXPECT_EQ(o.ads, "offline");
    EXPECT_EQ(o.cloudDir, "/tmp/sync");
    EXPECT_EQ(ParseOptions({}).ads, "house");
    EXPECT_THROW(ParseOptions({"--ads", "sometimes"}), UsageError);
}

}  // namespace
}  // namespace qv

/*
 * Reads the services' configuration from JSON into a plain structure and picks ad unit identifiers
 * from it. ReadServiceConfig loads the file's text and hands it to ParseServiceConfig, whose small
 * helpers throw on a missing or mistyped value. Those exceptions are caught in one place and
 * rethrown as ServiceConfigError with the file's name in front.
 */
#include "services/ServiceConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qv {

const std::string& AdUnitIds::Of(EnumAdType Kind) const {
    return Kind == EnumAdType::Banner         ? Banner
           : Kind == EnumAdType::Interstitial ? Interstitial
                                              : Reward;
}

const std::string& ServiceConfig::AdUnitId(EnumAdType Kind) const {
    // Only TestAd takes the test units; TestDevice uses the production ones, as Production does.
    return (AdBuildType == EnumAdBuildType::TestAd ? Test : Production).Of(Kind);
}

namespace {

std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    // A number or null under the key is refused just as a missing key is; an empty text passes.
    if (it == j.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

AdUnitIds Units(const nlohmann::json& units, const char* mode) {
    // at() throws when the mode is missing, which ParseServiceConfig reports like any other bad
    // value.
    const nlohmann::json& u = units.at(mode);
    return {Text(u, "banner"), Text(u, "interstitial"), Text(u, "reward")};
}

EnumAdBuildType BuildType(const std::string& s) {
    if (s == "TestAd") return EnumAdBuildType::TestAd;
    if (s == "TestDevice") return EnumAdBuildType::TestDevice;
    if (s == "Production") return EnumAdBuildType::Production;
    throw std::invalid_argument("\"adBuildType\" must be TestAd, TestDevice or Production, not " +
                                s);
}

}  // namespace

ServiceConfig ParseServiceConfig(std::string_view text, std::string_view fileName) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        ServiceConfig c;
        c.AppId = Text(j, "appId");
        c.AdBuildType = BuildType(Text(j, "adBuildType"));
        c.Production = Units(j.at("adUnits"), "production");
        c.Test = Units(j.at("adUnits"), "test");
        // The list itself is required but may be empty; an entry that is not a text throws.
        for (const nlohmann::json& id : j.at("testDeviceIds"))
            c.TestDeviceIds.push_back(id.get<std::string>());
        c.StorePage = Text(j, "storePage");
        // The one optional key. When present it must still be a text; when absent CloudDir stays
        // empty.
        if (j.contains("cloudDir")) c.CloudDir = Text(j, "cloudDir");
        return c;
    } catch (const std::exception& e) {
        throw ServiceConfigError("configuration file " + std::string(fileName) + ": " + e.what());
    }
}

ServiceConfig ReadServiceConfig(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServiceConfigError("configuration file " + file.string() + " is missing");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseServiceConfig(text.str(), file.string());
}

}  // namespace qv

#pragma once
// The configuration values of the outside services, from one file of the build read at start
// (assets/Config/services.json): the ad service's app identifier, the ad unit identifiers per
// kind for production and test, the test devices, the ad build mode, the store page and the
// default cloud folder.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/AdEnums.h"

namespace qv {

/// A configuration file that is missing or does not read; what() names the file.
class ServiceConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct AdUnitIds {
    std::string Banner, Interstitial, Reward;
    const std::string& Of(EnumAdType Kind) const;
};

struct ServiceConfig {
    static constexpr std::string_view ResourcePath = "Config/services.json";

    std::string AppId;
    EnumAdBuildType AdBuildType = EnumAdBuildType::Production;
    AdUnitIds Production, Test;
    std::vector<std::string> TestDeviceIds;
    std::string StorePage;
    std::string CloudDir;  ///< empty: none unless the command line names one

    /// The unit identifier for a kind in this build mode.
    const std::string& AdUnitId(EnumAdType Kind) const;
};

/// Throws ServiceConfigError naming `fileName` for malformed text or a missing value.
ServiceConfig ParseServiceConfig(std::string_view text, std::string_view fileName);
/// Reads and parses the file; throws ServiceConfigError naming it.
ServiceConfig ReadServiceConfig(const std::filesystem::path& file);

}  // namespace qv

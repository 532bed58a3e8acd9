#pragma once
// The analytics and crash reporting service of the player's build: JSON lines in the folder
// "analytics" of the data folder, for a maintainer (and quorvel-stats) to read.
//   events.jsonl     {"time":…,"name":…,"params":{…}} one event a line, rolled at 1 MiB
//   crashes.jsonl    {"time":…,"Crash_Location":…,"message":…} one caught error a line
//   properties.json  the user properties as one object, rewritten at each change

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/DeviceLog.h"
#include "services/AnalyticsService.h"
#include "services/MainThreadQueue.h"
#include "services/RollingLines.h"

namespace qv {

class JsonLinesAnalytics final : public AnalyticsService {
  public:
    static constexpr std::string_view FolderName = "analytics";
    static constexpr std::string_view EventsFile = "events.jsonl";
    static constexpr std::string_view CrashesFile = "crashes.jsonl";
    static constexpr std::string_view PropertiesFile = "properties.json";

    /// `dataDir` is the player's data folder; `utcNow` stamps the lines; the check's answer is
    /// posted to `queue`. All must outlive the service.
    JsonLinesAnalytics(std::filesystem::path dataDir, std::function<DateTime()> utcNow,
                       MainThreadQueue& queue, DeviceLog& log);

    /// Available when the folder exists (it is made) and a file in it can be written.
    void CheckDependencies(CheckDone done) override;
    void LogEvent(std::string_view Name, std::span<const EventParam> Params) override;
    void SetUserProperty(std::string_view Name, std::string_view Value) override;
    void SetCrashKey(std::string_view Key, std::string_view Value) override;
    void RecordException(std::string_view Message) override;

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    void Write(RollingLines& file, const std::string& line);

    std::filesystem::path folder_;
    std::function<DateTime()> utcNow_;
    MainThreadQueue& queue_;
    DeviceLog& log_;
    RollingLines events_;
    RollingLines crashes_;
    std::vector<std::pair<std::string, std::string>> properties_;  // in the order first set
    std::string crashKeyName_, crashKeyValue_;
    bool writeFailed_ = false;
};

}  // namespace qv

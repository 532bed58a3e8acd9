/*
 * Records events and caught errors as JSON lines and keeps the user properties in a file of their
 * own. Writing happens directly in the calling thread; only the answer of CheckDependencies goes
 * through the queue. Both kinds of write share writeFailed_, so the first failure is logged and
 * later ones are silent.
 */
#include "services/JsonLinesAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Storage.h"
#include "services/UtcText.h"

namespace qv {

namespace {

using Json = nlohmann::ordered_json;

// The indent of -1 puts the whole value on one line, and line breaks inside texts are escaped, so
// a record never spans two lines.
std::string Dump(const Json& j) {
    // Texts from the outside (error messages) may hold any bytes: replace what is not UTF-8.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// folder_ is declared before events_ and crashes_, and has to stay so, because their paths are
// built from it.
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataDir,
                                       std::function<DateTime()> utcNow, MainThreadQueue& queue,
                                       DeviceLog& log)
    : folder_(std::move(dataDir) / FolderName),
      utcNow_(std::move(utcNow)),
      queue_(queue),
      log_(log),
      events_(folder_ / EventsFile),
      crashes_(folder_ / CrashesFile) {}

void JsonLinesAnalytics::CheckDependencies(CheckDone done) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    bool available = !ec;
    std::string status = available ? "Available" : "UnavailableOther (" + ec.message() + ")";
    if (available) {
        // A folder that exists may still refuse files; only a write proves it.
        const std::filesystem::path probe = folder_ / ".probe";
        available = static_cast<bool>(std::ofstream(probe, std::ios::binary) << "");
        std::filesystem::remove(probe, ec);
        if (!available) status = "UnavailableOther (" + folder_.string() + " is not writable)";
    }
    // The answer is already known, but it is posted so that done runs at a later drain and not
    // inside this call.
    queue_.Expect();
    queue_.Post([done = std::move(done), available, status] { done(available, status); });
}

// A line that cannot be appended is dropped. writeFailed_ is never cleared, so this holds for the
// life of the service.
void JsonLinesAnalytics::Write(RollingLines& file, const std::string& line) {
    if (file.Append(line) || writeFailed_) return;
    writeFailed_ = true;  // one line, not one per event
    log_.Write("Analytics: cannot write to " + folder_.string());
}

void JsonLinesAnalytics::LogEvent(std::string_view Name, std::span<const EventParam> Params) {
    Json params = Json::object();
    for (const EventParam& p : Params)
        std::visit([&](const auto& v) { params[p.Name] = v; }, p.Value);
    Json line = {{"time", FormatUtc(utcNow_())}, {"name", Name}, {"params", std::move(params)}};
    Write(events_, Dump(line));
}

void JsonLinesAnalytics::SetUserProperty(std::string_view Name, std::string_view Value) {
    bool found = false;
    for (auto& [name, value] : properties_)
        if (name == Name) found = true, value = Value;
    if (!found) properties_.emplace_back(Name, Value);
    // The file is built from properties_ alone, so it holds just what was set since this object
    // was made.
    Json all = Json::object();
    for (const auto& [name, value] : properties_) all[name] = value;
    const std::string text = Dump(all) + "\n";
    try {
        Storage(folder_).WriteAtomic(
            PropertiesFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const StorageError& e) {
        if (!writeFailed_) log_.Write(std::string("Analytics: ") + e.what());
        writeFailed_ = true;
    }
}

void JsonLinesAnalytics::SetCrashKey(std::string_view Key, std::string_view Value) {
    // Only one pair is held: a new key replaces the one before, and RecordException adds it to
    // each later error.
    crashKeyName_ = Key;
    crashKeyValue_ = Value;
}

void JsonLinesAnalytics::RecordException(std::string_view Message) {
    Json line = {{"time", FormatUtc(utcNow_())}};
    if (!crashKeyName_.empty()) line[crashKeyName_] = crashKeyValue_;
    line["message"] = Message;
    Write(crashes_, Dump(line));
}

}  // namespace qv

#pragma once
// Scripted doubles of the outside services: they record what the game sends and answer when
// the test says so.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AnalyticsService.h"

namespace qv::test {

/// The analytics service: the dependency check answers when the test calls Answer().
class ScriptedAnalyticsService final : public AnalyticsService {
  public:
    void CheckDependencies(CheckDone done) override {
        if (throwOnCheck) throw std::runtime_error("no service");
        pending = std::move(done);
    }
    void Answer(bool available, std::string status) {
        auto done = std::move(pending);
        done(available, std::move(status));
    }
    void LogEvent(std::string_view Name, std::span<const EventParam> Params) override {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const EventParam& p : Params)
            std::visit([&](const auto& v) { params[p.Name] = v; }, p.Value);
        events.emplace_back(Name, params.dump());
    }
    void SetUserProperty(std::string_view Name, std::string_view Value) override {
        calls.push_back("property " + std::string(Name) + "=" + std::string(Value));
    }
    void SetCrashKey(std::string_view Key, std::string_view Value) override {
        calls.push_back("key " + std::string(Key) + "=" + std::string(Value));
    }
    void RecordException(std::string_view Message) override {
        calls.push_back("exception " + std::string(Message));
    }

    bool throwOnCheck = false;
    CheckDone pending;
    std::vector<std::pair<std::string, std::string>> events;  ///< name, parameters as JSON
    std::vector<std::string> calls;                           ///< properties, keys, reports
};

}  // namespace qv::test

#include "app/PlayerServices.h"

namespace qv {

PlayerServices::PlayerServices(Engine& engine, const Choices& choices,
                               std::function<DateTime()> utcNow)
    : engine_(engine),
      config_(ReadServiceConfig(choices.assetDir / ServiceConfig::ResourcePath)),
      analytics_(choices.dataDir, utcNow, queue_, engine.Log()),
      gateway_(analytics_, engine.Log()),
      cloud_(choices.cloudDir.empty() ? std::filesystem::path(config_.CloudDir) : choices.cloudDir,
             queue_, utcNow),
      ads_(engine.scene, choices.ads) {
    // First of the frame: answers that came in are seen by every controller in the same frame.
    engine_.loop.Add(queue_, -100);
    engine_.loop.Add(ads_);
}

PlayerServices::~PlayerServices() {
    engine_.loop.Remove(ads_);
    engine_.loop.Remove(queue_);
}

}  // namespace qv

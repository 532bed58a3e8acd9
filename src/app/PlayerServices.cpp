#include "app/PlayerServices.h"

namespace qv {

PlayerServices::PlayerServices(Engine& engine, const std::filesystem::path& dataDir,
                               std::function<DateTime()> utcNow)
    : engine_(engine),
      analytics_(dataDir, std::move(utcNow), queue_, engine.Log()),
      gateway_(analytics_, engine.Log()) {
    // First of the frame: answers that came in are seen by every controller in the same frame.
    engine_.loop.Add(queue_, -100);
}

PlayerServices::~PlayerServices() {
    engine_.loop.Remove(queue_);
}

}  // namespace qv

#include "apps/wardsim/AppContent.h"

#include "engine/Engine.h"

namespace wardsim {

void RegisterAppContent(engine::Engine&) {}

std::string FirstScene() { return {}; }

}  // namespace wardsim

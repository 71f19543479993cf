#include "apps/wardsim/AppContent.h"

#include "engine/Engine.h"
#include "game/GameContent.h"
#include "game/core/ManagerCenter.h"

namespace wardsim {

void RegisterAppContent(engine::Engine& engine) {
    ward::ManagerCenter::Reset();  // managers of an earlier engine do not carry over
    ward::RegisterGameContent(engine);
}

std::string FirstScene() { return "Menu"; }

}  // namespace wardsim

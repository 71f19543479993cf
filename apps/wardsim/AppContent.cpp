/*
 * Fills an engine with the game's content and then runs the registrars queued through
 * AddAppContent, which therefore have to be added before RegisterAppContent is called.
 */
#include "apps/wardsim/AppContent.h"

#include <vector>

#include "engine/Engine.h"
#include "game/GameContent.h"
#include "game/core/ManagerCenter.h"

namespace wardsim {
namespace {

// A function-local static, so a registrar added during static initialisation elsewhere finds the
// vector already built.
std::vector<std::function<void(engine::Engine&)>>& Extra() {
    static std::vector<std::function<void(engine::Engine&)>> extra;
    return extra;
}

}  // namespace

void RegisterAppContent(engine::Engine& engine) {
    ward::ManagerCenter::Reset();  // managers of an earlier engine do not carry over
    ward::RegisterGameContent(engine);
    for (auto& r : Extra()) r(engine);
}

std::string FirstScene() { return "Menu"; }

void AddAppContent(std::function<void(engine::Engine&)> registrar) { Extra().push_back(std::move(registrar)); }

}  // namespace wardsim

#pragma once
// The diabetes scene on the generic scenario fixture. The scene is not on the menu yet, so the
// fixture registers it itself.
#include "game/scenarios/ScenarioFixture.h"
#include "game/scenarios/ns3a/NS3A_Scene.h"

namespace wardtest {

class NS3ATest : public ScenarioTest {
protected:
    NS3ATest() : ScenarioTest("NS3A") { ward::RegisterNS3AScene(engine); }
};

}  // namespace wardtest

#pragma once
// The perioperative scene on the generic scenario fixture (registered here: it is not yet on
// the menu).
#include "game/scenarios/ScenarioFixture.h"
#include "game/scenarios/ns5a/NS5A_Scene.h"

namespace wardtest {

class NS5ATest : public ScenarioTest {
protected:
    NS5ATest() : ScenarioTest("NS5A") { ward::RegisterNS5AScene(engine); }

    static constexpr const char* kRight = "Excellent answer!";
    static constexpr const char* kWrong = "Sorry, it is incorrect.";
    static constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";
};

}  // namespace wardtest

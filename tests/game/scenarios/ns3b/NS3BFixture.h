#pragma once
// The fracture scene on the generic scenario fixture.
#include "game/scenarios/ScenarioFixture.h"

namespace wardtest {

class NS3BTest : public ScenarioTest {
protected:
    NS3BTest() : ScenarioTest("NS3B") {}
};

}  // namespace wardtest

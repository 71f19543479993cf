#pragma once
// The diabetes scene on the generic scenario fixture.
#include "game/scenarios/ScenarioFixture.h"

namespace wardtest {

class NS3ATest : public ScenarioTest {
protected:
    NS3ATest() : ScenarioTest("NS3A") {}
};

}  // namespace wardtest

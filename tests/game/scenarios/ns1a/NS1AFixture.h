#pragma once
// The asthma scene on the generic scenario fixture.
#include "game/scenarios/ScenarioFixture.h"

namespace wardtest {

class NS1ATest : public ScenarioTest {
protected:
    NS1ATest() : ScenarioTest("NS1A") {}
};

}  // namespace wardtest

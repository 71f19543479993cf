#pragma once
// The lupus scene on the generic scenario fixture.
#include "game/scenarios/ScenarioFixture.h"

namespace wardtest {

class NS1BTest : public ScenarioTest {
protected:
    NS1BTest() : ScenarioTest("NS1B") {}
};

}  // namespace wardtest

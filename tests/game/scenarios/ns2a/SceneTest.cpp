#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/ScenarioFixture.h"
#include "game/scenarios/ns2a/NS2A_SceneHandler.h"

namespace {

class NS2ASceneTest : public wardtest::ScenarioTest {
protected:
    NS2ASceneTest() : ScenarioTest("NS2A") {}
};

// The hotspots come after he has changed: every marker follows an anchor of the gown model, so
// none hangs on the hidden model in his own clothes.
TEST_F(NS2ASceneTest, TheHotspotMarkersFollowThePatientInHisGown) {
    auto* handler = Object("SceneInitializer")->GetComponent<ward::NS2A_SceneHandler>();
    auto* markers = Object("UIRoot")->Find("HotSpotExercise")->GetComponent<ward::HotSpotMarkers>();
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->count(), 6);
    for (const auto& target : markers->refTargets) {
        ASSERT_TRUE(target);
        bool onGown = false;
        for (engine::Transform* t = &target->transform(); t && !onGown; t = t->parent())
            onGown = &t->gameObject() == handler->patientGown.Get();
        EXPECT_TRUE(onGown) << target->name();
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "game/ward/PatientFigure.h"
#include "game/ward/PatientPoses.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using ward::PatientFigure;
using ward::PatientPoses;

namespace {

class PatientTest : public wardtest::EngineTest {
protected:
    GameObject* patient = nullptr;
    void SetUp() override {
        engine::Engine::Construction building(engine);  // as a scene builds it: clips first, then shown
        patient = PatientFigure::Build(engine, nullptr, "Patient", {PatientFigure::Sex::Female, 2});
        PatientPoses::Add(*patient->GetComponent<engine::Animation>(),
                          {{"Painful_45Degree", PatientPoses::Pose::Seated45Pain},
                           {"IdleBreathing_45Degree", PatientPoses::Pose::Seated45Idle},
                           {"LieDown", PatientPoses::Pose::LyingIdle}});
    }
    engine::Vec3 World(const char* anchor) { return PatientFigure::FindAnchor(*patient, anchor)->transform().position(); }
    float LidHeight() { return patient->Find("Body/Head/Eyes/LidL")->transform().localScale().y; }
};

// Markers attach to the body where a nurse looks: every anchor exists, the feet's are at the
// feet, in front of the ankle, and the face's above the chest.
TEST_F(PatientTest, EveryAnchorSitsOnItsPartOfTheBody) {
    Frames(2);
    for (std::string_view name : PatientFigure::kAnchors) EXPECT_NE(PatientFigure::FindAnchor(*patient, name), nullptr) << name;
    EXPECT_EQ(PatientFigure::FindAnchor(*patient, "Elbow"), nullptr);
    EXPECT_TRUE(log.Contains("no anchor \"Elbow\""));
    // Seated at 45 degrees on a mattress at the root's height: the feet lie on it.
    for (const char* side : {"FootL_", "FootR_"}) {
        std::string s(side);
        EXPECT_LT(World((s + "Dorsum").c_str()).y, 0.2f);
        EXPECT_GT(World((s + "ToeNail").c_str()).z, World((s + "Malleolus").c_str()).z);
    }
    EXPECT_LT(World("FootL_Malleolus").x, World("FootR_Malleolus").x);
}

// Each scenario names the poses it plays; the first plays first, and a setter touches only a
// player that has the clip.
TEST_F(PatientTest, PosesPlayUnderTheScenariosNamesAndOnlyWhereTheyExist) {
    Frames(2);
    auto* body = patient->GetComponent<engine::Animation>();
    EXPECT_TRUE(body->IsPlaying("Painful_45Degree"));
    EXPECT_TRUE(PatientPoses::CrossFadeIfHas(body, "LieDown"));
    Frames(30);
    EXPECT_TRUE(body->IsPlaying("LieDown"));
    // Lying: the trunk is flat, so the chest anchor is about as high as the pelvis.
    EXPECT_NEAR(World("Chest").y, patient->Find("Body")->transform().position().y, 0.2f);
    EXPECT_FALSE(PatientPoses::CrossFadeIfHas(body, "SitDownPain"));
    EXPECT_FALSE(PatientPoses::CrossFadeIfHas(nullptr, "LieDown"));
    EXPECT_FALSE(log.Contains("SitDownPain"));
}

TEST_F(PatientTest, EyesCloseWhateverTheBodyDoes) {
    Frames(2);
    float open = LidHeight();
    PatientPoses::SetEyes(*patient, PatientPoses::Eyes::Closed);
    Frames(30);
    EXPECT_GT(LidHeight(), open * 5);
    EXPECT_TRUE(patient->GetComponent<engine::Animation>()->IsPlaying("Painful_45Degree"));
    PatientPoses::SetEyes(*patient, PatientPoses::Eyes::Open);
    Frames(30);
    EXPECT_NEAR(LidHeight(), open, 0.002f);
    GameObject* chair = engine.CreateObject("Chair");
    PatientPoses::SetEyes(*chair, PatientPoses::Eyes::Closed);
    EXPECT_TRUE(log.Contains("no eyes"));
}

}  // namespace

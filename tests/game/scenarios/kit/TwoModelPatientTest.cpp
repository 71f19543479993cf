/*
 * Drives a TwoModelPatient, one patient shown by two models of which one is active at a time,
 * through postures, places and a change of clothes. SetUp builds it under an empty object with two
 * places that differ only in z, so the root's z tells which place it took. The tests then let
 * frames run between a request and its check, because postures and moves take effect over time.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "game/scenarios/kit/TwoModelPatient.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using ward::TwoModelPatient;

namespace {

class TwoModelPatientTest : public wardtest::EngineTest {
protected:
    TwoModelPatient patient;
    GameObject* root = nullptr;
    void SetUp() override {
        engine::Engine::Construction building(engine);
        GameObject* space = engine.CreateObject("Space");
        TwoModelPatient::Looks looks;
        looks.lyingPlace = {0, 0.6f, -0.1f};
        looks.seatedPlace = {0, 0.6f, -0.4f};
        root = TwoModelPatient::Build(patient, engine, space, looks);
    }
    // The torso's colour tells the two outfits apart.
    engine::Color Torso(GameObject* model) {
        return model->Find("Body/Torso")->GetComponent<engine::MeshRenderer>()->GetColor();
    }
};

// She arrives in her own clothes, lying; the gown model waits hidden with the same clips.
TEST_F(TwoModelPatientTest, StartsInHerOwnClothesWithEveryPostureOnBothModels) {
    Frames(2);
    EXPECT_TRUE(patient.patientNormal->activeSelf());
    EXPECT_FALSE(patient.patientGown->activeSelf());
    EXPECT_EQ(patient.shownModel(), patient.patientNormal.Get());
    EXPECT_EQ(patient.curAnim, "Lay");
    EXPECT_TRUE(patient.patientAnim->IsPlaying("Lay"));
    for (const char* clip : {"Sit", "SitPain", "SitDrowsy", "Lay", "LayPain"}) {
        EXPECT_TRUE(patient.patientAnim->HasClip(clip)) << clip;
        EXPECT_TRUE(patient.patientAnimGown->HasClip(clip)) << clip;
    }
    EXPECT_NE(Torso(patient.patientNormal.Get()), Torso(patient.patientGown.Get()));
}

// The posture set while one model shows is the posture of the other the moment it shows,
// and the root moves between the lying and the seated place.
TEST_F(TwoModelPatientTest, TheModelThatShowsTakesTheCurrentPosture) {
    Frames(1);
    // The posture is set while the gown model is hidden, so that model can only have it if the
    // switch hands it over.
    EXPECT_TRUE(patient.AnimSet(TwoModelPatient::ANIM_SIT_PAIN, 0.5f));
    patient.PlaceFor(false);
    // Lets the move finish, so the exact z can be compared: -0.4 seated, -0.1 lying.
    Frames(60);
    patient.WearGown(true);
    EXPECT_TRUE(patient.wearingGown());
    EXPECT_FALSE(patient.patientNormal->activeSelf());
    Frames(1);
    EXPECT_TRUE(patient.patientAnimGown->IsPlaying("SitPain"));
    EXPECT_FLOAT_EQ(root->transform().localPosition().z, -0.4f);

    // The same in the other direction, with the own-clothes model now the hidden one.
    patient.AnimSet(TwoModelPatient::ANIM_LAY_PAIN, 0.5f);
    patient.PlaceFor(true);
    Frames(60);
    patient.WearGown(false);
    Frames(1);
    EXPECT_TRUE(patient.patientAnim->IsPlaying("LayPain"));
    EXPECT_FLOAT_EQ(root->transform().localPosition().z, -0.1f);

    // An unknown posture is refused with a false return and a log entry that names it.
    EXPECT_FALSE(patient.AnimSet("Dance", 0.5f));
    EXPECT_TRUE(log.Contains("no posture \"Dance\""));
}

}  // namespace

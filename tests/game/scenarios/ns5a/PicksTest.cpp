// The two pick-in-the-ward exercises, picked as the engine's tap path delivers a 3D tap.
#include <gtest/gtest.h>

#include <string>

#include "NS5AFixture.h"
#include "engine/physics/Camera.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/widgets/UISystem.h"
#include "game/scenarios/ns5a/NS5A_BigValveMask.h"
#include "game/scenarios/ns5a/NS5A_CheckPriorityControl.h"
#include "game/scenarios/ns5a/NS5A_PickRelay.h"
#include "game/scenarios/ns5a/NS5A_VitalSignControl.h"

using namespace ward;

namespace {

constexpr const char* kDialogText = "UIRoot/Panel_Dialog/Box/Text";

// The tests drive the pick exercises through the relays on their markers and play the story
// graph's part themselves: they lower the blocker after a pick, score the verdicts and call
// CheckChance.
class NS5APicksTest : public wardtest::NS5ATest {
protected:
    engine::GameObject* blocker = nullptr;
    void SetUp() override {
        NS5ATest::SetUp();
        blocker = Object("UIRoot/PickBlocker");
        ASSERT_NE(blocker, nullptr);
    }
    // A tap on the object's marker, then the graph's step that lowers the blocker.
    void Pick(const std::vector<engine::Handle<engine::GameObject>>& objects, int i) {
        engine::GameObject* go = objects[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(go, nullptr);
        // Raising the event skips the camera ray, so a marker need not be in view or within range.
        // The range test below covers the real tap.
        go->GetComponent<NS5A_PickRelay>()->picked.Raise(go);
        Frames(1);
        // A pick made while the blocker is up is ignored, so without this the next Pick in a test
        // would not count.
        blocker->SetActive(false);
    }
    // Reads the nurse's line once the Next button is up, and leaves the box open.
    std::string Line() {
        driver.WaitVisible(kNextButton, false, 900);
        return Text(kDialogText);
    }
};

// The ward's one picking rule: what the student picks lies within range of every camera place
// of the scene, and a hit beyond the range is no pick.
TEST_F(NS5APicksTest, PicksKeepToTheWardsRange) {
    std::vector<engine::GameObject*> pickable;
    for (auto& h : Component<NS5A_CheckPriorityControl>("UIRoot/PriorityExercise")->importantToCheck) pickable.push_back(h.Get());
    for (auto& h : Component<NS5A_VitalSignControl>("UIRoot/VitalsExercise")->vitalSign) pickable.push_back(h.Get());
    pickable.push_back(Component<NS5A_BigValveMask>("UIRoot/MaskExercise")->big_valve_mask.Get());
    engine::GameObject* places = Object("NS5A_Waypoints");
    ASSERT_NE(places, nullptr);
    ASSERT_FALSE(places->children().empty());
    // Each marker is measured from each camera place, because the student may pick from wherever
    // the story has put the camera. A marker or waypoint moved too far fails here by name.
    for (engine::GameObject* place : places->children()) {
        for (engine::GameObject* o : pickable) {
            ASSERT_NE(o, nullptr);
            EXPECT_LT((o->transform().position() - place->transform().position()).Length(), ScenePick::kRange)
                << o->name() << " from " << place->name();
        }
    }

    engine::Camera* cam = engine::Camera::Main(engine);
    ASSERT_NE(cam, nullptr);
    const engine::Vec2 at{640, 200};
    // The tap point must be clear of the UI, or a widget could take the tap and the count below
    // would say nothing about range.
    ASSERT_EQ(engine.Service<engine::UISystem>().Raycast(at).object(), nullptr) << "nothing of the UI over the probe";
    engine::Ray ray = cam->ScreenPointToRay(at);
    engine::GameObject* probe = engine.CreateObject("Probe");
    int picks = 0;
    NS5A_PickRelay::On(*probe)->picked.Subscribe([&](engine::GameObject*) { ++picks; }, probe);
    // The probe moves along one ray, so the same screen point hits it at both distances. The
    // dispatcher still finds it at 150 units, so the pick missing there is due to the range and
    // not to a ray that went past.
    for (float d : {60.0f, 150.0f}) {
        probe->transform().SetPosition(ray.origin + ray.direction * d);
        Frames(1);
        ASSERT_EQ(engine.Service<engine::TapDispatcher>().Pick(at), probe) << "the ray hits the probe at " << d;
        ASSERT_TRUE(driver.TapAt(at).ok);
    }
    EXPECT_EQ(picks, 1) << "picked at 60 units, not at 150";
}

// Right picks: airway (0), breathing (1) and the oximeter (5, the last entry).
TEST_F(NS5APicksTest, PrioritiesJudgeFromTheSecondPickAndCountOnOverRetries) {
    Object("UIRoot/PriorityExercise")->SetActive(true);
    Frames(1);
    auto* c = Component<NS5A_CheckPriorityControl>("UIRoot/PriorityExercise");
    EXPECT_TRUE(c->importantToCheck[0]->activeInHierarchy()) << "the markers show with the exercise";
    Pick(c->importantToCheck, 0);
    // One pick is not enough for a verdict. The second, entry 3, is not among the right ones and
    // brings WrongAnswer; entry 1 then brings CorrectAnswer without starting the count again, so
    // picks() is 3.
    EXPECT_EQ(Events("CorrectAnswer") + Events("WrongAnswer"), 0);
    Pick(c->importantToCheck, 3);
    EXPECT_EQ(Events("WrongAnswer"), 1);
    Pick(c->importantToCheck, 1);
    EXPECT_EQ(Events("CorrectAnswer"), 1);
    EXPECT_EQ(c->picks(), 3);
    EXPECT_FALSE(c->importantToCheck[1]->activeSelf());
    // The graph's scoring of those two verdicts, by the try rule: 5 for a right third pick.
    flow->ScoreExercise("priority", false);
    flow->ScoreExercise("priority", true);
    EXPECT_EQ(Global("currentScore"), 5);
    Object("UIRoot/PriorityExercise")->SetActive(false);
    EXPECT_FALSE(c->importantToCheck[0]->activeInHierarchy());
}

TEST_F(NS5APicksTest, TheLastEntryHidesItsSetAndSaysTheSecondLine) {
    Object("UIRoot/PriorityExercise")->SetActive(true);
    Frames(1);
    auto* c = Component<NS5A_CheckPriorityControl>("UIRoot/PriorityExercise");
    engine::GameObject* probe = c->importantToCheck.back().Get();
    Pick(c->importantToCheck, static_cast<int>(c->importantToCheck.size()) - 1);
    // The last entry differs from the others: it stays active itself and its parent is switched
    // off, which hides the whole set it belongs to.
    EXPECT_TRUE(probe->activeSelf());
    EXPECT_FALSE(probe->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(Line(), c->CheckedDes[1]);
    // A pick while the blocker is up (the nurse still speaking) is no pick.
    blocker->SetActive(true);
    c->importantToCheck[0]->GetComponent<NS5A_PickRelay>()->picked.Raise(c->importantToCheck[0].Get());
    EXPECT_EQ(c->picks(), 1);
}

TEST_F(NS5APicksTest, APickWithoutItsLineIsLoggedAndStillCounts) {
    Object("UIRoot/PriorityExercise")->SetActive(true);
    Frames(1);
    auto* c = Component<NS5A_CheckPriorityControl>("UIRoot/PriorityExercise");
    c->CheckedDes.resize(1);
    wardtest::LogCapture log;
    Pick(c->importantToCheck, 2);
    EXPECT_TRUE(log.Contains("CheckedDes has no line 2"));
    EXPECT_EQ(c->picks(), 1);
}

// Right picks: blood pressure (0), pulse (1), capillary refill (2), urine output (5, last).
TEST_F(NS5APicksTest, VitalSignsTakeThreePicksThenSubmitAndARetryShowsEverythingAgain) {
    Object("UIRoot/VitalsExercise")->SetActive(true);
    Frames(1);
    auto* c = Component<NS5A_VitalSignControl>("UIRoot/VitalsExercise");
    int last = static_cast<int>(c->vitalSign.size()) - 1;
    Pick(c->vitalSign, 3);
    Pick(c->vitalSign, last);
    // Unlike in the priority exercise, the last vital sign has a line at its own index.
    EXPECT_EQ(Line(), c->signDes[static_cast<std::size_t>(last)]);
    EXPECT_FALSE(c->vitalSign[static_cast<std::size_t>(last)]->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(Shown("UIRoot/VitalsExercise/SubmitButton"));
    Pick(c->vitalSign, 4);
    Pick(c->vitalSign, 0);  // a fourth pick: ignored until Submit
    EXPECT_EQ(c->picks(), 3);
    // The marker still showing proves that the fourth pick was dropped altogether: it was neither
    // counted nor hidden.
    EXPECT_TRUE(c->vitalSign[0]->activeSelf());
    Tap("UIRoot/VitalsExercise/SubmitButton");
    // The three picks were 3, 5 and 4, and only 5 is a right one.
    EXPECT_EQ(Events("WrongAnswer"), 1);
    EXPECT_EQ(c->chancesLeft(), 1);
    // With a chance left CheckChance sends BackAction and shows all the markers again, including
    // the set whose parent the last entry had switched off.
    c->CheckChance();
    EXPECT_EQ(Events("BackAction"), 1);
    for (auto& go : c->vitalSign) EXPECT_TRUE(go->activeInHierarchy()) << go->name();
    for (int i : {0, 1, 2}) Pick(c->vitalSign, i);
    Tap("UIRoot/VitalsExercise/SubmitButton");
    EXPECT_EQ(Events("CorrectAnswer"), 1);
    Pick(c->vitalSign, 3);
    // The count went back to 0 after the right answer, and the new pick does not raise it.
    EXPECT_EQ(c->picks(), 0) << "answered: no more picks";
    c->CheckChance();
    EXPECT_EQ(Events("NextAction"), 1);
}

// The try rule gives nothing after two failed checks (the old formula gave 5 for failing).
TEST_F(NS5APicksTest, TwoFailedChecksScoreNothing) {
    Object("UIRoot/VitalsExercise")->SetActive(true);
    Frames(1);
    auto* c = Component<NS5A_VitalSignControl>("UIRoot/VitalsExercise");
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Only entry 0 of these three is right, so both attempts fail.
        for (int i : {3, 4, 0}) Pick(c->vitalSign, i);
        Tap("UIRoot/VitalsExercise/SubmitButton");
        flow->ScoreExercise("vitals", false);
        // Called between the attempts only: it brings the markers back for the second round. The
        // call after the loop then meets the state with no chances left.
        if (attempt == 0) c->CheckChance();
    }
    EXPECT_EQ(c->chancesLeft(), 0);
    EXPECT_EQ(Global("currentScore"), 0);
    // The 10 points on offer are added once, although the exercise was scored twice.
    EXPECT_EQ(Global("totalScore"), 10);
    c->CheckChance();
    // With no chances left the story moves on even though the answer was never right.
    EXPECT_EQ(Events("NextAction"), 1);
}

}  // namespace

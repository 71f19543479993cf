/*
 * Drives the asthma scene by direct calls instead of by playing the storyline. The tests fetch the
 * scene's handler and staff components, give them a number or a request, let simulated frames
 * pass, and then read back clip states, transforms, active flags, recorded events and the log.
 * Blends, walks and camera moves progress only while frames run, so the waits between a call and
 * its checks are part of each such test. Frames count at 60 a second: 42 of them make 0.7 s.
 */
#include <gtest/gtest.h>

#include "NS1AFixture.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/physics/Camera.h"
#include "game/scenarios/ns1a/NS1A_DoctorMovement.h"
#include "game/scenarios/ns1a/NS1A_NurseMovement.h"
#include "game/scenarios/ns1a/NS1A_SceneHandler.h"
#include "game/ward/WardCamera.h"

using namespace ward;

namespace {

class SceneTest : public wardtest::NS1ATest {
protected:
    NS1A_SceneHandler* handler() { return Component<NS1A_SceneHandler>("SceneInitializer"); }
    // Returns the name of each state still playing, including one that is fading out. Comparing
    // the whole list with a single name therefore also proves that nothing else is left running,
    // which IsPlaying on one clip could not show.
    std::vector<std::string> Playing(engine::Animation* a) {
        std::vector<std::string> names;
        for (auto& s : a->states())
            if (s->playing()) names.push_back(s->name());
        return names;
    }
};

TEST_F(SceneTest, TheWardAndTheScenarioStandTogether) {
    EXPECT_NE(engine.scenes().GetScene("SceneWardBase"), nullptr);
    // The paths mix the shared ward's objects with the scenario's own, so the list fails if either
    // half is absent.
    for (const char* path : {"Ward/BedSpace1/BedsideMonitor", "Ward/BedSpace4/Bed", "Ward/NursesStation/Desk", "Ward/Room/Door",
                             "Waypoints/Overview", "NS1A_BedSpace/Bed1", "NS1A_BedSpace/Patient/Body/Head/Skull"})
        EXPECT_NE(Object(path), nullptr) << path;
    EXPECT_NE(engine::Camera::Main(engine), nullptr);
    // The scene's machine knows its doctor and mask once the handler has started.
    auto* fsm = Scenario();
    EXPECT_EQ(fsm->GetObject("doctorGO").Get(), handler()->doctorGO.Get());
    EXPECT_EQ(fsm->GetObject("mask").Get(), handler()->maskGO.Get());
}

TEST_F(SceneTest, PatientAnimationsAndNormalStopsTheRest) {
    auto* patient = handler()->patientAnimation.Get();
    EXPECT_EQ(Playing(patient), std::vector<std::string>{"asthma_laydown"});
    handler()->SetPatientAnimation(1);
    Frames(30);
    EXPECT_EQ(Playing(patient), std::vector<std::string>{"asthma"});
    handler()->SetPatientAnimation(2);
    // Seven frames are about 0.117 s, just past the fade; sooner, the outgoing clip could still be
    // in the list.
    Frames(7);  // the 0.1 s fade
    EXPECT_EQ(Playing(patient), std::vector<std::string>{"normal"});
    // A number without a clip must leave the current one playing, not stop the patient.
    handler()->SetPatientAnimation(7);
    EXPECT_EQ(Playing(patient), std::vector<std::string>{"normal"});
}

// The breathing clips really move the figure: the chest grows and falls within one breath.
TEST_F(SceneTest, TheAsthmaClipsMoveTheChest) {
    engine::GameObject* torso = Object("NS1A_BedSpace/Patient/Body/Torso");
    float rest = torso->transform().localScale().z;
    Frames(42);  // 0.7 s: the top of the breath in
    float in = torso->transform().localScale().z;
    // 42 + 78 frames make 2 s, a whole breath, so the chest should be back at the size it started
    // from.
    Frames(78);
    EXPECT_GT(in, rest + 0.03f);
    EXPECT_NEAR(torso->transform().localScale().z, rest, 0.01f);
}

TEST_F(SceneTest, TalkAnimationsFollowTheSpeaker) {
    auto* h = handler();
    engine::Animation* nurse = h->nurseAnimation.Get();
    engine::Animation* doctor = h->doctorAnimation.Get();
    // 2 makes the doctor speak, 1 the nurse, and -1 neither. Whoever is not speaking must return
    // to Idle, and the 30 frames give the blend time to finish.
    h->SetTalkAnimation(2);
    Frames(30);
    EXPECT_TRUE(doctor->IsPlaying("Talk"));
    EXPECT_TRUE(nurse->IsPlaying("Idle"));
    EXPECT_FALSE(nurse->IsPlaying("Talk"));
    h->SetTalkAnimation(1);
    Frames(30);
    EXPECT_TRUE(nurse->IsPlaying("Talk"));
    EXPECT_FALSE(doctor->IsPlaying("Talk"));
    EXPECT_TRUE(doctor->IsPlaying("Idle"));
    h->SetTalkAnimation(-1);
    Frames(30);
    EXPECT_FALSE(nurse->IsPlaying("Talk"));
}

TEST_F(SceneTest, LookAtNamesTheWaypointAndTheCameraGoesThere) {
    auto* h = handler();
    // The storyline's camera move alone, without the story.
    engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>(), &engine.Service<engine::OperationRegistry>());
    // The transition sits on the root, so it answers in Idle without leaving it. MoveTo receives
    // whatever lookTarget holds at that moment, so the variable must be set before the event is
    // handled.
    Scenario()->SetGraph(loader.Parse(R"(<scxml version="1" initial="Idle">
      <datamodel><data id="lookTarget" type="object"/></datamodel>
      <transition event="CameraLookAt"><call path="Main Camera" op="MoveTo" component="WardCamera"><arg var="lookTarget"/></call></transition>
      <state id="Idle"/></scxml>)", "camera.xml"));
    Scenario()->SetEnabled(true);
    h->LookAt_PatientFace();
    Frames(1);
    EXPECT_EQ(Scenario()->GetObject("lookTarget").Get(), h->patientFaceLaydownWaypoint.Get());
    // The same request now has to pick the sitting waypoint: the target depends on the patient's
    // posture, not on the caller.
    h->SitPatient();
    h->LookAt_PatientFace();
    // One frame is enough for the variable, but the camera needs the full second to arrive.
    Frames(60);
    EXPECT_EQ(Scenario()->GetObject("lookTarget").Get(), h->patientFaceSitWaypoint.Get());
    engine::Vec3 cam = engine::Camera::Main(engine)->transform().position();
    engine::Vec3 goal = h->patientFaceSitWaypoint->transform().position();
    EXPECT_LT((cam - goal).Length(), 1e-3f);
}

TEST_F(SceneTest, WalksEndAsTheirNumberSays) {
    auto* doctor = Component<NS1A_DoctorMovement>("NS1A_Staff");
    auto* nurse = Component<NS1A_NurseMovement>("NS1A_Staff");
    engine::GameObject* doc = doctor->doctorObject.Get();

    doctor->StartMoving(2);
    EXPECT_TRUE(doc->activeSelf());
    EXPECT_TRUE(doc->GetComponent<engine::Animation>()->IsPlaying("Walk"));
    driver.Seconds(2.9f);
    // The count runs on through the whole test, for doctor and nurse together: 1 after this walk,
    // still 1 after the doctor's walk 1, then 2 and 3.
    EXPECT_EQ(Events("ActionDone"), 1);
    EXPECT_TRUE(doc->GetComponent<engine::Animation>()->IsPlaying("Idle"));
    engine::Vec3 end = doctor->endPoint[2]->transform().localPosition();
    EXPECT_LT((doc->transform().localPosition() - end).Length(), 1e-4f);

    // This walk ends with the doctor hidden and sends no ActionDone, so a story step waiting for
    // that event would not advance after it.
    doctor->StartMoving(1);
    driver.Seconds(2.9f);
    EXPECT_FALSE(doc->activeSelf());
    EXPECT_EQ(Events("ActionDone"), 1);

    doctor->StartMoving(0);  // at the bedside he works, then stands idle
    driver.Seconds(2.9f);
    // ActionDone comes on arrival, while he is still working; the story need not wait for the
    // Operate clip to end.
    EXPECT_EQ(Events("ActionDone"), 2);
    EXPECT_TRUE(doc->GetComponent<engine::Animation>()->IsPlaying("Operate"));
    driver.Seconds(2.6f);
    EXPECT_TRUE(doc->GetComponent<engine::Animation>()->IsPlaying("Idle"));

    nurse->StartMoving(0);
    driver.Seconds(2.9f);
    EXPECT_EQ(Events("ActionDone"), 3);
    driver.Seconds(0.3f);  // the last steps, then idle
    EXPECT_TRUE(nurse->nurseObject->GetComponent<engine::Animation>()->IsPlaying("Idle"));
    // The flag is a request picked up by the component's frame update, which clears it so that one
    // request starts one walk.
    nurse->callFunction = true;  // the same walk again on the next frame
    Frames(1);
    EXPECT_TRUE(nurse->nurseObject->GetComponent<engine::Animation>()->IsPlaying("Walk"));
    EXPECT_FALSE(nurse->callFunction);

    nurse->StartMoving(5);
    EXPECT_TRUE(log.Contains("walk 5 has no start point"));
}

TEST_F(SceneTest, TheMaskKeepsInStepWithThePatientsBreathing) {
    auto* h = handler();
    engine::Animation* patient = h->patientAnimation.Get();
    engine::Animation* mask = h->maskGO->GetComponent<engine::Animation>();
    // Lets the patient's clip run well past its start, so a mask that merely began at zero when
    // switched on would not match.
    Frames(50);
    h->maskGO->SetActive(true);
    Frames(1);
    EXPECT_NEAR(mask->State("mask_breathing")->time, patient->State("asthma_laydown")->time, 1e-4f);
    mask->State("mask_breathing")->time = 0;  // drifted
    h->SetPatientAnimation(2);
    Frames(1);
    EXPECT_NEAR(mask->State("mask_breathing")->time, patient->State("normal")->time, 1e-4f);
}

}  // namespace

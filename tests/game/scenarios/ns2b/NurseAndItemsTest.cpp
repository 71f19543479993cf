#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Templates.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "game/core/Constants.h"
#include "game/effects/ItmClick.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/QuizFixture.h"
#include "game/scenarios/ns2b/NS2B_QuizHotSpotNurse.h"
#include "game/scenarios/ns2b/NS2B_QuizRemovePatientItm.h"

using namespace ward;

namespace {

constexpr const char* kRight = "Excellent answer!";
constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again. h";  // with the quiz's hint

// Quizzes 100 and 101 for markers 0 and 1; marker 2's quiz 102 is missing.
constexpr const char* kQuizzes = R"(<QuizList>
  <Quiz><ID>100</ID><Hint>h</Hint><Type>MCQ</Type><Question>Q100</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>101</ID><Hint>h</Hint><Type>MCQ</Type><Question>Q101</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>2</Answer></Quiz>
</QuizList>)";

class NS2BPartsTest : public wardtest::QuizTest {
protected:
    engine::GameObject* Make(const std::string& name, std::function<void(engine::GameObject&)> fill) {
        engine.templates().Register("Test/" + name, std::move(fill));
        return engine.templates().Instantiate("Test/" + name, &uiRoot->gameObject());
    }
    int Events(const std::string& name) {
        int n = 0;
        for (auto& e : flow->attemptLog().Entries()) n += e.kind == "event" && e.what == name;
        return n;
    }
    void Dismiss(const char* line) {
        LineDone();
        EXPECT_EQ(Text(kDialogText), line);
        Tap(kNextButton);
        Frames(1);
    }
};

class HotSpotNurseTest : public NS2BPartsTest {
protected:
    NS2B_QuizHotSpotNurse* nurse = nullptr;
    MCQControl* mcq = nullptr;
    void SetUp() override {
        NS2BPartsTest::SetUp();
        SetDocument(Enums::Properties::QuizInfo, kQuizzes);
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
        engine::GameObject* go = Make("Nurse", [](engine::GameObject& root) {
            auto* markers = root.AddComponent<HotSpotMarkers>();
            for (int i = 0; i < NS2B_QuizHotSpotNurse::kMarkers; ++i) {
                engine::GameObject* t = root.engine().CreateObject("Target" + std::to_string(i), &root);
                t->transform().SetLocalPosition({-300.f + 300 * static_cast<float>(i), 0, 0});
                t->AddComponent<engine::Sprite>()->SetSize(80, 80);
                markers->refTargets.emplace_back(t);
            }
            root.AddComponent<NS2B_QuizHotSpotNurse>();
            root.SetActive(false);
        });
        nurse = go->GetComponent<NS2B_QuizHotSpotNurse>();
        nurse->Show();
        Frames(1);
        mcq = Panel<MCQControl>(Constants::ResourcePath::MCQ);
        ASSERT_NE(mcq, nullptr);
    }
    void Tap(int marker) { nurse->hotSpotMarkers->OnMarkerTest(marker); }
    bool MarkerShown(int i) { return nurse->hotSpotMarkers->markers()[static_cast<std::size_t>(i)]->gameObject().activeSelf(); }
    void Answer(int option) {
        mcq->SelectOption(option);
        mcq->OnClick_Submit();
    }
};

// Each marker opens its quiz id + 100 with the full flow, which scores it; a tap while a quiz is
// open is ignored; a quiz that is missing counts as offered and missed and the story goes on;
// after the last, the graph's OnCorrect brings one more ActionDone, and only one.
TEST_F(HotSpotNurseTest, EachMarkerOpensItsQuizAndTheLastEndsTheExercise) {
    Tap(0);
    Frames(1);
    EXPECT_TRUE(mcq->gameObject().activeSelf());
    EXPECT_FALSE(MarkerShown(0));
    Tap(1);  // under the open quiz: nothing
    EXPECT_TRUE(MarkerShown(1));
    EXPECT_EQ(nurse->numClicked, 1);
    Answer(0);
    Dismiss(kRight);
    EXPECT_EQ(Events("ActionDone"), 1);
    nurse->OnCorrect();
    EXPECT_EQ(Events("ActionDone"), 1);
    Tap(0);  // answered: nothing
    EXPECT_EQ(nurse->numClicked, 1);

    Tap(1);
    Frames(1);
    Answer(0);
    Dismiss(kTryAgain);
    Answer(1);
    Dismiss(kRight);
    EXPECT_EQ(Events("ActionDone"), 2);
    nurse->OnCorrect();
    EXPECT_EQ(Events("ActionDone"), 2);

    log.Clear();
    Tap(2);  // quiz 102 is missing
    Frames(1);
    EXPECT_TRUE(log.Contains("quiz 102: no quiz has this id", engine::LogLevel::Error));
    EXPECT_FALSE(mcq->gameObject().activeSelf());
    EXPECT_EQ(Events("ActionDone"), 3);
    nurse->OnCorrect();
    EXPECT_EQ(Events("ActionDone"), 4);
    nurse->OnCorrect();  // the graph may call it again: no third end
    EXPECT_EQ(Events("ActionDone"), 4);
    EXPECT_EQ(Global("currentScore"), 15);
    EXPECT_EQ(Global("totalScore"), 30);
}

// --- the patient's items ---------------------------------------------------------------------

class RemoveItemsTest : public NS2BPartsTest {
protected:
    NS2B_QuizRemovePatientItm* items = nullptr;
    engine::GameObject* patient = nullptr;

    // The patient's points and the items in front of a camera, so a tap goes through the real
    // 3D tap path. `pairs` items have a point to go on.
    void Build(int pairs) {
        engine::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0, 0, -5});
        patient = engine.CreateObject("Patient");
        const char* points[] = {"Ear", "WristL", "WristR"};
        std::vector<engine::GameObject*> made;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* p = engine.CreateObject(points[i], patient);
            p->transform().SetLocalPosition({-1.5f + 1.5f * static_cast<float>(i), 0, 0});
            made.push_back(p);
        }
        engine.templates().Register("Test/Items", [&made, pairs](engine::GameObject& root) {
            auto* q = root.AddComponent<NS2B_QuizRemovePatientItm>();
            const char* names[] = {"Earring", "Watch", "Bracelet"};
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* item = root.engine().CreateObject(names[i], &root);
                item->AddComponent<engine::BoxCollider>();
                item->AddComponent<ItmClick>();
                item->SetActive(false);
                q->items[static_cast<std::size_t>(i)] = item;
                if (i < pairs) q->patientRefPoints[static_cast<std::size_t>(i)] = made[static_cast<std::size_t>(i)];
            }
            root.SetActive(false);
        });
        items = engine.templates().Instantiate("Test/Items", nullptr)->GetComponent<NS2B_QuizRemovePatientItm>();
    }
    void Tap3D(const std::string& name) {
        auto r = driver.Tap3D(name);
        ASSERT_TRUE(r.ok) << r.error;
        Frames(1);
    }
};

// Shown, each item sits on its point of the patient; every tap takes one off; the third sends
// SceneEventDone once. Hidden, the items leave the patient.
TEST_F(RemoveItemsTest, EveryItemTappedOffEndsTheExercise) {
    Build(3);
    items->Show();
    Frames(1);
    engine::GameObject* watch = driver.FindPath("Patient/WristL/Watch");
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(watch->activeInHierarchy());
    Tap3D("Patient/Ear/Earring");
    Tap3D("Patient/WristL/Watch");
    EXPECT_FALSE(watch->activeSelf());
    EXPECT_EQ(Events("SceneEventDone"), 0);
    Tap3D("Patient/WristR/Bracelet");
    EXPECT_EQ(items->itmClicked, 3);
    EXPECT_EQ(Events("SceneEventDone"), 1);
    items->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(driver.FindPath("Patient/WristL/Watch"), nullptr);
    EXPECT_EQ(watch->parent(), &items->gameObject());
}

// With a point missing, the item is left out (logged) and the exercise ends with the others.
TEST_F(RemoveItemsTest, AnItemWithoutItsPointIsLeftOut) {
    Build(2);
    items->Show();
    Frames(1);
    EXPECT_TRUE(log.Contains("item 2 or its point on the patient is not set"));
    EXPECT_FALSE(driver.FindPath("Bracelet") && driver.FindPath("Bracelet")->activeInHierarchy());
    Tap3D("Patient/Ear/Earring");
    Tap3D("Patient/WristL/Watch");
    EXPECT_EQ(Events("SceneEventDone"), 1);
}

}  // namespace

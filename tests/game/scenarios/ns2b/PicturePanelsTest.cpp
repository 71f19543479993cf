/*
 * Steps picture and sound panels through their frames and checks what they show or play and when
 * their Continue button wakes. Build puts together either picture panel, and Shown turns the
 * pictures of successive frames into a string to compare with the expected run. The sound panel
 * has another shape, so its test builds it in place. Frames spent in Shown are part of the wait
 * for Continue, so the counts in a test belong together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/quiz/QuizFixture.h"
#include "game/scenarios/ns2b/NS2B_PanelImgAnim.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"
#include "game/scenarios/ns2b/NS2B_PanelSound.h"

using namespace ward;
using Names = std::vector<std::string>;

namespace {

// A panel with its picture, label and Continue button, as the scene sets them.
class PicturePanelTest : public wardtest::QuizTest {
protected:
    template <class P>
    P* Build(const char* name) {
        engine::GameObject* o = engine.CreateObject(name, &uiRoot->gameObject());
        o->SetActive(false);
        o->AddComponent<engine::Panel>()->SetDepth(5);
        auto* p = o->AddComponent<P>();
        engine::GameObject* img = engine.CreateObject("Picture", o);
        p->imgSprite = img->AddComponent<engine::Sprite>();
        engine::GameObject* button = engine.CreateObject("ContinueButton", o);
        button->transform().SetLocalPosition({0, -250, 0});
        button->AddComponent<engine::Sprite>()->SetSize(200, 80);
        p->btnContinue = button->AddComponent<engine::Button>();
        engine::GameObject* text = engine.CreateObject("Text", o);
        // The label field is named differently in the two panel types; if constexpr leaves the
        // branch not taken uninstantiated, so P needs just its own field.
        if constexpr (std::is_same_v<P, NS2B_PanelImgAnim>) p->lblHeading = text->AddComponent<engine::Label>();
        else p->lblDescription = text->AddComponent<engine::Label>();
        o->SetActive(true);
        return p;
    }
    // The frame shown after each of `frames` frames, as a string: "aab..."; '-' for none.
    template <class P>
    std::string Shown(P* p, int frames) {
        // Each frame is run before the picture is read, so the first character is the state after
        // one frame. Sprite names of one letter keep characters and frames in step.
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            seen += p->imgSprite->gameObject().activeSelf() ? p->imgSprite->spriteName() : "-";
        }
        return seen;
    }
};

// The phases as the graph sets them up: two frames alternate every 17 frames at 60 a second,
// one frame stays, none shows no picture; Continue wakes after 3 s whatever the frames.
TEST_F(PicturePanelTest, FramesCycleEveryQuarterSecondAndContinueWakesAfterThreeSeconds) {
    struct Case {
        Names names;
        std::string first40;
    };
    // The picture changes in the 17th and the 34th frame after the set-up, which gives 16 + 17 + 7
    // = 40 characters.
    const Case cases[] = {
        {{"a", "b"}, std::string(16, 'a') + std::string(17, 'b') + std::string(7, 'a')},
        {{"a"}, std::string(40, 'a')},
        {{}, std::string(40, '-')},
    };
    // One panel serves the three cases, so a new ImgSetup also has to disable Continue again and
    // restart its wait.
    auto* panel = Build<NS2B_PanelImgAnim>("ImgAnim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        // Called by name with a list of texts, as the graph does.
        engine::CallOperation(panel->gameObject(), "ImgSetup", {engine::Value("Distention Phase"), engine::Value(c.names)});
        EXPECT_EQ(panel->lblHeading->text(), "Distention Phase");
        EXPECT_FALSE(panel->btnContinue->isEnabled());
        EXPECT_EQ(Shown(panel, 40), c.first40);
        // Shown has used 40 frames, so 141 more make 181 with Continue still asleep; the 182nd
        // wakes it.
        Frames(181 - 40);
        EXPECT_FALSE(panel->btnContinue->isEnabled());
        Frames(1);
        EXPECT_TRUE(panel->btnContinue->isEnabled());
    }
    EXPECT_TRUE(log.Contains("set up with no pictures"));
}

TEST_F(PicturePanelTest, ContinueSendsActionDoneAndHides) {
    auto* panel = Build<NS2B_PanelImgAnim>("ImgAnim");
    panel->btnContinue->AddOnClick(engine::Callback::Of(panel, &NS2B_PanelImgAnim::OnBtnContinue));
    panel->ImgSetup("Obstruction Phase", {"a"});
    Frames(181);
    EXPECT_FALSE(panel->btnContinue->isEnabled());
    Frames(1);
    Tap("UIRoot/ImgAnim/ContinueButton");
    EXPECT_EQ(ActionDones(), 1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// Show takes one picture and the document's backslash-n line breaks; shown again, the
// scrolled text starts at its top.
TEST_F(PicturePanelTest, DescriptionShowsOnePictureWithLineBreaksFromTheTop) {
    auto* panel = Build<NS2B_PanelImgDesc>("ImgDesc");
    engine::GameObject* scroll = engine.CreateObject("Scroll", &panel->gameObject());
    auto* clip = scroll->AddComponent<engine::Panel>();
    panel->scrollViewQuestion = scroll->AddComponent<engine::ScrollView>();
    // Starts a cycle of two pictures and runs past its first change, so the steady picture checked
    // after the last Show also proves that the cycle was dropped.
    panel->ImgSetup("Necrosis Phase", {"a", "b"});
    Frames(20);
    panel->Hide();
    panel->Show("a", "");
    Frames(1);
    // The offset and position after a Show are taken as the top, to compare with once the text has
    // been scrolled away.
    engine::Vec2 topOffset = clip->clipOffset();
    engine::Vec3 topPosition = scroll->transform().localPosition();
    panel->Hide();
    scroll->transform().SetLocalPosition({0, 300, 0});  // read down to the end
    clip->SetClipOffset({0, -300});
    EXPECT_FALSE(panel->gameObject().activeSelf());

    // The first break is a backslash and an n in memory, which becomes a line break. The text ends
    // in two backslashes and an n: the second backslash goes with the n and the first stays, so
    // the label ends in a backslash and a line break.
    panel->Show("c", "Wound day 1\\nClean and dry.\\\\n");
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->lblDescription->text(), "Wound day 1\nClean and dry.\\\n");
    EXPECT_EQ(Shown(panel, 40), std::string(40, 'c'));
    EXPECT_EQ(clip->clipOffset(), topOffset);
    EXPECT_EQ(scroll->transform().localPosition(), topPosition);
}

// Continue wakes only once every sound was played, in any order; a sound stops the one before,
// and Continue stops the last.
TEST_F(PicturePanelTest, SoundPanelNeedsEverySoundAndPlaysOneAtATime) {
    engine::GameObject* o = engine.CreateObject("Sounds", &uiRoot->gameObject());
    o->SetActive(false);
    o->AddComponent<engine::Panel>()->SetDepth(5);
    auto* panel = o->AddComponent<NS2B_PanelSound>();
    const char* names[] = {"BowelNormal", "BowelHypoactive", "BowelHyperactive", "BowelAbsent"};
    // Buttons 0 to 3 are sounds and 4 is Continue, which is left out of btnAudios. Centres 200
    // apart with a width of 150 leave gaps of 50, so the buttons do not overlap.
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* b = engine.CreateObject(i < 4 ? names[i] : "Continue", o);
        b->transform().SetLocalPosition({-400.0f + 200 * static_cast<float>(i), 0, 0});
        b->AddComponent<engine::Sprite>()->SetSize(150, 80);
        auto* button = b->AddComponent<engine::Button>();
        if (i == 4) {
            panel->btnContinue = button;
            button->AddOnClick(engine::Callback::Of(panel, &NS2B_PanelSound::OnBtnContinue));
            continue;
        }
        NS2B_PanelSound::BtnAudioBind bind;
        bind.btn = button;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = names[i];
        clip->length = 4;
        bind.sfx.audioClip = clip;
        panel->btnAudios.push_back(std::move(bind));
    }
    o->SetActive(true);
    Frames(1);
    // One digit per sound in the order of btnAudios, so a single 1 also shows that the others are
    // silent.
    auto playing = [&] {
        std::string s;
        for (auto& b : panel->btnAudios) s += b.sfx.isPlaying() ? '1' : '0';
        return s;
    };
    // Four presses but three different sounds, as sound 2 comes twice: counting presses instead of
    // sounds would wake Continue too early.
    const std::pair<int, const char*> presses[] = {{2, "0010"}, {0, "1000"}, {2, "0010"}, {3, "0001"}};
    for (auto [i, now] : presses) {
        Tap(std::string("UIRoot/Sounds/") + names[i]);
        EXPECT_EQ(playing(), now);
        EXPECT_FALSE(panel->btnContinue->isEnabled());
    }
    Tap("UIRoot/Sounds/BowelHypoactive");
    EXPECT_EQ(playing(), "0100");
    EXPECT_TRUE(panel->btnContinue->isEnabled());
    Tap("UIRoot/Sounds/Continue");
    EXPECT_EQ(playing(), "0000");
    EXPECT_EQ(ActionDones(), 1);
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace

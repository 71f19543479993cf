/*
 * Plays scripts and direct driver calls against the demo scene and compares the results, the error
 * texts and the frame counts. The fixture registers and loads the scene before each test; Play
 * then parses a text and runs it through a Driver on the fixture's engine, which keeps its state
 * between calls within a test. Error cases are told apart by status: 2 for a text that does not
 * parse, 1 for one that fails while running. Frame counts matter as much as messages, since they
 * show whether anything ran and whether a run repeats exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DemoScene.h"
#include "apps/wardsim/driver/Driver.h"
#include "apps/wardsim/driver/Script.h"
#include "apps/wardsim/driver/UiDump.h"
#include "support/EngineFixture.h"

using namespace engine;
using wardsim::Driver;
using wardsim::Script;

namespace {

const std::string kDemo = std::string(WARDSIM_SOURCE_DIR) + "/tests/playthroughs/driver_demo.txt";

class ScriptTest : public wardtest::EngineTest {
protected:
    void SetUp() override {
        // The name must be registered before it can be loaded, and tests load it again by the same
        // name to start afresh.
        engine.scenes().Register("DriverDemo", drivertest::BuildDemo);
        engine.scenes().LoadScene("DriverDemo");
    }
    // 0, 1 or 2 as the headless runner would return, with what went to the error stream.
    int Play(const std::string& text, std::string* errors = nullptr) {
        std::string error;
        // Parsing covers the whole text before a driver exists, so an error on the last line stops
        // the first from running too.
        auto script = Script::Parse(text, "test.txt", error);
        if (!script) {
            if (errors) *errors = error;
            return 2;
        }
        Driver d(engine);
        std::ostringstream err;
        int status = script->Play(d, err);
        if (errors) *errors = err.str();
        return status;
    }
    // Gives the printed form of the value: a string comes with its quotes, a number without. The
    // variable must exist, because the result is used unchecked.
    std::string Var(const std::string& name) { return Driver(engine).Variable(name)->ToString(); }
};

TEST_F(ScriptTest, TheDemoScriptPlaysToItsEndTheSameWayEveryTime) {
    std::ostringstream err;
    EXPECT_EQ(Script::PlayFile(engine, kDemo, 1.0f / 60.0f, err), 0) << err.str();
    nlohmann::json first = wardsim::UiDump::Visible(engine);
    // Taken right after the run, as the measure for the second engine. Equal frames and an equal
    // widget list show that the outcome does not depend on what the process did before.
    long frames = engine.clock().frameCount();
    EXPECT_EQ(Var("playerName"), "\"Ana Lim\"");

    // A fresh engine set up just as the fixture does it, so both runs start from the same state.
    Engine again;
    again.scenes().Register("DriverDemo", drivertest::BuildDemo);
    again.scenes().LoadScene("DriverDemo");
    std::ostringstream err2;
    EXPECT_EQ(Script::PlayFile(again, kDemo, 1.0f / 60.0f, err2), 0) << err2.str();
    EXPECT_EQ(wardsim::UiDump::Visible(again), first);
    EXPECT_EQ(again.clock().frameCount(), frames);
}

TEST_F(ScriptTest, MalformedScriptsAreRefusedBeforeTheyRunWithFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {Case{"frames 2\njump UIRoot/X", "test.txt:2: unknown command \"jump\""},
                   Case{"tap", "test.txt:1: expected tap TARGET"},
                   Case{"frames -3", "test.txt:1: frames: N must be a whole number"},
                   Case{"key shift", "unknown key \"shift\""},
                   Case{"gesture 1,2@0 3,4", "\"3,4\" is not a point X,Y@SECONDS"},
                   Case{"wait-text UIRoot/X \"open", "test.txt:1: a quoted text is not closed"},
                   Case{"type UIRoot/X \"a\\tb\"", "unknown escape \\t"},
                   Case{"wait-visible UIRoot/X 0s", "the limit must be a whole number of frames (0 or more) or real seconds"},
                   Case{"wait-text UIRoot/X \"a\" 5x", "the limit must be"},
                   Case{"wait-hidden UIRoot/X -2", "the limit must be"}}) {
        SCOPED_TRACE(c.text);
        std::string errors;
        long before = engine.clock().frameCount();
        EXPECT_EQ(Play(c.text, &errors), 2);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(engine.clock().frameCount(), before);  // nothing ran
    }
    EXPECT_EQ(Play("# only a comment\n\n   \nframes 1 # and a trailing one"), 0);
}

TEST_F(ScriptTest, AFailedExpectationOrActionEndsTheScriptAndSaysWhere) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The "Goo" case fixes the typing speed: after 5 frames three characters are shown. Tapping
    // "Next" fails because the dialog hides its button while it types.
    for (Case c : {Case{"frames 1\nexpect-var dialogState 3\nframes 100", "test.txt:2: expect-var: dialogState is 2, expected 3"},
                   Case{"expect-var dialogState two", "dialogState is int; \"two\" is not one"},
                   Case{"expect-var nothing 1", "no state-machine variable nothing"},
                   Case{"wait-text UIRoot/Panel_Dialog/Text \"Bye\" 5", "UIRoot/Panel_Dialog/Text shows \"Goo\", not \"Bye\", after 5 frames"},
                   Case{"tap \"Next\"", "test.txt:1: tap: no visible label shows \"Next\""},
                   Case{"tap UIRoot/Nowhere", "no object UIRoot/Nowhere"},
                   Case{"tap UIRoot/Panel_Dialog/Text", "is covered by UIRoot/Panel_Dialog/Background"},
                   Case{"type UIRoot/DropArea \"x\"", "took no keyboard focus"},
                   Case{"expect-hidden UIRoot/NameInput", "UIRoot/NameInput is visible"}}) {
        SCOPED_TRACE(c.text);
        // Reloading puts the dialog back to the start of its line. Without it, frames run by
        // earlier cases would have typed further, and the expected "Goo" would not match.
        engine.scenes().LoadScene("DriverDemo");
        std::string errors;
        EXPECT_EQ(Play(c.text, &errors), 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

// A limit in seconds is real time, for what a partner's device does: the frames are paced to
// the clock instead of running as fast as they can.
TEST_F(ScriptTest, ARealTimeWaitPacesItsFramesAndFailsAfterItsSeconds) {
    std::string errors;
    long before = engine.clock().frameCount();
    // Nothing hides the name field, so the wait is bound to run into its limit.
    EXPECT_EQ(Play("wait-hidden UIRoot/NameInput 0.25s", &errors), 1);
    EXPECT_NE(errors.find("test.txt:1: wait-hidden: UIRoot/NameInput still visible after 0.25 s"), std::string::npos) << errors;
    long frames = engine.clock().frameCount() - before;
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 16);  // 15 frames of 1/60 s fill 0.25 s; as fast as they can, thousands would run
    EXPECT_EQ(Play("wait-visible UIRoot/NameInput 5s"), 0);  // met at once: no waiting
}

TEST_F(ScriptTest, TapsMustLandOnTheirTarget) {
    Driver d(engine);
    // The button appears only after the line is typed, at least 0.4 s, and 60 frames leave room
    // for that. "Next" is the label's text here, not an object path.
    ASSERT_TRUE(d.WaitVisible("Next", true, 60));
    // Something drawn over the button takes the tap: the driver says so instead of tapping.
    GameObject* cover = drivertest::Add(engine, "Cover", engine.scenes().Find("UIRoot"), {420, -300});
    auto* p = cover->AddComponent<Panel>();
    // The dialog's panel has depth 10, so 20 puts the whole cover in front of it, even though the
    // sheet's own depth is 0. The cover sits at (420, -300), the button's centre: the dialog at
    // (0, -250) plus (420, -50).
    p->SetDepth(20);
    auto* s = drivertest::AddWidget<Sprite>(engine, "Sheet", cover, {0, 0}, {300, 300});
    s->raycastTarget = true;
    Driver::Result r = d.Tap("Next", true);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("covered by UIRoot/Cover/Sheet"), std::string::npos) << r.error;
    // The same goes for a 3D object behind a widget.
    s->transform().SetLocalPosition({-233, 300, 0});  // over the bed's screen point
    r = d.Tap3D("Bed");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("behind the widget UIRoot/Cover/Sheet"), std::string::npos) << r.error;
    cover->SetActive(false);
    // With the cover hidden the same tap succeeds. The count of 1 below also shows that the
    // refused try did not reach the bed.
    EXPECT_TRUE(d.Tap3D("Bed"));
    EXPECT_EQ(Var("taps"), "1");
}

TEST_F(ScriptTest, GesturesArriveAsTimedDragsInScreenPixels) {
    std::vector<std::pair<double, Vec2>> seen;
    auto* pad = engine.scenes().Find("UIRoot/SwabPad")->GetComponent<EventListener>();
    pad->onDrag.Subscribe([&](GameObject*, const PointerEvent& e) { seen.push_back({engine.clock().time(), e.screenPosition}); });
    Driver d(engine);
    double start = engine.clock().time();
    ASSERT_TRUE(d.Gesture({{{800, 200}, 0}, {{900, 200}, 0.5f}, {{900, 300}, 1.0f}}));
    // The first of the three points is the press, so only the other two arrive as drags.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, (Vec2{900, 200}));
    EXPECT_EQ(seen[1].second, (Vec2{900, 300}));
    // A point is delivered on a frame at or after its time, so the test expects one frame of 1/60
    // s beyond 0.5 s and allows one frame either way.
    EXPECT_NEAR(seen[0].first - start, 0.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(seen[1].first - start, 1.0 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Var("strokes"), "1");
    // A single point has nowhere to drag to and is refused.
    EXPECT_FALSE(d.Gesture({{{800, 200}, 0}}));
}

TEST_F(ScriptTest, UiDumpListsWhatTheScreenShows) {
    Driver d(engine);
    ASSERT_TRUE(d.WaitVisible("Next", true, 60));
    nlohmann::json ui = wardsim::UiDump::Visible(engine);
    // Captures the list by reference, so after ui is reassigned below the same lambda searches the
    // new dump. A path that is not listed gives a null value.
    auto find = [&](const std::string& path) {
        for (auto& w : ui)
            if (w["path"] == path) return w;
        return nlohmann::json();
    };
    // The rectangle is given by its lowest x and y: the centre (420, -300) less half of 120 by 50
    // gives 360 and -325. The text comes from the label below the button.
    EXPECT_EQ(find("UIRoot/Panel_Dialog/NextButton"),
              (nlohmann::json{{"path", "UIRoot/Panel_Dialog/NextButton"}, {"kind", "Button"}, {"text", "Next"}, {"enabled", true},
                              {"rect", {{"x", 360}, {"y", -325}, {"w", 120}, {"h", 50}}}}));
    EXPECT_EQ(find("UIRoot/NameInput")["kind"], "Input");
    EXPECT_EQ(find("UIRoot/NameInput")["text"], "Your name");
    EXPECT_EQ(find("UIRoot/0")["kind"], "DragDropItem");
    EXPECT_EQ(find("UIRoot/Panel_Dialog/Text")["text"], "Good morning, nurse.");
    engine.scenes().Find("UIRoot/Panel_Dialog/NextButton")->GetComponent<Button>()->SetIsEnabled(false);
    ui = wardsim::UiDump::Visible(engine);
    EXPECT_EQ(find("UIRoot/Panel_Dialog/NextButton")["enabled"], false);
    // Hidden widgets are not listed.
    engine.scenes().Find("UIRoot/Panel_Dialog")->SetActive(false);
    // Searching backwards from position 0 gives npos unless the path begins with the panel's, so
    // the panel and everything under it must be gone.
    for (auto& w : wardsim::UiDump::Visible(engine)) EXPECT_EQ(w["path"].get<std::string>().rfind("UIRoot/Panel_Dialog", 0), std::string::npos);
}

}  // namespace

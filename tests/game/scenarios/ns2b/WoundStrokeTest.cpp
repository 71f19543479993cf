#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UISystem.h"
#include "game/quiz/SpriteEventListener.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundCircular.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundDiagonal.h"
#include "game/ui/PanelFixture.h"

using namespace ward;
using Points = std::vector<wardsim::Driver::GesturePoint>;

namespace {

constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";
constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";
constexpr float kPi = std::numbers::pi_v<float>;

// Touch points as the student draws them, in window pixels (top left, y down), one a frame.
Points Timed(const std::vector<engine::Vec2>& at) {
    Points out;
    for (std::size_t i = 0; i < at.size(); ++i) out.push_back({at[i], static_cast<float>(i) / 60.0f});
    return out;
}

// An arc around `centre` of `radius` pixels from `fromDeg` (0 at the top, growing clockwise as
// seen on screen) turning `turnDeg` (negative: counter-clockwise), a point every 5 degrees.
std::vector<engine::Vec2> Arc(engine::Vec2 centre, float radius, float fromDeg, float turnDeg) {
    std::vector<engine::Vec2> out;
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(turnDeg) / 5)));
    for (int i = 0; i <= steps; ++i) {
        float deg = (fromDeg + turnDeg * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
        out.push_back({centre.x + radius * std::sin(deg), centre.y - radius * std::cos(deg)});
    }
    return out;
}

// Both panels: a swab area that takes the drag, with the wound picture in its middle.
class StrokeTest : public wardtest::PanelTest {
protected:
    engine::GameObject* panel = nullptr;
    engine::Sprite* wound = nullptr;

    template <class T>
    T* Build(const char* name) {
        panel = engine.CreateObject(name, &uiRoot->gameObject());
        panel->SetActive(false);
        panel->AddComponent<engine::Panel>()->SetDepth(5);
        engine::GameObject* area = engine.CreateObject("SwabArea", panel);
        area->AddComponent<engine::Sprite>()->SetSize(1200, 700);
        area->AddComponent<SpriteEventListener>();
        engine::GameObject* w = engine.CreateObject("Wound", panel);
        wound = w->AddComponent<engine::Sprite>();
        wound->SetSize(60, 30);
        T* quiz = panel->AddComponent<T>();
        panel->SetActive(true);
        Frames(1);
        return quiz;
    }
    // The wound's centre on screen now, in window pixels.
    engine::Vec2 WoundOnScreen() { return uiRoot->UIToScreen(wound->worldRect().center()); }
    void Draw(const std::vector<engine::Vec2>& at) {
        auto r = driver.Gesture(Timed(at));
        ASSERT_TRUE(r.ok) << r.error;
    }
    int Sent(const std::string& name) {
        int n = 0;
        for (auto& e : flow->attemptLog().Entries()) n += e.kind == "event" && e.what == name;
        return n;
    }
    void Dismiss(const std::string& line) {
        LineDone();
        EXPECT_EQ(Text(kDialogText), line);
        Tap(kNextButton);
        Frames(1);
    }
};

class CircleTest : public StrokeTest {
protected:
    NS2B_QuizCleanWoundCircular* quiz = nullptr;
    void SetUp() override {
        StrokeTest::SetUp();
        quiz = Build<NS2B_QuizCleanWoundCircular>("CircleExercise");
        engine::GameObject* w = &wound->gameObject();
        quiz->refSprite = w->GetComponent<engine::Sprite>();
    }
    // Judges one stroke on a fresh panel: true if it was accepted.
    bool Accepted(const std::vector<engine::Vec2>& at) {
        panel->SetActive(false);
        panel->SetActive(true);
        Frames(1);
        Draw(at);
        bool right = quiz->success && quiz->angTotal >= 360;
        EXPECT_EQ(quiz->attempt, right ? 0 : 1);
        LineDone();
        EXPECT_EQ(Text(kDialogText), right ? kRight : kTryAgain);
        Tap(kNextButton);
        Frames(1);
        return right;
    }
};

TEST_F(CircleTest, AcceptsOnlyAFullClockwiseTurnClearOfTheWound) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> stroke;
        bool accepted;
    };
    engine::Vec2 c = WoundOnScreen();
    ASSERT_EQ(c, (engine::Vec2{640, 360}));
    auto join = [](std::vector<engine::Vec2> a, const std::vector<engine::Vec2>& b) {
        a.insert(a.end(), b.begin() + 1, b.end());
        return a;
    };
    const Case cases[] = {
        {"clockwise from the top", Arc(c, 100, 0, 360), true},
        {"clockwise from the left, twice round", Arc(c, 150, 270, 720), true},
        {"clockwise, just over a turn", Arc(c, 100, 90, 362), true},
        {"clockwise, 350 degrees", Arc(c, 100, 0, 350), false},
        {"clockwise, 150 degrees from the left", Arc(c, 100, 270, 150), false},
        {"counter-clockwise", Arc(c, 100, 0, -360), false},
        {"a small turn back first", join(Arc(c, 100, 0, -10), Arc(c, 100, -10, 380)), false},
        {"21 pixels from the centre", Arc(c, 21, 0, 360), true},
        {"19 pixels from the centre", Arc(c, 19, 0, 360), false},
        {"dips within 19 pixels on the way", join(join(Arc(c, 100, 0, 180), {{c.x, c.y + 100}, {c.x, c.y + 19}, {c.x, c.y + 100}}), Arc(c, 100, 180, 200)), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Accepted(k.stroke), k.accepted);
    }
}

// The centre is where the wound is when the stroke starts: after the window grows, a circle
// around the wound's new place is judged like one at the old size.
TEST_F(CircleTest, TheCentreFollowsTheWoundAfterAResize) {
    engine.application().SetScreenSize(1920, 1080);
    Frames(1);
    engine::Vec2 c = WoundOnScreen();
    ASSERT_EQ(c, (engine::Vec2{960, 540}));
    EXPECT_TRUE(Accepted(Arc(c, 100, 0, 360)));
    EXPECT_FALSE(Accepted(Arc(c, 100, 270, 150)));
}

// First miss: try again and the panel stays; second: the wrong line, then SceneEventDone and
// the panel closes. Strokes under a final verdict are not judged. Shown again, it counts afresh.
TEST_F(CircleTest, TwoTriesThenTheWrongLineEndsThePanel) {
    engine::Vec2 c = WoundOnScreen();
    Draw(Arc(c, 100, 0, -360));
    EXPECT_EQ(quiz->attempt, 1);
    Dismiss(kTryAgain);
    EXPECT_TRUE(panel->activeSelf());
    Draw(Arc(c, 100, 0, 90));
    EXPECT_EQ(quiz->attempt, 2);
    Draw(Arc(c, 100, 0, 360));  // under the wrong line
    Draw(Arc(c, 100, 0, 90));
    EXPECT_EQ(quiz->attempt, 2);
    EXPECT_EQ(Sent("SceneEventDone"), 0);
    Dismiss(kWrong);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Sent("SceneEventDone"), 1);
    EXPECT_EQ(Sent("ActionDone"), 0);

    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(quiz->attempt, 0);
    Draw(Arc(c, 100, 0, 360));
    Draw(Arc(c, 100, 0, 90));  // under the right line
    EXPECT_EQ(quiz->attempt, 0);
    Dismiss(kRight);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Sent("SceneEventDone"), 2);
}

class DiagonalTest : public StrokeTest {
protected:
    NS2B_QuizCleanWoundDiagonal* quiz = nullptr;
    void SetUp() override {
        StrokeTest::SetUp();
        quiz = Build<NS2B_QuizCleanWoundDiagonal>("DiagonalExercise");
    }
    bool Accepted(const std::vector<engine::Vec2>& at) {
        panel->SetActive(false);
        panel->SetActive(true);
        Frames(1);
        Draw(at);
        bool right = quiz->attempt == 0;
        LineDone();
        EXPECT_EQ(Text(kDialogText), right ? kRight : kTryAgain);
        Tap(kNextButton);
        Frames(1);
        return right;
    }
};

// A straight stroke from `from`, `offDeg` off the required direction (positive: turned
// clockwise on screen), `length` pixels long, a point every 10 pixels.
std::vector<engine::Vec2> Line(engine::Vec2 from, float offDeg, float length) {
    // Down and to the right on screen: (0.65, 1) in window pixels, y down.
    float base = std::atan2(1.0f, 0.65f) + offDeg * kPi / 180;
    std::vector<engine::Vec2> out{from};
    for (float d = std::min(10.0f, length); d <= length + 1e-3f; d += 10)
        out.push_back({from.x + d * std::cos(base), from.y + d * std::sin(base)});
    return out;
}

TEST_F(DiagonalTest, AcceptsOnlyAStrokeDownAndToTheRight) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> stroke;
        bool accepted;
    };
    engine::Vec2 s{400, 150};
    std::vector<engine::Vec2> bent = Line(s, 0, 150);
    for (engine::Vec2 p : Line(bent.back(), 90, 100)) bent.push_back(p);  // ends 34 degrees off, seen from the start
    std::vector<engine::Vec2> perpendicular, backToStart{s, {s.x, s.y}, {s.x + 13, s.y + 20}, s, {s.x + 65, s.y + 100}};
    for (int k = 1; k <= 8; ++k) perpendicular.push_back({s.x + 20.0f * static_cast<float>(k - 1), s.y - 13.0f * static_cast<float>(k - 1)});
    const Case cases[] = {
        {"along (0.65, -1)", {s, {s.x + 65, s.y + 100}, {s.x + 130, s.y + 200}, {s.x + 195, s.y + 300}}, true},
        {"a short stroke", {s, {s.x + 13, s.y + 20}}, true},
        {"17 degrees off, clockwise", Line(s, 17, 300), true},
        {"17 degrees off, counter-clockwise", Line(s, -17, 300), true},
        {"20 degrees off, clockwise", Line(s, 20, 300), false},
        {"20 degrees off, counter-clockwise", Line(s, -20, 300), false},
        {"up and to the left", Line(s, 180, 200), false},
        {"bends away after a good start", bent, false},
        {"perpendicular, along (20, 13)", perpendicular, false},
        {"touches back on its start point", backToStart, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Accepted(k.stroke), k.accepted);
    }
}

TEST_F(DiagonalTest, TwoTriesThenTheWrongLineEndsThePanelWithActionDone) {
    engine::Vec2 s{400, 150};
    Draw(Line(s, 90, 100));
    Dismiss(kTryAgain);
    EXPECT_TRUE(panel->activeSelf());
    Draw(Line(s, -90, 100));
    Draw(Line(s, 0, 100));  // under the wrong line
    EXPECT_EQ(quiz->attempt, 2);
    Dismiss(kWrong);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(ActionDones(), 1);
    EXPECT_EQ(Sent("SceneEventDone"), 0);

    panel->SetActive(true);
    Frames(1);
    Draw(Line(s, 0, 100));
    Draw(Line(s, 90, 100));  // under the right line
    EXPECT_EQ(quiz->attempt, 0);
    Dismiss(kRight);
    EXPECT_EQ(ActionDones(), 2);
}

}  // namespace

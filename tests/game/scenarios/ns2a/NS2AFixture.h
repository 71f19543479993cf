#pragma once
// The peptic ulcer exercises on the panel fixture: each test builds the exercise it drives
// from a template (so its fields are set before it wakes), with real widgets, drags and taps,
// the real dialog panel and the flow manager sending to the echo graph.
#include <functional>
#include <string>

#include "engine/scene/Templates.h"
#include "engine/widgets/Sprite.h"
#include "game/ui/PanelFixture.h"

namespace wardtest {

inline constexpr const char* kRight = "Excellent answer!";
inline constexpr const char* kWrong = "Sorry, it is incorrect.";
inline constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";

class NS2ATest : public PanelTest {
protected:
    // A new object under the UI root named `name`, filled by `fill` before anything on it wakes.
    engine::GameObject* Make(const std::string& name, std::function<void(engine::GameObject&)> fill) {
        engine.templates().Register("Test/" + name, std::move(fill));
        return engine.templates().Instantiate("Test/" + name, &uiRoot->gameObject());
    }
    // A child with a sprite of `size` at `at`, the way every tappable or draggable part is drawn.
    static engine::GameObject* Part(engine::GameObject& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size = {80, 80}) {
        engine::GameObject* go = parent.engine().CreateObject(name, &parent);
        go->transform().SetLocalPosition({at.x, at.y, 0});
        go->AddComponent<engine::Sprite>()->SetSize(size.x, size.y);
        return go;
    }
    void Dismiss(const std::string& expected) {
        LineDone();
        EXPECT_EQ(Text(kDialogText), expected);
        Tap(kNextButton);
        Frames(2);
    }
    int Events(const std::string& name) {
        int n = 0;
        for (auto& e : flow->attemptLog().Entries()) n += e.kind == "event" && e.what == name;
        return n;
    }
    std::string Last() { return std::string(graph->CurrentState()); }
    void ZeroScores() {
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
    }
    // Scores at zero and the exercises' tries forgotten, for the next case of a table.
    void Fresh() {
        ZeroScores();
        flow->SetRunningFSM(&graph->gameObject());
    }
};

}  // namespace wardtest

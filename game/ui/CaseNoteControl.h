#pragma once
// The case-note folder: the note of the current step on five tabs (Clinical, Labs, Diagnosis,
// Progress Note, IMR). The Clinical tab has a page of three texts; the other four share one
// scrolling page. Opening it tells the graph (OpenCaseNote); closing it runs the return
// action once, after the folder is hidden, so the action may open the notes again.
#include <array>

#include "engine/math/Color.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/ui/CaseNoteInfo.h"

namespace engine {
class GameObject;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

namespace ward {

class CaseNoteControl : public engine::Component {
public:
    static constexpr int kTabCount = 5;

    struct Tab {
        engine::Handle<engine::Sprite> sprite;
        engine::Handle<engine::Label> label;
    };

    engine::Handle<engine::GameObject> clinicalObject;
    engine::Handle<engine::GameObject> otherTabObject;
    engine::Handle<engine::ScrollView> scrollView;
    engine::Handle<engine::Label> generalLabel;
    engine::Handle<engine::Label> scenarioLabel, presentLabel, pastLabel;
    engine::Color deselectColor{0.35f, 0.35f, 0.4f, 1}, selectedColor{1, 1, 1, 1};
    std::array<Tab, kTabCount> tabs;
    engine::Callback returnEvent;
    int currentSelectedTab = 0;
    CaseNoteInfo data;

    void SetupCaseNote(const CaseNoteInfo& info);
    void OpenCaseNote(engine::Callback close);
    // Tabs counted from 1 here, as the graph counts them.
    void OpenCaseNote(int tabNumber, engine::Callback close);
    void TabOnClick(int tabNumber);
    void OnClick_Clinical() { TabOnClick(0); }
    void OnClick_Labs() { TabOnClick(1); }
    void OnClick_Diagnosis() { TabOnClick(2); }
    void OnClick_Progress_Note() { TabOnClick(3); }
    void OnClick_IMR() { TabOnClick(4); }
    void OnClick_CloseButton();
    int GetCurrentTab() const { return currentSelectedTab; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ScrollToTop();
};

}  // namespace ward

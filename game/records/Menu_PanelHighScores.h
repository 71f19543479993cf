#pragma once
// The top ten of the menu: one tab per scenario; choosing a tab (and showing the panel, which
// chooses the first) fetches that scenario's ranking from the courseware server and lists
// rank, name, tutorial group and score, decrypted on the device. Requests are not cancelled,
// so a reply can arrive after the student chose another tab: such a reply is dropped, or the
// ranking of one scenario would show under another's tab.
#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/Enums.h"
#include "game/records/GameRecordNetwork.h"

namespace ward {

class Menu_PanelHighScores : public engine::Component {
public:
    static constexpr int kTabs = 8;

    engine::Handle<engine::GameObject> container;
    std::string rowTemplate = "Prefabs/HighScoreRow";
    std::array<engine::Handle<engine::GameObject>, kTabs> tabs;
    engine::Handle<engine::GameObject> loadingGO;
    engine::Color selectedColor{0.16f, 0.45f, 0.75f, 1};
    engine::Color deselectedColor{0.45f, 0.45f, 0.45f, 1};
    GameRecordNetwork gameRecordNetwork;
    std::vector<engine::Handle<engine::GameObject>> spriteList;
    float initialY = 165;
    float incrementY = 48;
    float leftAnchorValue = 0.02f;
    float rightAnchorValue = 0.94f;

    void showNS1A() { Routine(Enums::Scene::NS1A, 0); }
    void showNS1B() { Routine(Enums::Scene::NS1B, 1); }
    void showNS2A() { Routine(Enums::Scene::NS2A, 2); }
    void showNS2B() { Routine(Enums::Scene::NS2B, 3); }
    void showNS3A() { Routine(Enums::Scene::NS3A, 4); }
    void showNS3B() { Routine(Enums::Scene::NS3B, 5); }
    void showNS5A() { Routine(Enums::Scene::NS5A, 6); }
    void showNS5B() { Routine(Enums::Scene::NS5B, 7); }

    void Routine(Enums::Scene scene, int index);
    // The reply of the request made for tab `index`.
    void ArrangeList(int index, const Top10Reply& xmlData);
    void RemoveList();

    int selectedTab() const { return selectedTab_; }

protected:
    void OnEnable() override { Routine(Enums::Scene::NS1A, 0); }

private:
    int selectedTab_ = -1;
};

}  // namespace ward

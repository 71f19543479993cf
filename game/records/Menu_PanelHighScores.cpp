/*
 * Shows one tab's top ten at a time. Choosing a tab runs Routine, which repaints the tabs, turns
 * on the loading indicator and starts a request; the reply comes back through a callback into
 * ArrangeList, which replaces the rows. The two halves are tied together by selectedTab_: the
 * request carries the index it was made for, and ArrangeList compares that with the current one.
 * Rows are tracked in spriteList, so they can be destroyed before the next list is built.
 */
#include "game/records/Menu_PanelHighScores.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/ui/UIManager.h"

namespace ward {

namespace {

// Gives null both for a missing child and for a child without a label, so callers need one test.
engine::Label* ChildLabel(engine::GameObject& row, std::string_view name) {
    engine::GameObject* o = row.Find(name);
    return o ? o->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

void Menu_PanelHighScores::Routine(Enums::Scene scene, int index) {
    // Set before the request starts, since ArrangeList judges the reply against it.
    selectedTab_ = index;
    for (int i = 0; i < kTabs; ++i) {
        engine::GameObject* tab = tabs[static_cast<std::size_t>(i)].Get();
        if (!tab) continue;
        const char* sprite = i == index ? "tab_selected" : "tab";
        if (auto* s = tab->GetComponent<engine::Sprite>()) s->SetSpriteName(sprite);
        if (auto* b = tab->GetComponent<engine::Button>()) b->SetNormalSprite(sprite);
        if (engine::Label* l = ChildLabel(*tab, "Label")) l->SetColor(i == index ? selectedColor : deselectedColor);
    }
    if (loadingGO) loadingGO->SetActive(true);
    StartRoutine(GameRecordNetwork::getTop10Record(engine(), scene, [this, index](const Top10Reply& reply) {
        ArrangeList(index, reply);
    }));
}

void Menu_PanelHighScores::ArrangeList(int index, const Top10Reply& xmlData) {
    // Returns before the loading indicator is touched, because it now belongs to the newer tab's
    // request.
    if (index != selectedTab_) {
        engine::Log::Info("top ten: a reply for tab {} came after tab {} was chosen; dropped", index, selectedTab_);
        return;
    }
    if (loadingGO) loadingGO->SetActive(false);
    if (xmlData.failed) {
        engine::Log::Warn("top ten: {}", xmlData.error);
        ManagerCenter::uiManager().ShowPopMsg("The connection to Orvanel is not successful.", "OK", engine::Callback());
        return;  // the rows shown before stay
    }
    RemoveList();
    if (!container) {
        engine::Log::Error("top ten: no container for the rows");
        return;
    }
    for (std::size_t i = 0; i < xmlData.entries.size(); ++i) {
        const Top10Entry& entry = xmlData.entries[i];
        engine::GameObject* row = engine().Instantiate(rowTemplate, container.Get());
        if (!row) return;  // logged by the templates
        row->SetName("Row" + std::to_string(i));
        row->transform().SetLocalScale({1, 1, 1});
        // Rows go downwards: with the defaults the first sits at 165 and the third at 165 - 48 * 2
        // = 69.
        row->transform().SetLocalPosition({0, initialY - incrementY * static_cast<float>(i), 0});
        // Recorded at once, so RemoveList can destroy this row even if a later one fails to
        // instantiate.
        spriteList.emplace_back(row);
        auto text = [&](const char* name, const std::string& value, engine::Color color) {
            if (engine::Label* l = ChildLabel(*row, name)) {
                l->SetText(value);
                l->SetColor(color);
            } else {
                engine::Log::Error("top ten: the row template \"{}\" has no \"{}\"", rowTemplate, name);
            }
        };
        text("Label_Rank", std::to_string(i + 1), selectedColor);
        text("Label_Name", entry.studentName, engine::Color::Black());
        text("Label_Tutorial_Group", entry.studTutorialGroup, engine::Color::Black());
        text("Label_Score", entry.score, engine::Color::Black());
        if (auto* sprite = row->GetComponent<engine::Sprite>()) {
            sprite->SetLeftAnchor(&gameObject(), leftAnchorValue, 0);
            sprite->SetRightAnchor(&gameObject(), rightAnchorValue, 0);
        }
    }
}

void Menu_PanelHighScores::RemoveList() {
    for (auto& row : spriteList)
        if (row) engine().Destroy(row.Get());
    spriteList.clear();
}

}  // namespace ward

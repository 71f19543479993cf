/*
 * Finds, shows and hides the objects of a pick exercise and looks up their lines. Hide records
 * each object it switches off in hidden_, and Restore works from that record, not from the
 * exercise's list.
 */
#include "game/scenarios/ns5a/NS5A_PickList.h"

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"

namespace ward {

int NS5A_PickList::IndexOf(const std::vector<engine::Handle<engine::GameObject>>& objects, const engine::GameObject* go) {
    // If an object is listed twice, the first index is returned.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].Get() == go) return static_cast<int>(i);
    return -1;
}

void NS5A_PickList::ShowAll(const std::vector<engine::Handle<engine::GameObject>>& objects, bool shown) {
    for (auto& go : objects)
        if (go) go->SetActive(shown);
    // The parent is switched too, because Hide may have turned it off in place of the last entry.
    if (!objects.empty() && objects.back())
        if (engine::Transform* parent = objects.back()->transform().parent()) parent->gameObject().SetActive(shown);
}

void NS5A_PickList::Hide(const std::vector<engine::Handle<engine::GameObject>>& objects, int index) {
    if (index < 0 || index >= static_cast<int>(objects.size()) || !objects[static_cast<std::size_t>(index)]) return;
    engine::GameObject* go = objects[static_cast<std::size_t>(index)].Get();
    // In a list of five, index 4 hides the parent and index 3 hides the object itself.
    if (index == static_cast<int>(objects.size()) - 1)
        if (engine::Transform* parent = go->transform().parent()) go = &parent->gameObject();
    go->SetActive(false);
    hidden_.emplace_back(go);
}

void NS5A_PickList::Restore() {
    for (auto& go : hidden_)
        if (go) go->SetActive(true);
    // Clearing the record makes a second Restore do nothing.
    hidden_.clear();
}

std::string NS5A_PickList::Line(const std::vector<std::string>& lines, int index, const std::string& who, const char* field) {
    // Callers must expect an empty string for an index out of range.
    if (index >= 0 && index < static_cast<int>(lines.size())) return lines[static_cast<std::size_t>(index)];
    engine::Log::Error("{}: {} has no line {} ({} lines); the nurse says nothing", who, field, index, lines.size());
    return {};
}

}  // namespace ward

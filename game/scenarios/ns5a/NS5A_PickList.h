#pragma once
// What the two pick-in-the-ward exercises share: a list of objects the student may pick with
// the nurse's line for each, listening to their taps while the exercise is shown. Picking an
// object hides it, or its parent when it is the list's last entry (the last entry is a part
// of a group that goes as a whole); Restore shows again exactly what was hidden.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ward {

class NS5A_PickList {
public:
    // The index of `go` in `objects`, or -1.
    static int IndexOf(const std::vector<engine::Handle<engine::GameObject>>& objects, const engine::GameObject* go);
    // The markers show while their exercise does: every entry, and the last one's set.
    static void ShowAll(const std::vector<engine::Handle<engine::GameObject>>& objects, bool shown);
    // Hides the picked entry (its parent when it is the last) and remembers what it hid.
    void Hide(const std::vector<engine::Handle<engine::GameObject>>& objects, int index);
    void Restore();
    // The line at `index` of `lines`, or empty with a log line naming `who` and `field`.
    static std::string Line(const std::vector<std::string>& lines, int index, const std::string& who, const char* field);

private:
    std::vector<engine::Handle<engine::GameObject>> hidden_;
};

}  // namespace ward

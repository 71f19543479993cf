/*
 * Places child objects in a grid of cells by writing their local positions. Reposition takes the
 * ordered list from GetChildList, works out columns and rows, shifts the block by the pivot and
 * then calls onReposition. Start lays out once, and Update does so again when repositionNow is
 * set, so several requests before one Update cost a single layout.
 */
#include "engine/widgets/Grid.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

// The sorts are stable, so children that compare equal keep their child order. Vertical puts the
// greater y first, because rows go down.
std::vector<GameObject*> Grid::GetChildList() const {
    std::vector<GameObject*> list;
    for (GameObject* c : gameObject().children())
        if (!c->IsDestroyed() && (!hideInactive || c->activeSelf())) list.push_back(c);
    switch (sorting) {
        case Sorting::None: break;
        case Sorting::Alphabetic:
            std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
            break;
        case Sorting::Horizontal:
            std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) {
                return a->transform().localPosition().x < b->transform().localPosition().x;
            });
            break;
        case Sorting::Vertical:
            std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) {
                return a->transform().localPosition().y > b->transform().localPosition().y;
            });
            break;
        case Sorting::Custom:
            if (customSort) std::stable_sort(list.begin(), list.end(), customSort);
            break;
    }
    return list;
}

void Grid::Reposition() {
    // Cleared first, so a request made in onReposition survives until the next Update.
    repositionNow = false;
    std::vector<GameObject*> list = GetChildList();
    int n = static_cast<int>(list.size());
    // At least 1, so an empty grid does not divide by zero below.
    int perLine = maxPerLine > 0 ? maxPerLine : std::max(n, 1);
    // Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines.
    int lines = n == 0 ? 0 : (n + perLine - 1) / perLine;
    int cols = arrangement == Arrangement::Horizontal ? std::min(n, perLine) : lines;
    int rows = arrangement == Arrangement::Horizontal ? lines : std::min(n, perLine);
    float maxX = static_cast<float>(std::max(cols - 1, 0)) * cellWidth;
    float maxY = static_cast<float>(std::max(rows - 1, 0)) * cellHeight;
    // The extent runs between cell positions, not outer edges. With 3 by 3 cells of 200 and pivot
    // (0.5, 0.5), the shift is (200, -200), so the first cell lands at (-200, 200) and the last at
    // (200, -200).
    Vec2 shift{Lerp(0.0f, maxX, pivot.x), Lerp(-maxY, 0.0f, pivot.y)};
    for (int i = 0; i < n; ++i) {
        int line = i / perLine, along = i % perLine;
        int col = arrangement == Arrangement::Horizontal ? along : line;
        int row = arrangement == Arrangement::Horizontal ? line : along;
        Transform& t = list[static_cast<std::size_t>(i)]->transform();
        // The child's depth is kept; the grid sets x and y only.
        float z = t.localPosition().z;
        t.SetLocalPosition({static_cast<float>(col) * cellWidth - shift.x, -static_cast<float>(row) * cellHeight - shift.y, z});
    }
    onReposition();
}

void Grid::Update() {
    if (repositionNow) Reposition();
}

}  // namespace engine

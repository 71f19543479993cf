#pragma once
// Lays its children out in cells: along rows (Horizontal) or columns (Vertical), at most
// maxPerLine per line (0: one line), first cell at the object's origin, rows going down.
// The pivot moves the whole block ((0, 1): the first cell at the origin; (0.5, 0.5): centred).
// Reposition() lays out now; repositionNow asks for it in the next Update.
#include <functional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200, cellHeight = 200;
    int maxPerLine = 0;
    Vec2 pivot{0, 1};
    bool hideInactive = true;  // inactive children take no cell
    bool repositionNow = false;
    std::function<bool(GameObject*, GameObject*)> customSort;  // "a before b", for Sorting::Custom
    Callback onReposition;

    // The children in cell order.
    std::vector<GameObject*> GetChildList() const;
    void Reposition();

protected:
    void Start() override { Reposition(); }
    void Update() override;
};

}  // namespace engine

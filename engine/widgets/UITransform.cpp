/*
 * Builds the mapping from an object's own space to its root's space by chaining local positions
 * and scales along the parents below the UIRoot.
 */
#include "engine/widgets/UITransform.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

UITransform UITransform::Of(const GameObject* object) {
    // Collected leaf to root, applied root to leaf.
    const GameObject* chain[64];
    int n = 0;
    for (const GameObject* o = object; o && n < 64; o = o->parent()) {
        if (o->GetComponent<UIRoot>()) break;
        chain[n++] = o;
    }
    // Stays the identity when nothing was collected, as for null or the root itself.
    UITransform t;
    for (int i = n - 1; i >= 0; --i) {
        const Transform& tr = chain[i]->transform();
        t = t.Child(tr.localPosition(), tr.localScale());
    }
    return t;
}

}  // namespace engine

/*
 * Maps the offset clip rectangle into root space through the object's transform.
 */
#include "engine/widgets/Panel.h"

#include "engine/widgets/UITransform.h"

namespace engine {

Rect Panel::WorldClipRect() const { return UITransform::Of(&gameObject()).Apply(FinalClipRect()); }

}  // namespace engine

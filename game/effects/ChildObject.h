#pragma once
// Lets code reach the caption and the picture of a panel row made from a template, without
// knowing the template's inner layout: the template's builder sets both.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace ward {

class ChildObject : public engine::Component {
public:
    engine::Handle<engine::Label> label;
    engine::Handle<engine::Sprite> sprite;
};

}  // namespace ward

#pragma once
// One picture of the picture exercise: a tap picks or unpicks its option.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ward {

class NS1B_MCQImage;

class NS1B_MCQImageButton : public engine::Component {
public:
    engine::Handle<NS1B_MCQImage> MCQImage;
    int index = 0;

    void Click();
};

}  // namespace ward

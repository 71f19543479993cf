#pragma once
// Saves a screenshot of the current screen, at the screen's own resolution, as "tablet.png" in
// the application's screenshot location. The request is recorded; the front end writes it.
#include "engine/scene/Component.h"

namespace ward {

class captueSS : public engine::Component {
public:
    static constexpr const char* kFileName = "tablet.png";

    void CaptureSS();
};

}  // namespace ward

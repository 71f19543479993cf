#pragma once
// One of three pictures full size (a strip, a chart) until Next.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
class Sprite;
}  // namespace engine

namespace ward {

class NS5B_Cus_BigImage : public engine::Component {
public:
    engine::Handle<engine::Sprite> image1, image2, image3;

    // 0, 1 or 2: that picture alone, the viewer shown; any other number changes nothing.
    void ShowImage(int number);
    void OnNextClick();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward

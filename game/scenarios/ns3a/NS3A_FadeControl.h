#pragma once
// Fades a full-screen background in or out; each completed fade sends ActionDone. Faded out,
// the background takes no taps (it would swallow the ones meant for what lies under it).
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
class Sprite;
class TweenAlpha;
}  // namespace engine

namespace ward {

class NS3A_FadeControl : public engine::Component {
public:
    engine::Handle<engine::Sprite> backgroundSprite;
    engine::Handle<engine::TweenAlpha> tweenAlpha;

    void FadeIn(float time);
    void FadeOut(float time);

    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    void Fade(float from, float to, float time);
    void Faded();
};

}  // namespace ward

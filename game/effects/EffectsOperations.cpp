/*
 * Publishes methods of the effect components under text names, so that graphs can call them. The
 * names are separate from the C++ identifiers: renaming a method leaves them as they are, while
 * changing a string changes what a graph must ask for.
 */
#include "game/effects/EffectsOperations.h"

#include "engine/fsm/OperationRegistry.h"
#include "game/effects/CustomAnimation.h"
#include "game/effects/PropBlinking.h"
#include "game/effects/PropBlinking1.h"
#include "game/effects/TweenColorEmission.h"
#include "game/effects/captueSS.h"

namespace ward {

void RegisterEffectsOperations(engine::OperationRegistry& registry) {
    registry.Type<PropBlinking>("PropBlinking")
        .Op("StartBlinking", &PropBlinking::StartBlinking)
        .Op("StartBlinkingRed", &PropBlinking::StartBlinkingRed)
        .Op("StopBlinking", &PropBlinking::StopBlinking);
    // Shares two operation names with PropBlinking; the type name keeps them apart.
    registry.Type<PropBlinking1>("PropBlinking1")
        .Op("StartBlinking", &PropBlinking1::StartBlinking)
        .Op("StopBlinking", &PropBlinking1::StopBlinking);
    // A colour is no graph value; graphs play the fade forward and back.
    registry.Type<TweenColorEmission>("TweenColorEmission")
        .Op("PlayForward", [](TweenColorEmission& t) { t.PlayForward(); })
        .Op("PlayReverse", [](TweenColorEmission& t) { t.PlayReverse(); });
    // The method is overloaded, so the cast has to choose. It picks the form that takes an object
    // and a wrap mode name, not the one needing an Animation pointer.
    registry.Type<CustomAnimation>("CustomAnimation")
        .Op("PlayAnimationBetween",
            static_cast<void (CustomAnimation::*)(engine::GameObject*, const std::string&, float, float,
                                                  const std::string&)>(&CustomAnimation::PlayAnimationBetween))
        .Op("StopAnimation", &CustomAnimation::StopAnimation);
    registry.Type<captueSS>("captueSS").Op("CaptureSS", &captueSS::CaptureSS);
}

}  // namespace ward

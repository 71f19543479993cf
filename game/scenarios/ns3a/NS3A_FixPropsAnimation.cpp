/*
 * Hands the prop follower the patient's player, or null while no scene handler is set.
 */
#include "game/scenarios/ns3a/NS3A_FixPropsAnimation.h"

#include "game/scenarios/ns3a/NS3A_SceneHandler.h"

namespace ward {

engine::Animation* NS3A_FixPropsAnimation::PatientPlayer() const {
    return handlerReference ? handlerReference->patient1Animation.Get() : nullptr;
}

}  // namespace ward

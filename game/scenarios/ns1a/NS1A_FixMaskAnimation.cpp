/*
 * Gives the clip follower the patient's player, or null without a scene handler.
 */
#include "game/scenarios/ns1a/NS1A_FixMaskAnimation.h"

#include "game/scenarios/ns1a/NS1A_SceneHandler.h"

namespace ward {

engine::Animation* NS1A_FixMaskAnimation::PatientPlayer() const {
    return handlerReference ? handlerReference->patientAnimation.Get() : nullptr;
}

}  // namespace ward

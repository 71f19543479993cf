/*
 * Passes a screenshot request with a fixed file name to the application.
 */
#include "game/effects/captueSS.h"

#include "engine/Engine.h"

namespace ward {

void captueSS::CaptureSS() { engine().application().CaptureScreenshot(kFileName); }

}  // namespace ward

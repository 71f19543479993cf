/*
 * Passes a tap on one picture to the shared exercise as that picture's index, or logs an error.
 */
#include "game/scenarios/ns1b/NS1B_MCQImageButton.h"

#include "engine/platform/Log.h"
#include "game/scenarios/ns1b/NS1B_MCQImage.h"

namespace ward {

void NS1B_MCQImageButton::Click() {
    if (!MCQImage) {
        engine::Log::Error("{}: no picture exercise set; tap ignored", DebugName());
        return;
    }
    MCQImage->Select(index);
}

}  // namespace ward

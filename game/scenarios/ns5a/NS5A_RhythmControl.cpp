/*
 * Opens a window on one strip chosen by index and hides it again on close. ChooseRhythm checks the
 * index and the picture before it activates the window, so a refused call leaves the window as it
 * was.
 */
#include "game/scenarios/ns5a/NS5A_RhythmControl.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace ward {

void NS5A_RhythmControl::ChooseRhythm(int numOfRhythm) {
    // With the five strips the scene lists, 0 to 4 pass and 5 is refused. A negative number must
    // stop here, since the cast to size_t below would make it a huge index.
    if (numOfRhythm < 0 || numOfRhythm >= static_cast<int>(rhythm.size())) {
        engine::Log::Error("{}: there is no rhythm strip {} ({} strips); nothing is shown", DebugName(), numOfRhythm,
                           rhythm.size());
        return;
    }
    if (!displayRhythm) {
        engine::Log::Error("{}: no picture to show the strip in", DebugName());
        return;
    }
    gameObject().SetActive(true);
    if (!displayRhythm->SetSpriteName(rhythm[static_cast<std::size_t>(numOfRhythm)]))
        engine::Log::Error("{}: the scene atlas has no strip \"{}\"", DebugName(), rhythm[static_cast<std::size_t>(numOfRhythm)]);
}

void NS5A_RhythmControl::OnClick_Close() { gameObject().SetActive(false); }

void NS5A_RhythmControl::RegisterOperations(engine::OperationRegistry& registry) {
    using R = NS5A_RhythmControl;
    registry.Type<R>("NS5A_RhythmControl")
        .Op("ChooseRhythm", &R::ChooseRhythm)
        .Op("OnClick_Close", &R::OnClick_Close);
}

}  // namespace ward

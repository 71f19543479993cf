/*
 * Turns a panel request nobody can serve into one warning that names it.
 */
#include "game/core/PanelPort.h"

#include "engine/platform/Log.h"

namespace ward {

void NullPanelPort::Note(const char* what) { engine::Log::Warn("{}: no panels in this build", what); }

}  // namespace ward

#pragma once
// Marks the reflection page of the scenario; it has no behaviour of its own.
#include "engine/scene/Component.h"

namespace ward {

class NS3B_FreeTextQues : public engine::Component {};

}  // namespace ward

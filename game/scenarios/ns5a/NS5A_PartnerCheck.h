#pragma once
// Closes the gap in waiting for the partner: the partner-message control sends MultiPlayerMsg
// when the partner's progress counter changes, so a device that reaches its waiting step after
// the partner already moved on would wait forever. Check, called on entering a waiting step,
// sends it at once when the partner's counter already allows this device to go on (the same
// rule: player 1 goes on once the partner has caught up, player 2 once the partner is ahead).
#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_PartnerCheck : public engine::Component {
public:
    void Check();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward

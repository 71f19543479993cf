#include "game/scenarios/ns3a/NS3A_ECGDragDropControl.h"

namespace ward {

void NS3A_ECGDragDropControl::RegisterOperations(engine::OperationRegistry& registry) {
    RegisterAs<NS3A_ECGDragDropControl, NS3A_ECGDragDropSurface>(registry, "NS3A_ECGDragDropControl",
                                                                 "NS3A_ECGDragDropSurface");
}

}  // namespace ward

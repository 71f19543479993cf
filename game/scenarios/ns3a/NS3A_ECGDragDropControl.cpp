/*
 * Copies the first reading of the monitoring exercise to the bedside monitor once item 0 is
 * attached, and registers the control and its surface.
 */
#include "game/scenarios/ns3a/NS3A_ECGDragDropControl.h"

#include "game/ward/BedsideMonitor.h"

namespace ward {

// The numbers of the first reading above.
void NS3A_ECGDragDropControl::Attached(int number) {
    BedsideMonitor* m = monitor.Get();
    if (!m || number != 0) return;
    // These figures are written out again from kReadings[0], so a change there must be made here
    // too.
    m->ShowBloodPressure("90/54");
    m->ShowEcg();
    m->ShowPulse("124");
    m->ShowSpO2("97%");
}

void NS3A_ECGDragDropControl::RegisterOperations(engine::OperationRegistry& registry) {
    RegisterAs<NS3A_ECGDragDropControl, NS3A_ECGDragDropSurface>(registry, "NS3A_ECGDragDropControl",
                                                                 "NS3A_ECGDragDropSurface");
}

}  // namespace ward

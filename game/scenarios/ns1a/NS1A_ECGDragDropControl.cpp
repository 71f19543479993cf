/*
 * Supplies the exercise's three readings and shows the matching value on the bedside monitor as
 * each device is attached. Attached numbers the devices in the order of the list: 0 pressure, 1
 * pulse, 2 oxygen. With no monitor set, nothing is shown.
 */
#include "game/scenarios/ns1a/NS1A_ECGDragDropControl.h"

#include "game/ward/BedsideMonitor.h"

namespace ward {

std::vector<std::string> NS1A_ECGDragDropControl::Readings() const {
    return {"Blood Pressure shows: 120/70 mmHg", "Pulse shows: 90 beats per minute", "Oxygen Probe showing: 94%"};
}

void NS1A_ECGDragDropControl::Attached(int number) {
    BedsideMonitor* m = monitor.Get();
    if (!m) return;
    // The same numbers as the readings above.
    if (number == 0) m->ShowBloodPressure("120/70");
    if (number == 1) {
        // The pulse device brings up the ECG as well as the number.
        m->ShowEcg();
        m->ShowPulse("90");
    }
    if (number == 2) m->ShowSpO2("94%");
}

void NS1A_ECGDragDropControl::RegisterOperations(engine::OperationRegistry& registry) {
    RegisterAs<NS1A_ECGDragDropControl, NS1A_ECGDragDropSurface>(registry, "NS1A_ECGDragDropControl",
                                                                 "NS1A_ECGDragDropSurface");
}

}  // namespace ward

/*
 * Fills the bedside monitor with the stored readings whenever the component is enabled, and
 * reports the current story action as done when the button is clicked. Either step is skipped
 * quietly if its target is absent.
 */
#include "game/scenarios/ns3b/NS3B_ABCMonitor.h"

#include "engine/fsm/OperationRegistry.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ward/BedsideMonitor.h"

namespace ward {

void NS3B_ABCMonitor::OnEnable() {
    BedsideMonitor* m = monitor.Get();
    if (!m) return;
    m->ShowBloodPressure(bloodPressure);
    m->ShowEcg();
    m->ShowPulse(pulse);
    m->ShowSpO2(spo2);
}

void NS3B_ABCMonitor::OnClick_EGC() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS3B_ABCMonitor::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS3B_ABCMonitor>("NS3B_ABCMonitor").Op("OnClick_EGC", &NS3B_ABCMonitor::OnClick_EGC);
}

}  // namespace ward

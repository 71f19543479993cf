#pragma once
// The diabetes scenario's monitoring exercise on the shared one (game/quiz/MonitoringDragDrop):
// the observations, the bedside glucose and the hourly urine output. Once the observations
// monitor is on him, the bedside monitor shows the same numbers.
#include "engine/scene/Handle.h"
#include "game/quiz/MonitoringDragDrop.h"

namespace ward {

class BedsideMonitor;

class NS3A_ECGDragDropControl : public MonitoringDragDropControl {
public:
    engine::Handle<BedsideMonitor> monitor;

    static constexpr const char* kReadings[3] = {
        "BP: 90/54mmHg...  HR: 124 beat per minute...  RR: 30 breaths per minute...  SpO2: 97% on 2L/min O2...",
        "BGM: 24mmol/L", "Urine output: 15mls/hr"};

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    std::vector<std::string> Readings() const override { return {kReadings[0], kReadings[1], kReadings[2]}; }
    void Attached(int number) override;
};

class NS3A_ECGDragDropSurface : public MonitoringDragDropSurface {};

}  // namespace ward

#pragma once
// The asthma scenario's monitoring exercise on the shared one (game/quiz/MonitoringDragDrop):
// its readings, and from a device's attachment on the bedside monitor shows what it measures.
#include "engine/scene/Handle.h"
#include "game/quiz/MonitoringDragDrop.h"

namespace ward {

class BedsideMonitor;

class NS1A_ECGDragDropControl : public MonitoringDragDropControl {
public:
    engine::Handle<BedsideMonitor> monitor;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    std::vector<std::string> Readings() const override;
    void Attached(int number) override;
};

class NS1A_ECGDragDropSurface : public MonitoringDragDropSurface {};

}  // namespace ward

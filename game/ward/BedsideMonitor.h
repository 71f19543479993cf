#pragma once
// The bedside monitor's display. Once a device is on the patient its reading shows on the
// monitor's screen and stays for the rest of the scene: blood pressure, pulse, oxygen
// saturation and the ECG trace. The readings are widgets laid over the 3D screen (found by
// path once the ward is loaded), sized to it each frame and hidden while the screen is behind
// the camera or too small in the picture to read; the 3D screen itself lights up.
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class BedsideMonitor : public engine::Component {
public:
    std::string screenPath = "Ward/BedSpace1/BedsideMonitor/Screen";
    engine::Handle<engine::Sprite> display;  // the dark face laid over the screen
    engine::Handle<engine::Label> bpLabel, pulseLabel, spo2Label;
    engine::Handle<engine::Sprite> ecgTrace;
    float minHeight = 70;  // UI units the screen must cover for the readings to show

    void ShowBloodPressure(const std::string& reading);
    void ShowPulse(const std::string& reading);
    void ShowSpO2(const std::string& reading);
    void ShowEcg();
    bool isOn() const { return on_; }
    // Whether the display was laid over the screen at the last frame.
    bool isShowing() const;

    // The display's widgets under `uiRoot`, at panel depth `depth`.
    static BedsideMonitor* Build(engine::GameObject& uiRoot, int depth);

protected:
    void Update() override;

private:
    void TurnOn();
    bool Place();

    engine::Handle<engine::GameObject> screen_;
    bool on_ = false;
};

}  // namespace ward

#pragma once
// The pre-brief ("Prefabs/Panel_PreBrief"): before a scenario's first line, what the student
// should learn, the patient as the handover gives him, their role, the expected time and the
// sources, from the scenario's brief document. "Start" hides it and runs the start action
// (the graph's ActionDone); the back key asks "Quit game" as anywhere in play.
#include <string>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
}

namespace ward {

struct ScenarioBrief;

class PreBriefControl : public engine::Component {
public:
    engine::Handle<engine::Label> titleLabel, objectivesLabel, backgroundLabel, roleLabel, timeLabel, sourcesLabel;

    // Shows the brief of `scene`; false (logged) when it has no valid one, and nothing is shown.
    bool Setup(const std::string& scene, engine::Callback start);
    void Show(const ScenarioBrief& brief, engine::Callback start);
    void OnClick_Start();

protected:
    void Awake() override { gameObject().SetActive(false); }

private:
    engine::Callback start_;
};

}  // namespace ward

#pragma once
// A picture (or two alternating) beside a scrolled description: the appendicitis phases and
// single pictures with their text. Its Continue is bound on the scene.
#include <string>
#include <vector>

#include "engine/widgets/ScrollView.h"
#include "game/scenarios/ns2b/NS2B_PanelImgFrames.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_PanelImgDesc : public NS2B_PanelImgFrames {
public:
    engine::Handle<engine::Label> lblDescription;
    engine::Handle<engine::ScrollView> scrollViewQuestion;

    void ImgSetup(const std::string& heading, const std::vector<std::string>& names);
    // One picture; each backslash-n in `description` (as written in a document) is a line break.
    void Show(const std::string& imgName, const std::string& description);
    void Hide();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;
};

}  // namespace ward

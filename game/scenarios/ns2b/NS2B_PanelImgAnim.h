#pragma once
// A picture sequence under a heading; Continue (awake after 3 s) sends ActionDone and hides it.
#include <string>
#include <vector>

#include "game/scenarios/ns2b/NS2B_PanelImgFrames.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_PanelImgAnim : public NS2B_PanelImgFrames {
public:
    engine::Handle<engine::Label> lblHeading;

    void ImgSetup(const std::string& heading, const std::vector<std::string>& names);
    void OnBtnContinue();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward

#pragma once
// A banner at the top of a scenario scene: it fades its text and background in and out by
// itself; when the text's fade ends it lets the storyline go on (ActionDone) and hides.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
class TweenAlpha;
}  // namespace engine

namespace ward {

class TopMsgControl : public engine::Component {
public:
    engine::Handle<engine::Label> OnceMsgLabel;
    engine::Handle<engine::TweenAlpha> labelTweenAlpha;
    engine::Handle<engine::TweenAlpha> backTweenAlpha;

    void SetTopMsg(const std::string& msg);
    // Bound to the end of the text's fade.
    void OnFinished_TweenAlpha();
};

}  // namespace ward

#pragma once
// The conversation box: the speaker's portrait and the line, typed one character per 0.02 s;
// when the line is complete the next button (arrow or tick) and maybe the back button show.
// A button hides the box, sets "dialogState" to -1 and then runs the caller's action, so the
// action may play the next line on the same box. While a line shows, "dialogState" is the
// speaker's portrait value.
#include <string>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/Enums.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class DialogControl : public engine::Component {
public:
    static constexpr float kTypingStep = 0.02f;  // seconds per character
    static constexpr float kTextLeft = 220;      // room for the portrait

    engine::Handle<engine::Sprite> portraitSprite;
    engine::Handle<engine::Sprite> backButtonSprite;
    engine::Handle<engine::Sprite> nextButtonSprite;
    engine::Handle<engine::Sprite> nextIconSprite;
    engine::Handle<engine::Sprite> tickIconSprite;
    engine::Handle<engine::Label> textLabel;
    engine::Callback nextEvent;
    engine::Callback backEvent;
    bool isSetup = false;
    Enums::DialogPortrait portrait = Enums::DialogPortrait::Nurse;
    bool showBackButton = false;
    bool useNextButton = true;
    std::string displayText;

    void SetupDialog(Enums::DialogPortrait portrait, bool showBackButton, bool useNextButton, std::string displayText,
                     engine::Callback nextEvent, engine::Callback backEvent);
    // A value outside the three presets keeps portrait and text.
    void SetupDialog(Enums::PresetDialogType dialogType, engine::Callback nextEvent);
    void PlayDialog();
    void SetupAndPlayDialog(Enums::DialogPortrait portrait, bool showBackButton, bool useNextButton, std::string displayText,
                            engine::Callback nextEvent, engine::Callback backEvent);
    void SetupAndPlayDialog(Enums::PresetDialogType dialogType, engine::Callback nextEvent);
    bool IsSetup() const { return isSetup; }

    void OnClick_NextButton();
    void OnClick_BackButton();

    // The portrait sprite of a speaker in a scene; empty when that speaker has none there.
    static std::string PortraitSpriteName(Enums::DialogPortrait portrait, Enums::Scene scene);
    // The preset replies' texts.
    static const char* PresetText(Enums::PresetDialogType type);

protected:
    void Awake() override;

private:
    engine::Routine Typing();
    void Dismiss(const engine::Callback& action);

    engine::RoutineId typing_ = 0;
};

}  // namespace ward

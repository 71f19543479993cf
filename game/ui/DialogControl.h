#pragma once
// The conversation box: the speaker's portrait and the line, typed one character per 0.02 s;
// when the line is complete the next button (arrow or tick) and maybe the back button show.
// A button hides the box, sets "dialogState" to -1 and then runs the caller's action, so the
// action may play the next line on the same box. While a line shows, "dialogState" is the
// speaker's portrait value.
// A line longer than the box first makes the box grow upwards (up to kMaxExtraLines more
// lines), and what still does not fit shows in pages: the next button turns the page and runs
// the action only after the last one. A click on the box while a page types shows it whole; the
// next click on the box is the next button.
#include <string>
#include <vector>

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
    static constexpr int kMaxExtraLines = 4;     // how far the box grows for a long line
    static constexpr float kNameGap = 4;         // between the speaker's name and the text

    engine::Handle<engine::Sprite> portraitSprite;
    engine::Handle<engine::Sprite> backButtonSprite;
    engine::Handle<engine::Sprite> nextButtonSprite;
    engine::Handle<engine::Sprite> nextIconSprite;
    engine::Handle<engine::Sprite> tickIconSprite;
    engine::Handle<engine::Label> textLabel;
    engine::Handle<engine::Label> nameLabel;  // the speaker's name beside the portrait; may be unset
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
    // A click on the box: a typing page shows whole; a complete one goes on as the next button.
    void OnClick_Box();

    // The pages of the line being shown (one when it fits) and the one showing.
    const std::vector<std::string>& pages() const { return pages_; }
    int page() const { return page_; }
    bool isTyping() const { return typing_ != 0; }

    // The portrait sprite of a speaker in a scene; empty when that speaker has none there.
    static std::string PortraitSpriteName(Enums::DialogPortrait portrait, Enums::Scene scene);
    // The preset replies' texts.
    static const char* PresetText(Enums::PresetDialogType type);
    // The name shown beside a speaker's portrait.
    static const char* SpeakerName(Enums::DialogPortrait portrait);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StartTyping(bool newLine);
    engine::Routine Typing(bool newLine);
    void BeginLine();
    void Paginate(const std::string& text);
    void FinishPage();
    void Dismiss(const engine::Callback& action);

    engine::RoutineId typing_ = 0;
    std::vector<std::string> pages_;
    int page_ = 0;
    bool pageDone_ = false;
    float boxTop_ = -1;  // the box's top edge as the template has it
};

}  // namespace ward

#pragma once
// The heads-up display: the score, the case-note button with its attention marker, and the
// notification button that tells the storyline to go on.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class BaseUIControl : public engine::Component {
public:
    engine::Handle<engine::Label> scoreLabel;
    engine::Handle<engine::Sprite> generalNotificationSprite;
    engine::Handle<engine::Sprite> caseNoteNotificationSprite;

    void SetScore(int score);
    void ShowNotificationButton();
    void CloseNotificationButton();
    void StartBlinkCaseNote();
    void StopBlinkCaseNote();
    // Opens the notes with no return action.
    void OnClick_CaseNoteButton();
    // The scenario's pre-brief, to read again; its Start only closes it.
    void OnClick_BriefButton();
    // Sends ActionDone (the name is the graph's contract).
    void OnClicnk_NotificationButton();

protected:
    void Start() override;

private:
    bool notificationSet_ = false, markerSet_ = false;
};

}  // namespace ward

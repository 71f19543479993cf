#pragma once
// A text question with up to four option rows and a reference picture: its thumbnail's
// button opens a full-screen view where a slider zooms the picture from 1x to 3x. On a small
// screen the rows keep the window's readable text size as the long-option rows do (GrowingRows),
// "PageButton" turning their pages.
#include <string>
#include <vector>

#include "game/quiz/GrowingRows.h"
#include "game/quiz/SingleAnswerControl.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

namespace ward {

class MCQReferenceControl : public SingleAnswerControl {
public:
    // A row's background sprite and button sit on its label's parent.
    std::vector<engine::Handle<engine::Label>> optionLabel;
    engine::Handle<engine::GameObject> zoomPanel;
    engine::Handle<engine::Sprite> tumbnailImageSprite;
    engine::Handle<engine::Sprite> referenceImageSprite;  // its parent is the zoom pivot
    engine::Handle<engine::Slider> scrollBar;             // the zoom, 0 to 1
    engine::Handle<engine::Sprite> pageButton;  // shown only while the rows take more than one page
    engine::Handle<engine::Label> pageLabel;

    bool SetupAndShowMCQ(const std::string& question, int answer, const std::string& imageName,
                         const std::vector<std::string>& option, engine::Callback correct, engine::Callback wrong);
    bool SetupMCQ(const std::string& question, int answer, const std::string& imageName,
                  const std::vector<std::string>& option, engine::Callback correct, engine::Callback wrong);
    void SelectOption(int optionNumber) override;

    void OnClick_Magnify();
    void OnChange_DragBar();
    void OnClick_Close();
    void OnClick_NextPage() { rows_.NextPage(); }
    int pageCount() const { return rows_.pageCount(); }

protected:
    void PaintOption(int index, OptionMark mark) override;
    void OnEnable() override;
    void OnDisable() override { correctAnswer = -1; }

private:
    void LoadPicture(const std::string& imageName);
    bool collected_ = false;
    int used_ = 0;  // rows with an option
    GrowingRows rows_;
};

}  // namespace ward

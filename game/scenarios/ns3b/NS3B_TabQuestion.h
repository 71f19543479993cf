#pragma once
// The foot-examination exercise: for each of five checks (colour, warmth, capillary refill,
// pulse, oedema) three markers over the patient's body are offered and one is where the check
// is done. A right tap shows the finding (a picture and its text) until Continue; a wrong one
// hides that marker and the nurse asks for another try. Points by chance: 10, 5, then 0.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class Label;
class OperationRegistry;
class Sprite;
}  // namespace engine

namespace ward {

class HotSpotMarkers;

class NS3B_TabQuestion : public engine::Component {
public:
    static constexpr int kQuestions = 5;
    // x, y, z: the markers offered; w: the right one (indices of the markers, whole numbers).
    using Entry = std::array<float, 4>;

    std::vector<Entry> question;
    std::vector<std::string> textureList;     // the finding picture per question (scene atlas)
    std::vector<std::string> textureDesList;  // the finding text per question
    engine::Handle<engine::Sprite> texture;
    engine::Handle<engine::Label> textureDes;
    engine::Handle<engine::GameObject> texturePanel;
    std::string wrongLine = "Sorry, this is incorrect. Let's try again.";

    // The five finding texts, by question.
    static const std::array<const char*, kQuestions> kFindings;

    void SetQuestion(int quesNum);
    void OnClick_Ans(int index);
    void OnClick_Continue();

    int currentQuestion() const { return curQuesNum; }
    int chancesLeft() const { return chance; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The markers of `entry` as indices, or nothing (and why) when one is not a whole number
    // naming a marker, or the right one is not among those offered.
    bool Markers(const Entry& entry, std::array<int, 4>& out, std::string& why) const;
    void Bind();
    void ShowMarker(int index, bool shown);
    void HideAll();

    int curQuesNum = -1;
    int chance = 0;
    std::array<int, 4> current_{-1, -1, -1, -1};
    HotSpotMarkers* hotSpotCreater = nullptr;
    VerdictGate gate_;
    bool bound_ = false;
};

}  // namespace ward

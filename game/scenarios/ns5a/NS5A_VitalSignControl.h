#pragma once
// Vital signs: the student picks three things to measure in the ward; the nurse names each
// reading. After the third pick Submit shows, and the verdict (enough right picks) goes to the
// graph, which scores it as a try. Two attempts; a retry shows again everything the first
// hid.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/scenarios/ns5a/NS5A_PickList.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_VitalSignControl : public engine::Component {
public:
    static constexpr int kPicksPerAttempt = 3;

    int numSign = 3;
    engine::Handle<engine::GameObject> cameraCollider;
    std::vector<engine::Handle<engine::GameObject>> vitalSign;
    std::vector<std::string> signDes;
    std::vector<int> indexCorrectVS;
    engine::Handle<engine::GameObject> submitButton;

    void OnPicked(engine::GameObject* go);
    void CheckAnswer();
    void OnClick_Back();
    void CheckChance();

    int picks() const { return tabNum; }
    int chancesLeft() const { return chance; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int tabNum = 0;
    int chance = 2;
    int curSignNum = 0;
    bool answered_ = false;
    NS5A_PickList hidden_;
};

}  // namespace ward

/*
 * Shows one of three pictures and moves the story on at Next.
 */
#include "game/scenarios/ns5b/NS5B_Cus_BigImage.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS5B_Cus_BigImage::ShowImage(int number) {
    if (number < 0 || number > 2) {
        engine::Log::Error("{}: ShowImage({}): there are pictures 0 to 2; nothing changes", DebugName(), number);
        return;
    }
    engine::Sprite* images[] = {image1.Get(), image2.Get(), image3.Get()};
    // ShowImage(1) turns image2 on and the other two off; an unset handle is skipped.
    for (int i = 0; i < 3; ++i)
        if (images[i]) images[i]->gameObject().SetActive(i == number);
    gameObject().SetActive(true);
}

void NS5B_Cus_BigImage::OnNextClick() {
    // A click that arrives once the viewer is hidden is dropped, so a double click advances the
    // story once.
    if (!gameObject().activeSelf()) return;
    // Hide first: if the next step shows this viewer again, hiding afterwards would close it.
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->NextActionCallback();
}

void NS5B_Cus_BigImage::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_Cus_BigImage;
    registry.Type<T>("NS5B_Cus_BigImage").Op("ShowImage", &T::ShowImage).Range(0, 0, 2).Op("OnNextClick", &T::OnNextClick);
}

}  // namespace ward

/*
 * Builds the markers on waking and keeps btns in step with refTargets, so a target's position in
 * the list is also the index its marker raises. Targets added later get no marker.
 */
#include "game/quiz/HotSpotMarkers.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"

namespace ward {

void HotSpotMarkers::Awake() {
    // Sized before anything can fail: a marker that cannot be made leaves an empty handle, and the
    // later ones keep their indexes.
    btns.assign(refTargets.size(), {});
    if (!refTargets.empty() && !engine().templates().Has(markerTemplate)) {
        engine::Log::Error("{}: no marker template \"{}\"; no markers", DebugName(), markerTemplate);
        return;
    }
    for (std::size_t i = 0; i < refTargets.size(); ++i) {
        engine::GameObject* made = engine().Instantiate(markerTemplate, &gameObject());
        auto* sprite = made->GetComponent<engine::Sprite>();
        auto* button = made->GetComponent<engine::Button>();
        if (!sprite || !button) {
            engine::Log::Error("{}: the marker template \"{}\" lacks its sprite or button", DebugName(), markerTemplate);
            engine().Destroy(made);
            continue;
        }
        made->SetName("Marker" + std::to_string(i));
        made->transform().SetLocalScale({1, 1, 1});
        if (refTargets[i]) sprite->SetAnchorTarget(refTargets[i].Get());
        else engine::Log::Error("{}: reference target {} is missing; its marker stays where it is", DebugName(), i);
        // The index is bound to the click here, so the handler needs no search for the tapped
        // button.
        button->AddOnClick(engine::Callback::Of(this, &HotSpotMarkers::OnMarkerTest, static_cast<int>(i)));
        made->SetActive(true);
        btns[i] = button;
    }
}

void HotSpotMarkers::OnMarkerTest(int idx) {
    if (OnMarkerClicked.Count() > 0) OnMarkerClicked.Raise(idx);
}

}  // namespace ward

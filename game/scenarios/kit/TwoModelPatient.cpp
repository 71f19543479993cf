/*
 * Keeps two models of one patient in step so that either can be shown at any moment. Build creates
 * both under one root and fills the handles; AnimSet then records each posture and plays it on
 * both models, hidden or not, and WearGown swaps them and reapplies the recorded posture. PlaceFor
 * moves only the root and knows nothing of the posture, so a caller changing from lying to sitting
 * must call both it and AnimSet.
 */
#include "game/scenarios/kit/TwoModelPatient.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "game/ward/PatientPoses.h"

namespace ward {

using engine::GameObject;
using Pose = PatientPoses::Pose;

namespace {

// Her own clothes: the figure's top in the blouse colour and the legs in the trousers'.
void Dress(GameObject& model, engine::Color top, engine::Color trousers) {
    // The top colours the torso and upper arms, not the rest of the arm. A part the figure lacks,
    // or one without a renderer, is passed over silently.
    for (const char* part : {"Body/Torso", "Body/ArmL/Upper", "Body/ArmR/Upper"})
        if (GameObject* go = model.Find(part))
            if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->SetColor(top);
    for (const char* part : {"Body/LegL/Limb", "Body/LegR/Limb"})
        if (GameObject* go = model.Find(part))
            if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->SetColor(trousers);
}

// Both models come from here with the same look and the same five clips, so a posture name valid
// for one is valid for the other.
engine::Animation* Model(engine::Engine& e, GameObject* root, const char* name, const PatientFigure::Look& look) {
    GameObject* model = PatientFigure::Build(e, root, name, look);
    auto* anim = model->GetComponent<engine::Animation>();
    // "Lay" first: the posture both start in.
    PatientPoses::Add(*anim, {{TwoModelPatient::ANIM_LAY, Pose::LyingIdle},
                              {TwoModelPatient::ANIM_LAY_PAIN, Pose::LyingPain},
                              {TwoModelPatient::ANIM_SIT, Pose::Seated45Idle},
                              {TwoModelPatient::ANIM_SIT_PAIN, Pose::Seated45Pain},
                              {TwoModelPatient::ANIM_SIT_DROWSY, Pose::Seated45Drowsy}});
    return anim;
}

}  // namespace

GameObject* TwoModelPatient::Build(TwoModelPatient& into, engine::Engine& e, GameObject* space, const Looks& looks,
                                   const std::string& name) {
    GameObject* root = e.CreateObject(name, space);
    // The root's place, the tween's start and curAnim below all say lying; a change to the
    // starting posture has to alter them together.
    root->transform().SetLocalPosition(looks.lyingPlace);
    engine::Animation* normal = Model(e, root, "PatientNormal", looks.person);
    engine::Animation* gown = Model(e, root, "PatientGown", looks.person);
    Dress(normal->gameObject(), looks.top, looks.trousers);
    gown->gameObject().SetActive(false);

    auto* tween = root->AddComponent<engine::TweenPosition>();
    tween->from = looks.lyingPlace;
    tween->to = looks.seatedPlace;
    tween->duration = 0.6f;
    tween->method = engine::Tween::Ease::EaseInOut;
    // Disabled so that the patient stays at the lying place until PlaceFor enables it.
    tween->SetEnabled(false);

    into.patientNormal = &normal->gameObject();
    into.patientGown = &gown->gameObject();
    into.patientAnim = normal;
    into.patientAnimGown = gown;
    into.patientTween = tween;
    into.curAnim = ANIM_LAY;
    return root;
}

bool TwoModelPatient::AnimSet(std::string_view anim, float duration) {
    // Recorded before any clip is looked up, so curAnim changes even when the call ends in false.
    curAnim = std::string(anim);
    bool played = false;
    for (engine::Animation* player : {patientAnim.Get(), patientAnimGown.Get()})
        if (player && player->HasClip(anim)) played = player->CrossFade(anim, duration) || played;
    if (!played) engine::Log::Error("the patient has no posture \"{}\" on either model", anim);
    return played;
}

void TwoModelPatient::WearGown(bool wearGown) {
    if (patientGown) patientGown->SetActive(wearGown);
    if (patientNormal) patientNormal->SetActive(!wearGown);
    // Comes after the swap so that the newly shown model is active when it takes the posture; the
    // duration of 0 leaves no visible fade.
    AnimSet(curAnim, 0);
}

void TwoModelPatient::PlaceFor(bool isFlat) {
    if (engine::TweenPosition* tween = patientTween.Get()) {
        tween->SetEnabled(true);
        // Forward runs from the lying to the seated place, hence the negation: isFlat false plays
        // forward, true plays back.
        tween->Play(!isFlat);
    }
}

// Read from the model itself instead of a separate flag, so it follows any change of visibility.
// With no gown model it is false, and shownModel falls back to the clothes one.
bool TwoModelPatient::wearingGown() const { return patientGown && patientGown->activeSelf(); }

GameObject* TwoModelPatient::shownModel() const { return wearingGown() ? patientGown.Get() : patientNormal.Get(); }

}  // namespace ward

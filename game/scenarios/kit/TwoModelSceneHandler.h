#pragma once
// The scene script of a ward with a nurse, a doctor and a two-model patient (own clothes and
// gown) on a bed that is flat or raised: the camera targets, the staff's talk animations, the
// postures with the bed and the patient's place to match, the gown, and a done button. The
// scenario's handler derives from it, keeps its own operations (which pose "Lay" means, its
// exercises) and registers the shared ones under its name with RegisterAs.
#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"
#include "game/scenarios/kit/TwoModelPatient.h"

namespace ward {

// The patient's models, players, tween and `curAnim` are the two-model patient's fields.
class TwoModelSceneHandler : public SceneHandler, public TwoModelPatient {
public:
    static constexpr float kPostureFade = 0.5f;

    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::Animation> doctorAnimation, nurseAnimation;
    engine::Handle<engine::GameObject> bedFlat, bedInclined;
    engine::Handle<engine::GameObject> nurseWaypoint, doctorWaypoint, patientFaceSitWaypoint, patientFaceLaydownWaypoint,
        patientBodyWaypoint, ecgWaypoint, bedWaypoint;

    void LookAt_Nurse();
    void LookAt_Doctor();
    // The lying face while the flat bed shows, the seated one otherwise.
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void SetTalkAnimation(int dialogState) override;
    void PatientGownChange(bool wearGown);
    void PatientAnimSetSit();
    // Both models, so the one shown sits in pain too whichever it is.
    void PatientAnimSetSitPain();
    void PatientAnimSetLayPain();
    void BedPatientAdjust(bool isFlat);
    void OnBtnActionDone();

    // Registers H under `typeName` with the operations above; the caller adds H's own.
    template <class H>
    static engine::OperationTypeBuilder<H> RegisterAs(engine::OperationRegistry& registry, const char* typeName);

protected:
    // The base start-up, then the graph's "doctorGO".
    void Start() override;
    // `anim` on both models, then the bed and her place for it.
    void Posture(const char* anim, bool isFlat);
};

template <class H>
engine::OperationTypeBuilder<H> TwoModelSceneHandler::RegisterAs(engine::OperationRegistry& registry, const char* typeName) {
    auto type = registry.Type<H>(typeName);
    type.template Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("PatientGownChange", &H::PatientGownChange)
        .Op("PatientAnimSetSit", &H::PatientAnimSetSit)
        .Op("PatientAnimSetSitPain", &H::PatientAnimSetSitPain)
        .Op("PatientAnimSetLayPain", &H::PatientAnimSetLayPain)
        .Op("BedPatientAdjust", &H::BedPatientAdjust)
        .Op("OnBtnActionDone", &H::OnBtnActionDone);
    return type;
}

}  // namespace ward

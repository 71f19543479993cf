#include "game/scenarios/ns1a/NS1A_Scene.h"

#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/flow/GameSceneBootstrapper.h"
#include "game/flow/ScenarioHandler.h"
#include "game/scenarios/ns1a/BedAdjustment.h"
#include "game/scenarios/ns1a/NS1A_ABG.h"
#include "game/scenarios/ns1a/NS1A_BedAdjustmentControl.h"
#include "game/ward/BedsideMonitor.h"
#include "game/scenarios/ns1a/NS1A_DoctorMovement.h"
#include "game/scenarios/ns1a/NS1A_ECGDragDropControl.h"
#include "game/scenarios/ns1a/NS1A_FixMaskAnimation.h"
#include "game/scenarios/ns1a/NS1A_LungQuizControl.h"
#include "game/scenarios/ns1a/NS1A_NurseMovement.h"
#include "game/scenarios/ns1a/NS1A_SceneHandler.h"
#include "game/ui/ScreenFrame.h"
#include "game/ward/Figure.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Primitive;
using engine::Vec3;
using L = WardLayout;

namespace {

constexpr int kSections = 5;
constexpr int kExerciseDepth = 10;
constexpr Color kLinen{0.96f, 0.96f, 0.94f, 1}, kMetal{0.75f, 0.76f, 0.78f, 1}, kMask{0.85f, 0.95f, 0.9f, 0.8f};

// Patient places on the bed, relative to the bed space (the tween moves between them).
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
constexpr Vec3 kUprightPlace{0, L::kMattressTop, -0.3f};

// --- 3D --------------------------------------------------------------------------------------

GameObject* FlatBed(engine::Engine& e, GameObject* space) {
    float len = L::kBedLength;
    GameObject* bed = Shapes::Add(e, space, "Bed1", Primitive::Box, {0, L::kMattressTop - 0.07f, 0},
                                  {L::kBedWidth - 0.05f, 0.14f, len - 0.05f}, kLinen);
    Shapes::Add(e, space, "BedFrame", Primitive::Box, {0, 0.35f, 0}, {L::kBedWidth, 0.12f, len}, kMetal);
    Shapes::Add(e, space, "Headboard", Primitive::Box, {0, 0.75f, -len / 2}, {L::kBedWidth, 0.6f, 0.05f}, kMetal);
    return bed;
}

// The same bed with the back section raised to about sixty degrees.
GameObject* RaisedBed(engine::Engine& e, GameObject* space) {
    GameObject* bed = Shapes::Add(e, space, "Bed2", Primitive::Box, {0, L::kMattressTop - 0.07f, 0.3f},
                                  {L::kBedWidth - 0.05f, 0.14f, 1.35f}, kLinen);
    // Children of the seat: sizes relative to its scale.
    Shapes::Add(e, bed, "Backrest", Primitive::Box, {0, 2.2f, -0.62f}, {1, 1, 0.5f}, kLinen, {-60, 0, 0});
    return bed;
}

GameObject* Waypoint(engine::Engine& e, GameObject* parent, const std::string& name, Vec3 at, Vec3 lookAt) {
    GameObject* w = Shapes::Pivot(e, parent, name, at);
    w->transform().LookAt(lookAt);
    return w;
}

// --- UI --------------------------------------------------------------------------------------

struct Ui {
    engine::Engine& e;
    std::shared_ptr<engine::Atlas> atlas;

    GameObject* Panel(GameObject* uiRoot, const std::string& name) {
        GameObject* root = e.CreateObject(name, uiRoot);
        root->AddComponent<engine::Panel>()->SetDepth(kExerciseDepth);
        root->AddComponent<ScreenFrame>()->SetSize(1280, 720);
        return root;
    }
    engine::Sprite* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 at, float w, float h, int depth) {
        GameObject* go = e.CreateObject(name, parent);
        go->transform().SetLocalPosition(at);
        auto* s = go->AddComponent<engine::Sprite>();
        s->SetAtlas(atlas);
        s->SetSpriteName(sprite);
        s->SetSize(w, h);
        s->SetDepth(depth);
        // Cards and buttons keep their rounded corners at any size.
        if (const auto* data = atlas ? atlas->Find(sprite) : nullptr)
            if (data->borderLeft + data->borderBottom + data->borderRight + data->borderTop > 0) s->SetType(engine::Sprite::Type::Sliced);
        return s;
    }
    engine::Label* Text(GameObject* parent, const std::string& name, const std::string& text, Vec3 at, float w, float h,
                        int size, int depth) {
        GameObject* go = e.CreateObject(name, parent);
        go->transform().SetLocalPosition(at);
        auto* l = go->AddComponent<engine::Label>();
        l->SetText(text);
        l->SetFontSize(size);
        l->SetSize(w, h);
        l->SetDepth(depth);
        l->SetAlignment(engine::Label::Alignment::Center);
        return l;
    }
    engine::Button* Button(GameObject* parent, const std::string& name, const std::string& sprite, const std::string& caption,
                           Vec3 at, float w, float h, Callback onClick) {
        engine::Sprite* s = Sprite(parent, name, sprite, at, w, h, 2);
        auto* b = s->gameObject().AddComponent<engine::Button>();
        b->AddOnClick(std::move(onClick));
        if (!caption.empty()) Text(&s->gameObject(), "Label", caption, {}, w - 16, h - 12, 26, 3);
        return b;
    }
};

NS1A_BedAdjustmentControl* BedExercise(Ui& ui, GameObject* uiRoot) {
    GameObject* root = ui.Panel(uiRoot, "BedExercise");
    auto* bed = root->AddComponent<NS1A_BedAdjustmentControl>();
    root->AddComponent<ObjectVisibility>();
    ui.Sprite(root, "Card", "panel_exercise", {440, 90, 0}, 340, 330, 0);
    ui.Text(root, "Instruction", "Put Mr Hale's bed in the best position for his breathing, then tap Done.", {440, 190, 0},
            300, 110, 24, 1);
    engine::Button* sw = ui.Button(root, "BedButton", "button_exercise", NS1A_BedAdjustmentControl::kRaiseCaption, {440, 70, 0}, 290, 80,
                                   Callback::Of(bed, &NS1A_BedAdjustmentControl::SwitchBed));
    bed->switchLabel = sw->gameObject().GetComponentInChildren<engine::Label>();
    ui.Button(root, "DoneButton", "button_exercise", "Done", {440, -30, 0}, 200, 70,
              Callback::Of(bed, &NS1A_BedAdjustmentControl::OnClick_NextButton));
    root->SetActive(false);
    return bed;
}

NS1A_ECGDragDropControl* MonitoringExercise(Ui& ui, GameObject* uiRoot) {
    GameObject* root = ui.Panel(uiRoot, "ECGExercise");
    auto* control = root->AddComponent<NS1A_ECGDragDropControl>();
    // Right of the score box and left of the case-note button, above the dialog box.
    ui.Sprite(root, "Card", "panel_exercise", {70, 95, 0}, 860, 430, 0);
    ui.Text(root, "Instruction", "Drag each monitoring device onto Mr Hale.", {70, 280, 0}, 820, 40, 26, 1);
    GameObject* devices = ui.e.CreateObject("Devices", root);
    const char* sprites[] = {"device_bp_cuff", "device_ecg_electrodes", "device_oxygen_probe"};
    const char* captions[] = {"Blood pressure cuff", "ECG electrodes", "Oxygen probe"};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* item = ui.Sprite(devices, std::to_string(i), sprites[i], {-290, 200 - 130.0f * static_cast<float>(i), 0}, 110, 110, 3);
        item->gameObject().AddComponent<engine::DragDropItem>();
        item->raycastTarget = true;
        ui.Text(&item->gameObject(), "Caption", captions[i], {200, 0, 0}, 260, 40, 22, 3);
    }
    engine::Sprite* area = ui.Sprite(root, "PatientDropArea", "patient_torso", {290, 75, 0}, 380, 380, 1);
    area->raycastTarget = true;
    auto* surface = area->gameObject().AddComponent<NS1A_ECGDragDropSurface>();
    surface->ecgDragDropControl = control;
    surface->keepItem = true;
    control->monitor = BedsideMonitor::Build(*uiRoot, kExerciseDepth - 1);
    root->SetActive(false);
    return control;
}

NS1A_LungQuizControl* LungExercise(Ui& ui, GameObject* uiRoot, engine::Engine& e) {
    GameObject* root = ui.Panel(uiRoot, "LungExercise");
    auto* lung = root->AddComponent<NS1A_LungQuizControl>();
    // On a card of its own: white text straight on the ward's light walls does not read.
    ui.Sprite(root, "InstructionCard", "panel_exercise", {0, 328, 0}, 1160, 52, 0);
    ui.Text(root, "Instruction", "Listen to the back of Mr Hale's chest: tap the spots in the order you would auscultate.",
            {0, 328, 0}, 1120, 44, 26, 1);
    engine::Sprite* chest = ui.Sprite(root, "ChestPicture", "chest_posterior", {0, 85, 0}, 420, 420, 0);
    const Vec3 spots[] = {{-70, 110, 0}, {70, 110, 0}, {-80, 10, 0}, {80, 10, 0}, {-85, -90, 0}, {85, -90, 0}};
    void (NS1A_LungQuizControl::*taps[])() = {&NS1A_LungQuizControl::OnClick_Spot1, &NS1A_LungQuizControl::OnClick_Spot2,
                                              &NS1A_LungQuizControl::OnClick_Spot3, &NS1A_LungQuizControl::OnClick_Spot4,
                                              &NS1A_LungQuizControl::OnClick_Spot5, &NS1A_LungQuizControl::OnClick_Spot6};
    for (int i = 0; i < NS1A_LungQuizControl::kSpots; ++i) {
        engine::Button* b = ui.Button(&chest->gameObject(), "Spot" + std::to_string(i + 1), "hotspot", "", spots[i], 60, 60,
                                      Callback::Of(lung, taps[i]));
        b->stateColors = false;
        lung->spotSprite[static_cast<std::size_t>(i)] = b->gameObject().GetComponent<engine::Sprite>();
    }
    ui.Button(root, "MagnifyButton", "button_magnify", "", {300, 230, 0}, 90, 90, Callback::Of(lung, &NS1A_LungQuizControl::OnClick_Magnify));

    GameObject* zoom = e.CreateObject("ZoomPanel", root);
    engine::Sprite* dim = ui.Sprite(zoom, "Dim", "zoom_dim", {}, 1280, 720, 10);
    dim->raycastTarget = true;
    GameObject* pivot = e.CreateObject("Pivot", zoom);
    lung->referenceImageSprite = ui.Sprite(pivot, "ReferenceImage", "chest_reference", {}, 1000, 620, 11);
    engine::Sprite* track = ui.Sprite(zoom, "ZoomBar", "slider_track", {0, -320, 0}, 600, 30, 12);
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    slider->thumb = &ui.Sprite(&track->gameObject(), "Thumb", "slider_thumb", {-300, 0, 0}, 40, 40, 13)->gameObject();
    slider->onChange.push_back(Callback::Of(lung, &NS1A_LungQuizControl::OnChange_DragBar));
    lung->scrollBar = slider;
    ui.Button(zoom, "CloseZoomButton", "button_close_zoom", "", {580, 310, 0}, 70, 70, Callback::Of(lung, &NS1A_LungQuizControl::OnClick_CloseZoom))
        ->gameObject()
        .GetComponent<engine::Sprite>()
        ->SetDepth(14);
    lung->zoomPanel = zoom;
    zoom->SetActive(false);

    auto& clips = e.Service<engine::AudioClipLibrary>();
    lung->wheezingSound.audioClip = clips.Contains("NS1A_Wheeze") ? clips.Find("NS1A_Wheeze") : clips.Register("NS1A_Wheeze", 1.5f);
    root->SetActive(false);
    return lung;
}

GameObject* AbgButton(Ui& ui, GameObject* uiRoot) {
    GameObject* root = ui.Panel(uiRoot, "ABGExercise");
    root->AddComponent<ObjectVisibility>();
    auto* abg = root->AddComponent<NS1A_ABG>();
    ui.Button(root, "ABGButton", "button_abg", "Send the blood gas sample", {430, 160, 0}, 330, 100,
              Callback::Of(abg, &NS1A_ABG::OnClick_ABG));
    root->SetActive(false);
    return root;
}

// Declares an object variable of the storyline machine, set here as a scene would set it.
void SceneVariable(engine::StateMachine& fsm, const std::string& name, GameObject* object) {
    fsm.DeclareVariable(name, engine::Value(object));
}

}  // namespace

void BuildNS1AScene(engine::Scene& scene) {
    engine::Engine& e = scene.engine();
    Ui ui{e, engine::Atlas::Load(e.resources(), "art/NS1AAtlas")};

    // --- the bed space, the patient, the staff --------------------------------------------
    GameObject* space = scene.CreateObject("NS1A_BedSpace");
    space->transform().SetLocalPosition(L::BedSpace(1));
    GameObject* bed1 = FlatBed(e, space);
    GameObject* bed2 = RaisedBed(e, space);
    bed2->SetActive(false);

    GameObject* patient = Figure::Build(e, space, "Patient", {{0.7f, 0.85f, 0.85f, 1}, {0.7f, 0.85f, 0.85f, 1}});
    patient->transform().SetLocalPosition(kLyingPlace);
    auto* patientAnim = patient->GetComponent<engine::Animation>();
    Figure::AddAsthmaPatientClips(*patientAnim);
    auto* patientTween = patient->AddComponent<engine::TweenPosition>();
    patientTween->from = kLyingPlace;
    patientTween->to = kUprightPlace;
    patientTween->duration = 0.6f;
    patientTween->method = engine::Tween::Ease::EaseInOut;
    patientTween->SetEnabled(false);

    GameObject* head = patient->Find("Body/Head");
    GameObject* mask = Shapes::Add(e, head, "OxygenMask", Primitive::Sphere, {0, 0.1f, 0.13f}, {0.14f, 0.12f, 0.08f}, kMask);
    Shapes::Add(e, mask, "Tubing", Primitive::Cylinder, {0, -1.2f, 0.2f}, {0.15f, 1.0f, 0.15f}, kMask);
    auto* maskAnim = mask->AddComponent<engine::Animation>();
    auto breathing = std::make_shared<engine::AnimationClip>("mask_breathing", Figure::kLabouredBreath, engine::WrapMode::Loop);
    breathing->AddScaleCurve("", {{0, {0.14f, 0.12f, 0.08f}}, {0.7f, {0.145f, 0.125f, 0.07f}}, {Figure::kLabouredBreath, {0.14f, 0.12f, 0.08f}}});
    maskAnim->AddClip(breathing);
    maskAnim->defaultClip = "mask_breathing";
    auto* fixMask = mask->AddComponent<NS1A_FixMaskAnimation>();
    mask->AddComponent<ObjectVisibility>();
    mask->SetActive(false);

    GameObject* leads = Shapes::Pivot(e, patient, "MonitoringLeads", {});
    Shapes::Add(e, leads, "BPCuff", Primitive::Cylinder, {-0.27f, 1.1f, 0}, {0.13f, 0.08f, 0.13f}, Color{0.2f, 0.3f, 0.6f, 1});
    Shapes::Add(e, leads, "Electrodes", Primitive::Box, {0, 1.3f, 0.13f}, {0.25f, 0.12f, 0.01f}, Color{0.9f, 0.9f, 0.3f, 1});
    leads->AddComponent<ObjectVisibility>();
    leads->SetActive(false);

    GameObject* staff = scene.CreateObject("NS1A_Staff");
    Vec3 b = L::BedSpace(1);
    GameObject* points = Shapes::Pivot(e, staff, "WalkPoints", {});
    GameObject* door = Shapes::Pivot(e, points, "Door", L::DoorCentre() + Vec3{-0.6f, 0, 0});
    GameObject* nurseBedside = Shapes::Pivot(e, points, "NurseBedside", b + Vec3{0.95f, 0, 1.1f});
    GameObject* station = Shapes::Pivot(e, points, "Station", L::StationCentre() + Vec3{0, 0, -0.8f});
    GameObject* doctorBedside = Shapes::Pivot(e, points, "DoctorBedside", b + Vec3{0.85f, 0, -0.2f});
    GameObject* doctorFoot = Shapes::Pivot(e, points, "DoctorFoot", b + Vec3{0.5f, 0, 1.7f});

    GameObject* nurse = Figure::Build(e, staff, "Nurse", {{0.25f, 0.4f, 0.7f, 1}, {0.2f, 0.3f, 0.55f, 1}});
    Figure::AddStaffClips(*nurse->GetComponent<engine::Animation>());
    nurse->transform().SetLocalPosition(door->transform().localPosition());
    nurse->SetActive(false);
    GameObject* doctor = Figure::Build(e, staff, "Doctor", {{0.95f, 0.95f, 0.95f, 1}, {0.25f, 0.25f, 0.3f, 1}});
    Figure::AddStaffClips(*doctor->GetComponent<engine::Animation>());
    doctor->transform().SetLocalPosition(door->transform().localPosition());
    doctor->SetActive(false);

    auto* nurseWalk = staff->AddComponent<NS1A_NurseMovement>();
    nurseWalk->nurseObject = nurse;
    nurseWalk->startPoint = {door, nurseBedside};
    nurseWalk->endPoint = {nurseBedside, station};
    auto* doctorWalk = staff->AddComponent<NS1A_DoctorMovement>();
    doctorWalk->doctorObject = doctor;
    doctorWalk->endPoint = {doctorBedside, door, doctorFoot};

    // --- camera waypoints -------------------------------------------------------------------
    GameObject* cams = scene.CreateObject("NS1A_Waypoints");
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kUprightPlace + Vec3{0, 0.85f, 0.15f};
    auto* nurseWp = Waypoint(e, cams, "Nurse", b + Vec3{2.6f, 1.6f, 3.2f}, nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    // Inside bed space 2's curtain, which would stand between.
    auto* doctorWp = Waypoint(e, cams, "Doctor", b + Vec3{2.0f, 1.65f, 2.0f}, doctorBedside->transform().position() + Vec3{0, 1.5f, 0});
    auto* faceSitWp = Waypoint(e, cams, "PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLyingWp = Waypoint(e, cams, "PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    auto* bodyWp = Waypoint(e, cams, "PatientBody", b + Vec3{1.8f, 1.7f, 1.8f}, b + Vec3{0, 0.8f, -0.2f});
    auto* ecgWp = Waypoint(e, cams, "ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    // From the side, level with the head end: the raised back rest shows in profile on the left
    // of the picture, clear of the exercise card; the nurse at the foot stands aside, and bed space
    // 2's curtain stays behind the camera.
    auto* bedWp = Waypoint(e, cams, "Bed", b + Vec3{2.0f, 1.9f, -0.5f}, b + Vec3{0, 0.6f, 0.1f});

    // --- the exercises ----------------------------------------------------------------------
    GameObject* uiRoot = scene.CreateObject("UIRoot");
    // Fitting width and height keeps the whole 1280 x 720 design on a portrait screen too.
    auto* fit = uiRoot->AddComponent<engine::UIRoot>();
    fit->fitWidth = true;
    fit->fitHeight = true;
    NS1A_BedAdjustmentControl* bedExercise = BedExercise(ui, uiRoot);
    bedExercise->bed1 = bed1;
    bedExercise->bed2 = bed2;
    bedExercise->patientTween = patientTween;
    bedExercise->patientAnimation = patientAnim;
    NS1A_ECGDragDropControl* monitoring = MonitoringExercise(ui, uiRoot);
    NS1A_LungQuizControl* lungs = LungExercise(ui, uiRoot, e);
    GameObject* abg = AbgButton(ui, uiRoot);

    GameObject* promptObject = scene.CreateObject("BedPrompt");
    auto* glow = promptObject->AddComponent<TweenColorEmission>();
    glow->from = Color::Black();
    glow->to = Color{0, 0.5f, 0, 1};
    glow->style = engine::Tween::Style::PingPong;
    glow->duration = 0.75f;
    glow->SetTargets({bed1, bed2});
    glow->SetEnabled(false);
    auto* prompt = promptObject->AddComponent<BedAdjustment>();
    prompt->beds = {bed1, bed2};

    // --- the storyline --------------------------------------------------------------------
    GameObject* sections = scene.CreateObject("Sections");
    GameObject* init = scene.CreateObject("SceneInitializer");
    init->SetTag("SceneInitializer");
    auto* sectionHandler = init->AddComponent<ScenarioHandler>();
    for (int i = 1; i <= kSections; ++i) sectionHandler->scenarioList.push_back(e.CreateObject("Section" + std::to_string(i), sections));
    auto* handler = init->AddComponent<NS1A_SceneHandler>();
    handler->doctorGO = doctor;
    handler->maskGO = mask;
    handler->patientGO = patient;
    handler->doctorAnimation = doctor->GetComponent<engine::Animation>();
    handler->nurseAnimation = nurse->GetComponent<engine::Animation>();
    handler->patientAnimation = patientAnim;
    handler->nurseWaypoint = nurseWp;
    handler->doctorWaypoint = doctorWp;
    handler->patientFaceSitWaypoint = faceSitWp;
    handler->patientFaceLaydownWaypoint = faceLyingWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;
    fixMask->handlerReference = handler;

    auto* fsm = init->AddComponent<engine::StateMachine>();
    if (fsm->LoadGraph("graphs/NS1A")) {
        SceneVariable(*fsm, "staff", staff);
        SceneVariable(*fsm, "bedExercise", &bedExercise->gameObject());
        SceneVariable(*fsm, "bedPrompt", promptObject);
        SceneVariable(*fsm, "ecgExercise", &monitoring->gameObject());
        SceneVariable(*fsm, "lungExercise", &lungs->gameObject());
        SceneVariable(*fsm, "abgButton", abg);
        SceneVariable(*fsm, "monitoringLeads", leads);
        SceneVariable(*fsm, "nurse", nurse);
    }

    GameObject* boot = scene.CreateObject("GameSceneBootstrapper");
    boot->AddComponent<GameSceneBootstrapper>()->sceneAtlas = ui.atlas;
}

void RegisterNS1AContent(engine::Engine& engine) {
    engine.scenes().Register("NS1A", BuildNS1AScene);
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS1A_SceneHandler::RegisterOperations(ops);
    NS1A_BedAdjustmentControl::RegisterOperations(ops);
    BedAdjustment::RegisterOperations(ops);
    NS1A_NurseMovement::RegisterOperations(ops);
    NS1A_DoctorMovement::RegisterOperations(ops);
    NS1A_ECGDragDropControl::RegisterOperations(ops);
    NS1A_LungQuizControl::RegisterOperations(ops);
    NS1A_ABG::RegisterOperations(ops);
}

}  // namespace ward

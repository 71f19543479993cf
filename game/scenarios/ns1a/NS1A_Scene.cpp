/*
 * Builds the ward scene for the asthma scenario and registers what the story graph needs to run
 * it. RegisterNS1AContent ties the scene name to BuildNS1AScene and lists the content keys, the
 * graph and the callable operations. The builder then makes beds, patient, staff and waypoints
 * first, the exercise pages next, and the scene handler and storyline last. Parts are joined by
 * storing pointers in public fields and by button callbacks, so an object has to exist before the
 * step that hands it on. Pages and props that the story reveals later are built complete and then
 * set inactive.
 */
#include "game/scenarios/ns1a/NS1A_Scene.h"

#include <algorithm>
#include <sstream>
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
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/LevelManager.h"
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
#include "game/scenarios/ns1a/NS1A_PatientClips.h"
#include "game/scenarios/ns1a/NS1A_SceneHandler.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/MonitoringPanel.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/ui/PanelBuilder.h"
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
// Used for the schema alone: RegisterNS1AContent asks for a Sprite and a Caption text for Device1
// to Device3.
constexpr int kDevices = 3;  // the cuff, the electrodes, the probe: one reading each
// Shared by the exercise pages; the bedside monitor is built one lower, at 9, so that the pages
// lie over it.
constexpr int kExerciseDepth = 10;
constexpr Color kMask{0.85f, 0.95f, 0.9f, 0.8f};

// Patient places on the bed, relative to the bed space (the tween moves between them).
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
// Same height as the lying place but 0.2 further toward the head end. Both places also feed the
// face waypoints in BuildNS1AScene, so changing one moves its camera target too.
constexpr Vec3 kUprightPlace{0, L::kMattressTop, -0.3f};

// An accepted order of the lung exercise: every spot once, starting at spot `first` (the first
// tap chooses the order).
ContentField LungOrder(int first) {
    // Captures the spot by value because the rule is stored in the returned field and runs after
    // this function has ended. It returns nothing for an accepted text and a message for a refused
    // one.
    auto rule = [first](const std::string& text) -> std::optional<std::string> {
        std::vector<int> order;
        std::istringstream in(text);
        // Numbers must be separated by white space. Reading "1,2,3" stops at the comma and leaves
        // just the 1, which the length test below then refuses.
        for (int n; in >> n;) order.push_back(n);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorted, a full order must read 1, 2, 3 and so on. "1 1 2 3 4 5" fails at the second
        // place, where 2 is expected; "1 2 3" fails on its length. An empty list skips this loop
        // and is caught by the next test.
        for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
            if (sorted[static_cast<std::size_t>(i)] != i + 1 || sorted.size() != NS1A_LungQuizControl::kSpots)
                return "must name each of the spots 1 to 6 once";
        // The empty test must come first, since front() on an empty vector is undefined.
        if (order.empty() || order.front() != first) return "must start at spot " + std::to_string(first);
        return std::nullopt;
    };
    // The key ends in the starting spot, such as LungExercise/Order1, and must stay equal to the
    // key LungExercise reads with Ints.
    return {"LungExercise/Order" + std::to_string(first), ContentField::Kind::IntList, rule};
}

// --- UI --------------------------------------------------------------------------------------

engine::Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// Builds just the card, its text and its two buttons. The returned control still lacks the beds,
// the patient's tween and the animation player, which BuildNS1AScene fills in before the storyline
// starts.
NS1A_BedAdjustmentControl* BedExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("BedExercise", uiRoot, kExerciseDepth);
    auto* bed = root->AddComponent<NS1A_BedAdjustmentControl>();
    root->AddComponent<ObjectVisibility>();
    ui.AddSprite("Card", "panel_exercise", {340, 330}, 0, root, {440, 90});
    ui.AddLabel("Instruction", words.Text("BedExercise/Instruction"), 24, 1, root, {440, 190}, {300, 110});
    // The switch's caption says what a tap will do: raise the head of the bed, or lower it.
    bed->raiseCaption = words.Text("BedExercise/RaiseButton");
    bed->lowerCaption = words.Text("BedExercise/LowerButton");
    // Opens with the raise caption because the scene starts with the flat bed showing.
    engine::Button* sw = ui.AddButton("BedButton", bed->raiseCaption, {290, 80}, 2, root, {440, 70},
                                      Callback::Of(bed, &NS1A_BedAdjustmentControl::SwitchBed), "button_exercise");
    // The caption is a label below the button's object, so it is fetched once here for the control
    // to change later.
    bed->switchLabel = sw->gameObject().GetComponentInChildren<engine::Label>();
    ui.AddButton("DoneButton", words.Text("BedExercise/DoneButton"), {200, 70}, 2, root, {440, -30},
                 Callback::Of(bed, &NS1A_BedAdjustmentControl::OnClick_NextButton), "button_exercise");
    root->SetActive(false);
    return bed;
}

// The shared kit template lays out the panel; only the bedside monitor is particular to this step
// and has to be attached to the control.
NS1A_ECGDragDropControl* MonitoringExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    auto* control = MonitoringPanel<NS1A_ECGDragDropControl, NS1A_ECGDragDropSurface>(ui, uiRoot, words, kExerciseDepth);
    control->monitor = BedsideMonitor::Build(*uiRoot, kExerciseDepth - 1);
    return control;
}

// Builds three layers that share one control: the instruction, the chest picture with its tappable
// spots, and a zoom panel over both that starts closed.
NS1A_LungQuizControl* LungExercise(PanelBuilder& ui, GameObject* uiRoot, engine::Engine& e, const ExerciseContent& words) {
    GameObject* root = ui.Page("LungExercise", uiRoot, kExerciseDepth);
    auto* lung = root->AddComponent<NS1A_LungQuizControl>();
    // On a card of its own: white text straight on the ward's light walls does not read.
    ui.AddSprite("InstructionCard", "panel_exercise", {1160, 52}, 0, root, {0, 328});
    ui.AddLabel("Instruction", words.Text("LungExercise/Instruction"), 26, 1, root, {0, 328}, {1120, 44});
    engine::Sprite* chest = ui.AddSprite("ChestPicture", "chest_posterior", {420, 420}, 0, root, {0, 85});
    // The callbacks used here take no argument, so each spot needs its own method. The array order
    // carries the spot number: entry 0 serves Spot1, and kSpots must not exceed the number of
    // entries.
    void (NS1A_LungQuizControl::*taps[])() = {&NS1A_LungQuizControl::OnClick_Spot1, &NS1A_LungQuizControl::OnClick_Spot2,
                                              &NS1A_LungQuizControl::OnClick_Spot3, &NS1A_LungQuizControl::OnClick_Spot4,
                                              &NS1A_LungQuizControl::OnClick_Spot5, &NS1A_LungQuizControl::OnClick_Spot6};
    for (int i = 0; i < NS1A_LungQuizControl::kSpots; ++i) {
        // The spots are children of the chest picture, so their positions in the content are
        // relative to the picture and stay right if it is moved.
        engine::Button* b = ui.AddButton("Spot" + std::to_string(i + 1), "", {60, 60}, 2, &chest->gameObject(),
                                         Flat(words.Position("LungExercise/Spot" + std::to_string(i + 1))),
                                         Callback::Of(lung, taps[i]), "hotspot");
        // With the button's own state colours off, the sprite kept in spotSprite holds whatever
        // colour it is given. The array counts from 0, so Spot1 is entry 0.
        b->stateColors = false;
        lung->spotSprite[static_cast<std::size_t>(i)] = b->gameObject().GetComponent<engine::Sprite>();
    }
    // The accepted orders; the component's own stand when the document's are refused.
    if (words.Checked(LungOrder(1))) lung->sequence1 = words.Ints("LungExercise/Order1");
    // Each order is checked by itself, so a refused Order2 leaves sequence2 at its default without
    // touching sequence1.
    if (words.Checked(LungOrder(2))) lung->sequence2 = words.Ints("LungExercise/Order2");
    ui.AddButton("MagnifyButton", "", {90, 90}, 2, root, {300, 230}, Callback::Of(lung, &NS1A_LungQuizControl::OnClick_Magnify),
                 "button_magnify");

    // The zoom layers are stacked by depth: dim 10, picture 11, bar 12, thumb 13, close button 14.
    // A new element needs a depth above 10 to show over the dim.
    GameObject* zoom = e.CreateObject("ZoomPanel", root);
    engine::Sprite* dim = ui.AddSprite("Dim", "zoom_dim", {1280, 720}, 10, zoom);
    // Lets the dim catch the pointer, so a tap beside the zoom controls does not reach the spots
    // beneath it.
    dim->raycastTarget = true;
    // Only the reference picture hangs under the pivot. The bar and the close button are siblings
    // of the pivot, so moving or scaling it leaves them in place.
    GameObject* pivot = e.CreateObject("Pivot", zoom);
    lung->referenceImageSprite = ui.AddSprite("ReferenceImage", "chest_reference", {1000, 620}, 11, pivot);
    engine::Sprite* track = ui.AddSprite("ZoomBar", "slider_track", {600, 30}, 12, zoom, {0, -320});
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    // The track is 600 wide and centred, so -300 puts the thumb at its left end.
    slider->thumb = &ui.AddSprite("Thumb", "slider_thumb", {40, 40}, 13, &track->gameObject(), {-300, 0})->gameObject();
    slider->onChange.push_back(Callback::Of(lung, &NS1A_LungQuizControl::OnChange_DragBar));
    lung->scrollBar = slider;
    // The button is made at depth 2 like the others, which would leave it under the dim at 10, so
    // its sprite is raised to 14 afterwards.
    ui.AddButton("CloseZoomButton", "", {70, 70}, 2, zoom, {580, 310},
                 Callback::Of(lung, &NS1A_LungQuizControl::OnClick_CloseZoom), "button_close_zoom")
        ->gameObject()
        .GetComponent<engine::Sprite>()
        ->SetDepth(14);
    lung->zoomPanel = zoom;
    zoom->SetActive(false);

    auto& clips = e.Service<engine::AudioClipLibrary>();
    // Looks the clip up before registering it, so building the scene again reuses the one already
    // in the library.
    lung->wheezingSound.audioClip = clips.Contains("NS1A_Wheeze") ? clips.Find("NS1A_Wheeze") : clips.Register("NS1A_Wheeze", 1.5f);
    root->SetActive(false);
    return lung;
}

// Returns the page's object and not the component, because the storyline needs nothing but an
// object to show and hide.
GameObject* AbgButton(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("ABGExercise", uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    auto* abg = root->AddComponent<NS1A_ABG>();
    ui.AddButton("ABGButton", words.Text("ABGExercise/Button"), {330, 100}, 2, root, {430, 160},
                 Callback::Of(abg, &NS1A_ABG::OnClick_ABG), "button_abg");
    root->SetActive(false);
    return root;
}

}  // namespace

// Runs each time the scene is built, and the order matters: the exercises take pointers to beds
// and patient, the handler takes the waypoints, and the storyline takes them all.
void BuildNS1AScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS1A", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS1A");
    PanelBuilder ui = ward.ExercisePanels();

    // --- the bed space, the patient, the staff --------------------------------------------
    GameObject* space = ward.bedSpace;
    GameObject* bed1 = WardBeds::Flat(e, space);
    // Both beds stand in the same bed space, so exactly one may be active. The flat one starts,
    // matching the patient's lying place and first clip.
    GameObject* bed2 = WardBeds::Raised(e, space);
    bed2->SetActive(false);

    GameObject* patient = Figure::Build(e, space, "Patient", {{0.7f, 0.85f, 0.85f, 1}, {0.7f, 0.85f, 0.85f, 1}});
    patient->transform().SetLocalPosition(kLyingPlace);
    auto* patientAnim = patient->GetComponent<engine::Animation>();
    NS1A_PatientClips::Add(*patientAnim);
    auto* patientTween = patient->AddComponent<engine::TweenPosition>();
    patientTween->from = kLyingPlace;
    patientTween->to = kUprightPlace;
    patientTween->duration = 0.6f;
    patientTween->method = engine::Tween::Ease::EaseInOut;
    // Stays off so that the patient does not slide up when the scene opens; the bed exercise
    // receives this tween below.
    patientTween->SetEnabled(false);

    GameObject* head = patient->Find("Body/Head");
    // Hung from the head, so the mask follows it through every clip and through the move up the
    // bed.
    GameObject* mask = Shapes::Add(e, head, "OxygenMask", Primitive::Sphere, {0, 0.1f, 0.13f}, {0.14f, 0.12f, 0.08f}, kMask);
    // The tubing inherits the mask's scale, so these are multiples of the mask's size: an offset
    // of -1.2 at a height scale of 0.12 comes to about -0.14.
    Shapes::Add(e, mask, "Tubing", Primitive::Cylinder, {0, -1.2f, 0.2f}, {0.15f, 1.0f, 0.15f}, kMask);
    auto* maskAnim = mask->AddComponent<engine::Animation>();
    auto breathing = std::make_shared<engine::AnimationClip>("mask_breathing", Figure::kLabouredBreath, engine::WrapMode::Loop);
    // The keys are absolute scales and replace the size given to the mask above, so the first and
    // last must repeat it. Being equal, they also let the loop close without a jump, and the last
    // falls exactly at the clip's length.
    breathing->AddScaleCurve("", {{0, {0.14f, 0.12f, 0.08f}}, {0.7f, {0.145f, 0.125f, 0.07f}}, {Figure::kLabouredBreath, {0.14f, 0.12f, 0.08f}}});
    maskAnim->AddClip(breathing);
    maskAnim->defaultClip = "mask_breathing";
    auto* fixMask = mask->AddComponent<NS1A_FixMaskAnimation>();
    mask->AddComponent<ObjectVisibility>();
    mask->SetActive(false);

    // A child of the patient's root, so cuff and electrodes move along when the patient is shifted
    // from the lying to the upright place.
    GameObject* leads = Shapes::Pivot(e, patient, "MonitoringLeads", {});
    Shapes::Add(e, leads, "BPCuff", Primitive::Cylinder, {-0.27f, 1.1f, 0}, {0.13f, 0.08f, 0.13f}, Color{0.2f, 0.3f, 0.6f, 1});
    Shapes::Add(e, leads, "Electrodes", Primitive::Box, {0, 1.3f, 0.13f}, {0.25f, 0.12f, 0.01f}, Color{0.9f, 0.9f, 0.3f, 1});
    leads->AddComponent<ObjectVisibility>();
    leads->SetActive(false);

    auto* nurseWalk = ward.staff->AddComponent<NS1A_NurseMovement>();
    nurseWalk->nurseObject = ward.nurse;
    // The nurse has two legs, door to bedside and bedside to station; the first one's end is the
    // second one's start.
    nurseWalk->startPoint = {ward.door, ward.nurseBedside};
    nurseWalk->endPoint = {ward.nurseBedside, ward.station};
    auto* doctorWalk = ward.staff->AddComponent<NS1A_DoctorMovement>();
    doctorWalk->doctorObject = ward.doctor;
    doctorWalk->endPoint = {ward.doctorBedside, ward.door, ward.doctorFoot};

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // The face points are worked out from the patient's places and not read from the head object.
    // Lying, z is -0.1 - 0.85 = -0.95 from the bed; sitting, it is -0.3 + 0.15 = -0.15 and 0.6
    // higher. A change to either place carries over, but a change to a clip's posture must be made
    // here by hand.
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kUprightPlace + Vec3{0, 0.85f, 0.15f};
    // Takes the camera's position, then the point it looks at: 1.5 above the bedside marker, so
    // the view does not depend on where the nurse is at this moment.
    auto* nurseWp = ward.AddWaypoint("Nurse", b + Vec3{2.6f, 1.6f, 3.2f}, ward.nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    // Inside bed space 2's curtain, which would stand between.
    auto* doctorWp = ward.AddWaypoint("Doctor", b + Vec3{2.0f, 1.65f, 2.0f}, ward.doctorBedside->transform().position() + Vec3{0, 1.5f, 0});
    // The camera stands at a fixed offset from the face, so both move together when the upright
    // place changes.
    auto* faceSitWp = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLyingWp = ward.AddWaypoint("PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    auto* bodyWp = ward.AddWaypoint("PatientBody", b + Vec3{1.8f, 1.7f, 1.8f}, b + Vec3{0, 0.8f, -0.2f});
    auto* ecgWp = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    // From the side, level with the head end: the raised back rest shows in profile on the left
    // of the picture, clear of the exercise card; the nurse at the foot stands aside, and bed space
    // 2's curtain stays behind the camera.
    auto* bedWp = ward.AddWaypoint("Bed", b + Vec3{2.0f, 1.9f, -0.5f}, b + Vec3{0, 0.6f, 0.1f});

    // --- the exercises ----------------------------------------------------------------------
    NS1A_BedAdjustmentControl* bedExercise = BedExercise(ui, ward.uiRoot, words);
    // The control swaps beds and moves the patient, so it needs the same tween and player that
    // were set up above.
    bedExercise->bed1 = bed1;
    bedExercise->bed2 = bed2;
    bedExercise->patientTween = patientTween;
    bedExercise->patientAnimation = patientAnim;
    NS1A_ECGDragDropControl* monitoring = MonitoringExercise(ui, ward.uiRoot, words);
    NS1A_LungQuizControl* lungs = LungExercise(ui, ward.uiRoot, e, words);
    GameObject* abg = AbgButton(ui, ward.uiRoot, words);

    // The prompt has an object of its own because the beds are switched on and off. The glow
    // targets both, so it shows on whichever bed is active.
    GameObject* promptObject = scene.CreateObject("BedPrompt");
    auto* glow = promptObject->AddComponent<TweenColorEmission>();
    glow->from = Color::Black();
    glow->to = Color{0, 0.5f, 0, 1};
    glow->style = engine::Tween::Style::PingPong;
    glow->duration = 0.75f;
    glow->SetTargets({bed1, bed2});
    // Disabled until the prompt is wanted; otherwise the beds would pulse between black and green
    // from the start.
    glow->SetEnabled(false);
    auto* prompt = promptObject->AddComponent<BedAdjustment>();
    prompt->beds = {bed1, bed2};

    // --- the storyline --------------------------------------------------------------------
    auto* handler = ward.initializer->AddComponent<NS1A_SceneHandler>();
    handler->doctorGO = ward.doctor;
    handler->maskGO = mask;
    handler->patientGO = patient;
    handler->doctorAnimation = ward.doctor->GetComponent<engine::Animation>();
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->patientAnimation = patientAnim;
    handler->nurseWaypoint = nurseWp;
    handler->doctorWaypoint = doctorWp;
    handler->patientFaceSitWaypoint = faceSitWp;
    handler->patientFaceLaydownWaypoint = faceLyingWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;
    // The mask was built before the handler existed, so this link can be made only now.
    fixMask->handlerReference = handler;

    // Comes last, since every object named here must already exist. The names are how the story
    // graph refers to these objects, so renaming one means changing the graph as well.
    ward.StartStoryline({{"staff", ward.staff},
                         {"bedExercise", &bedExercise->gameObject()},
                         {"bedPrompt", promptObject},
                         {"ecgExercise", &monitoring->gameObject()},
                         {"lungExercise", &lungs->gameObject()},
                         {"abgButton", abg},
                         {"monitoringLeads", leads},
                         {"nurse", ward.nurse}});
}

// Has to run before the scene is loaded by name. The name "NS1A" is the key for the scene, the
// schema and the graph alike, and the builder passes it to ExerciseContent too.
void RegisterNS1AContent(engine::Engine& engine) {
    engine.scenes().Register("NS1A", BuildNS1AScene);
    using K = ContentField::Kind;
    // These keys must match the ones the exercise builders read; a text added there needs its
    // entry here. The two lung orders bring their own rule, the same one LungExercise checks again
    // before using them.
    std::vector<ContentField> fields{{"BedExercise/Instruction", K::Text},     {"BedExercise/RaiseButton", K::Text}, {"BedExercise/LowerButton", K::Text},
                                     {"BedExercise/DoneButton", K::Text},      {"MonitoringExercise/Instruction", K::Text},
                                     {"LungExercise/Instruction", K::Text},    LungOrder(1),
                                     LungOrder(2),                             {"ABGExercise/Button", K::Text}};
    for (int i = 1; i <= kDevices; ++i) {
        fields.push_back({"MonitoringExercise/Device" + std::to_string(i) + "/Sprite", K::Text});
        fields.push_back({"MonitoringExercise/Device" + std::to_string(i) + "/Caption", K::Text});
    }
    // Counted from 1 like the spot names, giving LungExercise/Spot1 onward, each a position.
    for (int i = 1; i <= NS1A_LungQuizControl::kSpots; ++i) fields.push_back({"LungExercise/Spot" + std::to_string(i), K::Position});
    // The list is moved away here, so further fields have to be added above this line.
    engine.Service<ExerciseSchemas>().byScenario["NS1A"] = std::move(fields);
    engine.Service<SceneGraphs>().byScene["NS1A"] = "graphs/NS1A";
    auto& ops = engine.Service<engine::OperationRegistry>();
    // A graph can call a component's methods only by registered name, so a new component with
    // graph calls needs its line in this list.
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

/*
 * Builds the scene in code and registers the content it relies on. BuildNS3AScene takes the shared
 * ward scaffold, adds beds, patients, props, camera waypoints, walks and exercise pages, and hands
 * the pieces to the scene handler through its handles. Starting the storyline comes last, because
 * it is given pointers to the objects built before it. RegisterNS3AContent runs apart from that
 * and enters the builder, the graph, the text fields and the operations under their names.
 * SpotAnswers and SpotLine serve both sides, so the fields declared and the fields read stay the
 * same.
 */
#include "game/scenarios/ns3a/NS3A_Scene.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/Sprite.h"
#include "game/core/LevelManager.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/MonitoringPanel.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/scenarios/ns3a/NS3A_BodyQuizControl.h"
#include "game/scenarios/ns3a/NS3A_ChartScrollBar.h"
#include "game/scenarios/ns3a/NS3A_Continue.h"
#include "game/scenarios/ns3a/NS3A_DoctorMovement.h"
#include "game/scenarios/ns3a/NS3A_ECGDragDropControl.h"
#include "game/scenarios/ns3a/NS3A_FadeControl.h"
#include "game/scenarios/ns3a/NS3A_FixPropsAnimation.h"
#include "game/scenarios/ns3a/NS3A_LearningPointControl.h"
#include "game/scenarios/ns3a/NS3A_NurseMovement.h"
#include "game/scenarios/ns3a/NS3A_SceneHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ward/BedsideMonitor.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/PatientFigure.h"
#include "game/ward/PatientPoses.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Primitive;
using engine::Vec3;
using L = WardLayout;
using Pose = PatientPoses::Pose;

namespace {

constexpr int kSections = 3;
// The depth shared by the exercise pages. Others are set relative to it: the bedside monitor at 9,
// the chart window at 11 and the fade at 15.
constexpr int kExerciseDepth = 10;
constexpr int kDevices = 3;

// Both places are local to the bed space and differ only in z, by 0.2, which is the whole travel
// of the posture tween.
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.3f};
// The neighbouring bed, across the bay from bed space 1.
constexpr Vec3 kBed2Offset{-3.2f, 0, 0};

// Where the spots sit on the body chart (chart pixels, centre origin), in the order of
// NS3A_BodyQuizControl::kButtons.
constexpr engine::Vec2 kSpotAt[NS3A_BodyQuizControl::kHotSpots] = {
    {22, 484},  {0, 414}, {-50, 270}, {40, 230}, {-150, 160}, {-178, 10},
    {-68, 466}, {0, 450}, {0, 536},   {0, 372},  {0, 40},     {-50, -500}};

// Describes the answer list and its rule. The registration puts it in the schema, and BodyExercise
// checks the same field again before it reads the numbers. The rule returns nothing for good text
// and a message for bad text.
ContentField SpotAnswers() {
    auto rule = [](const std::string& text) -> std::optional<std::string> {
        std::istringstream in(text);
        int count = 0;
        // "0 11" passes with a count of 2, while "3 12" is refused at the 12. The range in the
        // message is fixed text, so a change of kHotSpots must be made there too.
        for (int x; in >> x; ++count)
            if (x < 0 || x >= NS3A_BodyQuizControl::kHotSpots) return "spot indices run from 0 to 11";
        // Empty text, or text that does not begin with a number, ends the loop before anything is
        // counted.
        if (count == 0) return "at least one spot must be an answer";
        return std::nullopt;
    };
    return {"BodyExercise/Answers", ContentField::Kind::IntList, rule};
}

// SpotLine(3) gives "BodyExercise/Spot3". The page reads its lines and the registration declares
// them through this one function, so the two keys cannot drift apart.
std::string SpotLine(int n) { return "BodyExercise/Spot" + std::to_string(n); }

// One builder serves every page of the scene, so a change of style here reaches all the exercises,
// not just one.
PanelBuilder ExerciseBuilder(GameObject& uiRoot, std::shared_ptr<const engine::Atlas> atlas) {
    PanelBuilder::Style style;
    style.alignment = engine::Label::Alignment::Center;
    style.captionFontSize = 26;
    style.captionInset = {16, 12};
    return PanelBuilder(uiRoot, std::move(atlas), nullptr, style);
}

// The body chart is twice as tall as its window: the window clips it, and the scroll bar moves
// it from the feet (0) to the head (1). The card keeps clear of the score box and the notes,
// and its button clear of the dialog box, which shows each pick's line.
constexpr engine::Vec2 kChartSize{560, 1120};
constexpr engine::Vec2 kChartWindowAt{-200, -40};
constexpr float kChartWindowHeight = 560;

// Builds the quiz page and wires its control. The spots hang on the chart and the chart in a
// clipping window, so moving the chart moves the spots with it. The page is left inactive, and the
// returned control gives the caller the page object for the storyline.
NS3A_BodyQuizControl* BodyExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("BodyExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);
    ui.AddSprite("Card", "panel_exercise", {1000, 600}, 0, root, {10, -40});
    ui.AddLabel("Instruction", words.Text("BodyExercise/Instruction"), 24, 1, root, {320, 120}, {320, 240});
    // The window is a panel of its own, because the clipping must cut the chart but leave the
    // instruction, the scroll bar and the button whole. Its region is as wide as the chart and
    // half as tall: 560 by 560 of 560 by 1120.
    GameObject* window = ui.Object("ChartWindow", root, kChartWindowAt);
    auto* clip = window->AddComponent<engine::Panel>();
    clip->SetDepth(kExerciseDepth + 1);
    clip->SetClipping(engine::Panel::Clipping::Clip);
    clip->SetClipRegion({0, 0}, {kChartSize.x, kChartWindowHeight});
    engine::Sprite* chart = ui.AddSprite("Chart", "body_chart", kChartSize, 1, window);
    auto* quiz = root->AddComponent<NS3A_BodyQuizControl>();
    quiz->imageSprite = chart;
    // The index i ties four things together: the place in kSpotAt, the argument of SelectSpot, the
    // position in hotSpots and the line in message. Reordering one of them alone would make a tap
    // on one spot count or read as another.
    for (int i = 0; i < NS3A_BodyQuizControl::kHotSpots; ++i) {
        engine::Sprite* spot = ui.AddSprite("Spot" + std::to_string(i), "hotspot", {36, 36}, 2, &chart->gameObject(), kSpotAt[i]);
        ui.AddSprite("Glow", "hotspot_ring", {42, 42}, 3, &spot->gameObject());
        PanelBuilder::Clickable(spot, Callback::Of(quiz, &NS3A_BodyQuizControl::SelectSpot, i));
        quiz->hotSpots.push_back(&spot->gameObject());
    }
    // The track stands 30 beyond the window's right edge: -200 + 560 / 2 + 30 = 110. It shares the
    // window's height and vertical place.
    engine::Sprite* track = ui.AddSprite("ScrollBar", "scrollbar_track", {20, kChartWindowHeight}, 2, root,
                                         {kChartWindowAt.x + kChartSize.x / 2 + 30, kChartWindowAt.y});
    auto* bar = track->gameObject().AddComponent<NS3A_ChartScrollBar>();
    bar->direction = engine::Slider::Direction::Vertical;
    bar->foreground = ui.AddSprite("Thumb", "scrollbar_thumb", {20, kChartWindowHeight / 2}, 3, &track->gameObject());
    // The share of the chart in view: 560 / 1120 = 0.5. The thumb sprite above is cut to the same
    // half, so a new window or chart height must keep the two in agreement.
    bar->SetBarSize(kChartWindowHeight / kChartSize.y);
    // The listener holds a handle and tests it before the call, so a change of the bar that
    // arrives after the quiz is gone does nothing.
    engine::Handle<NS3A_BodyQuizControl> held(quiz);
    bar->changed.Subscribe([held](engine::Slider*) {
        if (held) held->OnChange_ScrollBar();
    }, quiz);
    quiz->scrollBar = bar;
    ui.AddButton("WrongAnswerButton", words.Text("BodyExercise/WrongAnswerButton"), {300, 80}, 2, root, {320, -60},
                 Callback::Of(quiz, &NS3A_BodyQuizControl::OnClick_WrongAnswer), "button_exercise");
    // A list that fails its rule is dropped whole and leaves the quiz without answers. An index
    // such as 12 would otherwise reach a control that has only spots 0 to 11.
    quiz->answers = words.Checked(SpotAnswers()) ? words.Ints("BodyExercise/Answers") : std::vector<int>{};
    // One line for each spot, pushed in spot order, so message[i] belongs to hotSpots[i].
    for (int i = 0; i < NS3A_BodyQuizControl::kHotSpots; ++i) quiz->message.push_back(words.Text(SpotLine(i)));
    return quiz;
}

// The kit's panel supplies the page; only the control and surface types are this scenario's. The
// monitor is built from the UI root, not from the exercise page, and one depth below it.
NS3A_ECGDragDropControl* MonitoringExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    auto* control = MonitoringPanel<NS3A_ECGDragDropControl, NS3A_ECGDragDropSurface>(ui, uiRoot, words, kExerciseDepth);
    control->monitor = BedsideMonitor::Build(*uiRoot, kExerciseDepth - 1);
    return control;
}

// Builds the learning point page with its card, texts and button. The control goes on first, since
// the labels and the button's callback are attached to it as they are made.
NS3A_LearningPointControl* LearningPoint(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("LearningPoint", uiRoot, kExerciseDepth);
    auto* point = root->AddComponent<NS3A_LearningPointControl>();
    ui.Blocker(root, nullptr, 0.5f);
    ui.AddSprite("Card", "panel_exercise", {900, 460}, 1, root, {0, 40});
    ui.AddLabel("Title", words.Text("LearningPoint/Title"), 30, 2, root, {0, 220}, {840, 50});
    // Both labels take the same place and size, so their texts would overprint if they were shown
    // together. The control holds each one separately for that reason.
    point->correctLabel = ui.AddLabel("CorrectLabel", words.Text("LearningPoint/Correct"), 24, 2, root, {0, 60}, {840, 260});
    point->wrongLabel = ui.AddLabel("WrongLabel", words.Text("LearningPoint/Wrong"), 24, 2, root, {0, 60}, {840, 260});
    ui.AddButton("NextButton", words.Text("LearningPoint/NextButton"), {240, 80}, 3, root, {0, -120},
                 Callback::Of(point, &NS3A_LearningPointControl::OnClick_Next), "button_exercise");
    root->SetActive(false);
    return point;
}

// Builds a continue page around a control type C, which must be a component with an OnClick
// method. The scene uses it twice, with the same caption but with different controls and page
// names.
template <class C>
GameObject* ContinueButton(PanelBuilder& ui, GameObject* uiRoot, const char* name, const std::string& caption) {
    GameObject* holder = ui.Page(name, uiRoot, kExerciseDepth);
    // The callback is left empty here and set below, once the control that it calls exists.
    engine::Button* button = ui.AddButton("Button", caption, {260, 90}, 1, holder, {480, -120}, {}, "button_exercise");
    auto* c = holder->AddComponent<C>();
    holder->AddComponent<ObjectVisibility>();  // the storyline shows it
    PanelBuilder::Clickable(button->gameObject().GetComponent<engine::Sprite>(), Callback::Of(c, &C::OnClick));
    holder->SetActive(false);
    return holder;
}

// Builds the fade page and gives its control the background sprite. The page starts inactive like
// the exercise pages, so something must switch it on before a fade can be seen.
NS3A_FadeControl* Fade(PanelBuilder& ui, GameObject* uiRoot) {
    GameObject* root = ui.Page("Fade", uiRoot, kExerciseDepth + 5);
    auto* fade = root->AddComponent<NS3A_FadeControl>();
    engine::Sprite* bg = ui.Blocker(root, nullptr, 1.0f);
    // Black with alpha 0: switching the page on does not darken the view by itself.
    bg->SetColor({0, 0, 0, 0});
    bg->raycastTarget = false;  // clear, it lets the taps through
    fade->backgroundSprite = bg;
    root->SetActive(false);
    return fade;
}

// A prop that breathes with the patient: a clip of the patient's calm breath on its scale.
void Breathing(GameObject* prop, Vec3 size, NS3A_SceneHandler* handler) {
    auto* anim = prop->AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>("prop_breathing", 4.0f, engine::WrapMode::Loop);
    // The keys hold full scales, not factors, so the size passed in must be the one the prop was
    // built with. The first and last keys are equal, so the loop closes without a jump. The vest's
    // width, for example, goes from 0.46 to 0.4738 at 1.6 seconds and back to 0.46 at 4.
    clip->AddScaleCurve("", {{0, size}, {1.6f, size * 1.03f}, {4.0f, size}});
    anim->AddClip(clip);
    anim->defaultClip = "prop_breathing";
    // The follower reaches the patient's player through the handler, so it depends on
    // patient1Animation, which is filled later in BuildNS3AScene.
    prop->AddComponent<NS3A_FixPropsAnimation>()->handlerReference = handler;
}

}  // namespace

// Assembles the whole scene. The order follows the dependencies: the handler comes before the
// props that refer to it, the beds before the waypoints aimed at them, and the storyline after
// everything it names.
void BuildNS3AScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS3A", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS3A");
    PanelBuilder ui = ExerciseBuilder(*ward.uiRoot, ward.atlas);
    // Added early because the breathing props need its pointer. Its handles stay empty until the
    // storyline section below fills them.
    auto* handler = ward.initializer->AddComponent<NS3A_SceneHandler>();

    // --- the beds, the patient and his props -----------------------------------------------
    GameObject* space = ward.bedSpace;
    // The raised and the flat bed stand in the same bed space. The handler's SetPatient1 shows one
    // and hides the other to match the posture.
    GameObject* sitBed = WardBeds::Raised(e, space, "Bed1Sit", 45);
    GameObject* sleepBed = WardBeds::Flat(e, space, "Bed1Sleep");
    PatientFigure::Look look;
    look.sex = PatientFigure::Sex::Male;
    look.skinTone = 2;
    look.hair = {0.3f, 0.28f, 0.26f, 1};
    GameObject* patient = PatientFigure::Build(e, space, "Patient", look);
    // Seated is also the handler's starting posture, since its Start calls SetPatient1(true).
    patient->transform().SetLocalPosition(kSeatedPlace);
    auto* patientAnim = patient->GetComponent<engine::Animation>();
    // The handler plays these clips by name, so a name changed here must be changed in
    // NS3A_SceneHandler.cpp as well.
    PatientPoses::Add(*patientAnim, {{"IdleBreathing_45Degree", Pose::Seated45Idle},
                                     {"IdleBreathing_Lay", Pose::LyingIdle},
                                     {"Talking_45Degree", Pose::Seated45Talking},
                                     {"Restless_45Degree", Pose::Seated45Restless},
                                     {"EyesClosedOpen_45Degree", Pose::Seated45EyesClosedOpen},
                                     {"LiftLeftArm_Lay", Pose::LyingLiftArmL},
                                     {"LiftRightArm_Lay", Pose::LyingLiftArmR},
                                     {"LiftLeftLeg_Lay", Pose::LyingLiftLegL},
                                     {"LiftRightLeg_Lay", Pose::LyingLiftLegR}});
    // Forward runs from lying to seated, and SetPatient1 counts on that: it plays forward to sit
    // up and in reverse to lie down. With the ends swapped, each posture would finish in the other
    // one's place.
    auto* patientTween = patient->AddComponent<engine::TweenPosition>();
    patientTween->from = kLyingPlace;
    patientTween->to = kSeatedPlace;
    patientTween->duration = 0.6f;
    patientTween->method = engine::Tween::Ease::EaseInOut;
    // Left disabled here; the posture moves are started by SetPatient1.
    patientTween->SetEnabled(false);

    const Vec3 vestSize{0.46f, 0.5f, 0.28f};
    // Hung on the torso, the vest follows the body's clips. A figure without that part gets the
    // vest on its root instead, so the scene is still built.
    GameObject* torso = patient->Find("Body/Torso");
    GameObject* vest = Shapes::Add(e, torso ? torso : patient, "BodyVest", Primitive::Box, {0, 0.3f, 0}, vestSize,
                                   Color{0.75f, 0.8f, 0.9f, 1});
    Breathing(vest, vestSize, handler);
    GameObject* head = patient->Find("Body/Head");
    const Vec3 prongSize{0.1f, 0.015f, 0.02f};
    GameObject* prongs = Shapes::Add(e, head ? head : patient, "NasalProngs", Primitive::Box, {0, 0.02f, 0.12f}, prongSize,
                                     Color{0.85f, 0.95f, 0.95f, 1});
    Breathing(prongs, prongSize, handler);
    // The cannula uses the left wrist anchor, so it goes along when the arm is lifted. It gets no
    // breathing clip, unlike the vest and the prongs.
    GameObject* wrist = PatientFigure::FindAnchor(*patient, "WristL");
    GameObject* cannula = Shapes::Add(e, wrist ? wrist : patient, "IVCannula", Primitive::Box, {0, 0.02f, 0},
                                      {0.04f, 0.01f, 0.05f}, Color{0.95f, 0.85f, 0.3f, 1});
    // The board stands 0.05 past the end of the bed on the negative z side, where the patient's
    // head lies.
    GameObject* board = Shapes::Add(e, space, "NBMBoard", Primitive::Box, {0, 1.25f, -L::kBedLength / 2 - 0.05f},
                                    {0.4f, 0.25f, 0.02f}, Color{1, 1, 1, 1});
    // These four start hidden. They are not in the storyline's object map below; the handler's
    // Start publishes them to the graph, which can then show them when the story calls for it.
    for (GameObject* prop : {vest, prongs, cannula, board}) {
        prop->AddComponent<ObjectVisibility>();
        prop->SetActive(false);
    }

    // Placed under the same parent as the first bed space, so that the first one's local position
    // plus the offset puts it 3.2 away along negative x.
    GameObject* space2 = Shapes::Pivot(e, space->parent() ? space->parent() : space, "NS3A_BedSpace2",
                                       space->transform().localPosition() + kBed2Offset);
    GameObject* bed2 = WardBeds::Flat(e, space2, "Bed2");
    PatientFigure::Look look2;
    look2.sex = PatientFigure::Sex::Female;
    look2.skinTone = 1;
    GameObject* patient2 = PatientFigure::Build(e, space2, "Patient2", look2);
    patient2->transform().SetLocalPosition(kLyingPlace);
    // The second patient only lies and breathes, so one clip is enough; the handler keeps no
    // handle to this player.
    PatientPoses::Add(*patient2->GetComponent<engine::Animation>(), {{"IdleBreathing_Lay", Pose::LyingIdle}});

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // Points near the faces, used as camera aims. Lying, the face is 0.25 above the mattress at z
    // -0.1 - 0.85 = -0.95 from the bed; seated, it is 0.75 above at z -0.3 + 0.1 = -0.2. A change
    // of either patient place moves its aim along.
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kSeatedPlace + Vec3{0, 0.75f, 0.1f};
    Vec3 face2 = b + kBed2Offset + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    // A waypoint takes the camera's place and then the point it faces. The nurse and doctor shots
    // aim 1.5 above their bedside spots, not at the figures, so they frame them only after the
    // walk there.
    auto* nurseWp = ward.AddWaypoint("Nurse", b + Vec3{2.6f, 1.6f, 3.2f}, ward.nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    auto* doctorWp = ward.AddWaypoint("Doctor", b + Vec3{2.8f, 1.6f, 1.6f}, ward.doctorBedside->transform().position() + Vec3{0, 1.5f, 0});
    auto* faceSitWp = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLayWp = ward.AddWaypoint("PatientFaceLay", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    auto* bodyWp = ward.AddWaypoint("PatientBody", b + Vec3{-1.3f, 1.8f, 1.7f}, b + Vec3{0, 0.8f, -0.2f});
    // Uses the same camera offset as PatientFaceLay, so the two lying patients are framed alike.
    auto* face2Wp = ward.AddWaypoint("Patient2Face", face2 + Vec3{0.8f, 0.7f, 0.9f}, face2);
    auto* ecgWp = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    auto* bedWp = ward.AddWaypoint("Bed", b + Vec3{-0.1f, 2.3f, 2.1f}, b + Vec3{0, 0.3f, 0.2f});

    // --- walks ------------------------------------------------------------------------------
    auto* nurseWalk = ward.staff->AddComponent<NS3A_NurseMovement>();
    nurseWalk->nurseGO = ward.nurse;
    nurseWalk->endPoint = ward.nurseBedside;
    auto* doctorWalk = ward.staff->AddComponent<NS3A_DoctorMovement>();
    doctorWalk->doctorGO = ward.doctor;
    doctorWalk->endPoint = {ward.doctorBedside, ward.doctorFoot, ward.door};

    // --- the exercises ----------------------------------------------------------------------
    NS3A_BodyQuizControl* body = BodyExercise(ui, ward.uiRoot, words);
    NS3A_ECGDragDropControl* monitoring = MonitoringExercise(ui, ward.uiRoot, words);
    NS3A_LearningPointControl* point = LearningPoint(ui, ward.uiRoot, words);
    GameObject* cont = ContinueButton<NS3A_Continue>(ui, ward.uiRoot, "Continue", words.Text("ContinueButton"));
    GameObject* cont2 = ContinueButton<NS3A_Continue2>(ui, ward.uiRoot, "Continue2", words.Text("ContinueButton"));
    NS3A_FadeControl* fade = Fade(ui, ward.uiRoot);

    // --- the storyline ----------------------------------------------------------------------
    handler->bed1SitGO = sitBed;
    // The handler finds its objects only through these handles. isSit and currentBed1 are not set
    // here, because SetPatient1 fills them when the handler starts.
    handler->bed1SleepGO = sleepBed;
    handler->bed2GO = bed2;
    handler->bodyVestGO = vest;
    handler->nasalProngO2 = prongs;
    handler->ivCannulation = cannula;
    handler->nbmBoard = board;
    handler->nurseGO = ward.nurse;
    handler->doctorGO = ward.doctor;
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->patient1Animation = patientAnim;
    handler->patientTween = patientTween;
    handler->nurseWaypoint = nurseWp;
    handler->doctorWaypoint = doctorWp;
    handler->patient1FaceSitWaypoint = faceSitWp;
    handler->patient1FaceLayWaypoint = faceLayWp;
    handler->patient1BodyWaypoint = bodyWp;
    handler->patient2FaceWaypoint = face2Wp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;

    // Comes after the wiring, so the handler's handles are filled by the time the story can call
    // it. The exercises are passed as their page objects, taken from the controls returned above.
    ward.StartStoryline({{"staff", ward.staff},
                         {"bodyExercise", &body->gameObject()},
                         {"ecgExercise", &monitoring->gameObject()},
                         {"learningPoint", &point->gameObject()},
                         {"continue", cont},
                         {"continue2", cont2},
                         {"fade", &fade->gameObject()},
                         {"nurse", ward.nurse}});
}

// The scene, the graph and the schema are all entered under "NS3A", and BuildNS3AScene passes the
// same name to the scaffold and the exercise document. A rename has to reach every one of them.
void RegisterNS3AContent(engine::Engine& engine) {
    engine.scenes().Register("NS3A", BuildNS3AScene);
    engine.Service<SceneGraphs>().byScene["NS3A"] = "graphs/NS3A";
    // A plain text field, with an empty rule; only the spot answers carry a check of their own.
    auto text = [](std::string path) { return ContentField{std::move(path), ContentField::Kind::Text, {}}; };
    // These keys repeat the ones the pages read, so a new text on a page needs its field here too.
    std::vector<ContentField> fields{text("BodyExercise/Instruction"), text("BodyExercise/WrongAnswerButton"), SpotAnswers(),
                                     text("MonitoringExercise/Instruction"), text("LearningPoint/Title"),
                                     text("LearningPoint/Correct"), text("LearningPoint/Wrong"),
                                     text("LearningPoint/NextButton"), text("ContinueButton")};
    for (int i = 0; i < NS3A_BodyQuizControl::kHotSpots; ++i) fields.push_back(text(SpotLine(i)));
    // Devices count from 1, while spots count from 0. Three devices with a sprite and a caption
    // add 6 fields to the 9 above and the 12 spot lines, 27 in all.
    for (int i = 1; i <= kDevices; ++i) {
        std::string device = "MonitoringExercise/Device" + std::to_string(i);
        fields.push_back(text(device + "/Sprite"));
        fields.push_back(text(device + "/Caption"));
    }
    // The list is moved into the schema, so fields must not be read after this.
    engine.Service<ExerciseSchemas>().byScenario["NS3A"] = std::move(fields);
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS3A_SceneHandler::RegisterOperations(ops);
    NS3A_BodyQuizControl::RegisterOperations(ops);
    NS3A_ECGDragDropControl::RegisterOperations(ops);
    NS3A_NurseMovement::RegisterOperations(ops);
    NS3A_DoctorMovement::RegisterOperations(ops);
    NS3A_FadeControl::RegisterOperations(ops);
    NS3A_LearningPointControl::RegisterOperations(ops);
    NS3A_Continue::RegisterOperations(ops);
}

}  // namespace ward

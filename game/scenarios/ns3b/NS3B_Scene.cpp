/*
 * Builds the NS3B scene in code and registers what it needs to run. RegisterNS3BContent gives the
 * engine the builder, the graph path, the document fields and the operations. BuildNS3BScene makes
 * the ward, the patient and the camera waypoints first, then the exercise pages, and last the
 * handler that drives them, before the storyline is started with its named objects. The exercise
 * pages are left inactive, so they stay out of sight until something activates them.
 */
#include "game/scenarios/ns3b/NS3B_Scene.h"

#include <iterator>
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
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/LevelManager.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/scenarios/ns3b/NS3B_ABCMonitor.h"
#include "game/scenarios/ns3b/NS3B_FreeTextQues.h"
#include "game/scenarios/ns3b/NS3B_LearningPointControl.h"
#include "game/scenarios/ns3b/NS3B_SceneHandler.h"
#include "game/scenarios/ns3b/NS3B_TabQuestion.h"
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

namespace {

constexpr int kSections = 3;
// Base depth of the exercise pages: the bedside monitor is built one below it, at 9, and the
// finding panel two above it, at 12.
constexpr int kExerciseDepth = 10;
constexpr Color kPlaster{0.93f, 0.92f, 0.88f, 1};

// Where the patient lies and where she sits against the raised back rest (the tween moves
// between them), relative to the bed space.
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
// Same height as the lying place, but 0.2 further from the foot end of the bed.
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.3f};

// The markers of the foot examination, in the order the questions index them.
constexpr const char* kMarkerAnchors[] = {"FootL_Dorsum",   "FootL_ToeNail", "FootL_DorsalisPedis", "FootL_Malleolus",
                                          "FootR_Dorsum",   "FootR_ToeNail", "FootR_DorsalisPedis", "FootR_Malleolus",
                                          "WristL",         "Face"};
// Taken from the list, so ten anchors allow indices 0 to 9. Inserting an anchor anywhere but at
// the end shifts the meaning of the indices stored in the Markers fields.
constexpr int kMarkerCount = static_cast<int>(std::size(kMarkerAnchors));

// Questions count from 1 here: n = 2 with "Picture" gives "FootExercise/Question2/Picture".
std::string QuestionPath(int n, const char* field) { return "FootExercise/Question" + std::to_string(n) + "/" + field; }

// Four marker indices, the last of them among the first three.
ContentField QuestionMarkers(int n) {
    // Returns the complaint as text, or nothing when the field is acceptable. "0 4 8 4" passes; "0
    // 4 12 4" fails the range test and "0 4 8 5" the last one.
    auto rule = [](const std::string& text) -> std::optional<std::string> {
        std::vector<int> v;
        std::istringstream in(text);
        // Reading stops at the first token that is not an integer, so "0 4 x 4" leaves two numbers
        // and fails the count below.
        for (int x; in >> x;) v.push_back(x);
        if (v.size() != 4) return "must be four marker indices: the three offered and the right one";
        for (int x : v)
            if (x < 0 || x >= kMarkerCount) return "marker indices run from 0 to " + std::to_string(kMarkerCount - 1);
        // Only the three offered markers are shown and accepted as taps, so a right marker outside
        // them could never be chosen.
        if (v[3] != v[0] && v[3] != v[1] && v[3] != v[2]) return "the right marker must be one of the three offered";
        return std::nullopt;
    };
    // The same field is registered in RegisterNS3BContent and checked again in FootExercise, so
    // both apply one rule.
    return {QuestionPath(n, "Markers"), ContentField::Kind::IntList, rule};
}

// Builds the foot examination as an inactive page and returns its component. The question and
// textureList vectors are filled side by side, so entry n - 1 of both belongs to question n.
NS3B_TabQuestion* FootExercise(PanelBuilder& ui, GameObject* uiRoot, engine::Engine& e, GameObject& patient,
                               const ExerciseContent& words) {
    GameObject* root = ui.Page("FootExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);  // the markers are made when it is first shown, over the anchors set here
    auto* markers = root->AddComponent<HotSpotMarkers>();
    // Pushed in list order, because the question entries name a marker by its position in
    // kMarkerAnchors.
    for (const char* anchor : kMarkerAnchors) markers->refTargets.push_back(PatientFigure::FindAnchor(patient, anchor));
    auto* exercise = root->AddComponent<NS3B_TabQuestion>();
    root->AddComponent<ObjectVisibility>();
    // Between the score box and the case-note button.
    ui.AddSprite("InstructionCard", "panel_exercise", {800, 60}, 0, root, {40, 320});
    ui.AddLabel("Instruction", words.Text("FootExercise/Instruction"), 24, 1, root, {40, 320}, {770, 50});
    for (int n = 1; n <= NS3B_TabQuestion::kQuestions; ++n) {
        // A refused field becomes an empty vector and then a placeholder entry. Skipping the entry
        // instead would shift the later questions onto the wrong markers and pictures.
        std::vector<int> m = words.Checked(QuestionMarkers(n)) ? words.Ints(QuestionPath(n, "Markers")) : std::vector<int>{};
        if (m.size() == 4)
            exercise->question.push_back({static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2]),
                                          static_cast<float>(m[3])});
        else
            exercise->question.push_back({-1, -1, -1, -1});  // refused at SetQuestion, with a log line
        exercise->textureList.push_back(words.Text(QuestionPath(n, "Picture")));
    }
    // Replaces the default sentence that NS3B_TabQuestion carries.
    exercise->wrongLine = words.Text("FootExercise/WrongLine");

    // The finding: its picture and text over a card, and Continue. It takes the taps meant for
    // what lies under it.
    GameObject* panel = ui.Page("TexturePanel", root, kExerciseDepth + 2);
    ui.Blocker(panel, nullptr, 0.4f);
    ui.AddSprite("Card", "panel_exercise", {1000, 540}, 1, panel, {0, 0});
    // The sprite and the label below are filled by OnClick_Ans, from textureList and
    // textureDesList, once the right marker is tapped.
    exercise->texture = ui.AddSprite("Texture", "", {440, 440}, 2, panel, {-250, 40});
    exercise->textureDes = ui.AddLabel("TextureDes", "", 26, 2, panel, {230, 60}, {460, 400}, engine::Label::Alignment::Left);
    // The button belongs to the finding panel, so it comes and goes with it.
    ui.AddButton("ContinueButton", words.Text("FootExercise/ContinueButton"), {240, 80}, 3, panel, {230, -200},
                 Callback::Of(exercise, &NS3B_TabQuestion::OnClick_Continue), "button_exercise");
    exercise->texturePanel = panel;
    panel->SetActive(false);
    (void)e;
    return exercise;
}

// Builds the learning point as an inactive page and returns its component, whose object is later
// handed to the storyline.
NS3B_LearningPointControl* LearningPoint(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("LearningPoint", uiRoot, kExerciseDepth);
    auto* point = root->AddComponent<NS3B_LearningPointControl>();
    ui.Blocker(root, nullptr, 0.5f);
    ui.AddSprite("Card", "panel_exercise", {900, 460}, 1, root, {0, 40});
    ui.AddLabel("Title", words.Text("LearningPoint/Title"), 30, 2, root, {0, 220}, {840, 50});
    // This label and the next share one position and size, so showing both at once would print one
    // text over the other.
    point->correctLabel = ui.AddLabel("CorrectLabel", words.Text("LearningPoint/Correct"), 24, 2, root, {0, 60}, {840, 260});
    point->wrongLabel = ui.AddLabel("WrongLabel", words.Text("LearningPoint/Wrong"), 24, 2, root, {0, 60}, {840, 260});
    // OnClick_Next is inherited from LearningPointControl; the derived class adds only its own
    // registration.
    ui.AddButton("NextButton", words.Text("LearningPoint/NextButton"), {240, 80}, 3, root, {0, -120},
                 Callback::Of(point, &NS3B_LearningPointControl::OnClick_Next), "button_exercise");
    root->SetActive(false);
    return point;
}

// Builds the page with the monitor button, together with the bedside monitor that the button's
// component writes to, and returns the page inactive.
GameObject* MonitorButton(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("MonitorExercise", uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    auto* monitor = root->AddComponent<NS3B_ABCMonitor>();
    // Built on the UI root rather than on this page, one depth below it.
    monitor->monitor = BedsideMonitor::Build(*uiRoot, kExerciseDepth - 1);
    // OnEnable pushes these three strings to the bedside monitor, so they have to be in place
    // before the page is activated.
    monitor->bloodPressure = words.Text("Monitor/BloodPressure");
    monitor->pulse = words.Text("Monitor/Pulse");
    monitor->spo2 = words.Text("Monitor/SpO2");
    ui.AddButton("MonitorButton", words.Text("Monitor/Button"), {360, 100}, 2, root, {420, 160},
                 Callback::Of(monitor, &NS3B_ABCMonitor::OnClick_EGC), "button_exercise");
    root->SetActive(false);
    return root;
}

}  // namespace

// The order of the steps matters: the patient must exist before the foot exercise looks up anchors
// on her, and waypoints, animations and exercises must exist before the handler and the storyline
// are given pointers to them.
void BuildNS3BScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS3B", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS3B");
    PanelBuilder ui = ward.ExercisePanels();

    // --- the bed, the patient with her left leg in a back slab, the staff -------------------
    GameObject* space = ward.bedSpace;
    WardBeds::Flat(e, space);
    PatientFigure::Look look;
    look.sex = PatientFigure::Sex::Female;
    look.skinTone = 1;
    look.hair = {0.55f, 0.55f, 0.55f, 1};
    GameObject* patient = PatientFigure::Build(e, space, "Patient", look);
    patient->transform().SetLocalPosition(kLyingPlace);
    auto* patientAnim = patient->GetComponent<engine::Animation>();
    // The two 45-degree names are spelled out again in SwitchBed and PlayAnimation of
    // NS3B_SceneHandler, so a rename has to be made in both places.
    PatientPoses::Add(*patientAnim, {{"Painful_Laydown", PatientPoses::Pose::LyingPain},
                                     {"Painful_45Degree", PatientPoses::Pose::Seated45Pain},
                                     {"IdleBreathing_45Degree", PatientPoses::Pose::Seated45Idle}});
    // The slab is attached to the left leg part, not to the body as a whole. If the figure has no
    // such part, the scene is built without it.
    if (GameObject* shin = patient->Find("Body/LegL"))
        Shapes::Add(e, shin, "BackSlab", Primitive::Cylinder, {0, -0.3f, 0}, {0.16f, 0.22f, 0.16f}, kPlaster);
    auto* patientTween = patient->AddComponent<engine::TweenPosition>();
    patientTween->from = kLyingPlace;
    patientTween->to = kSeatedPlace;
    patientTween->duration = 0.6f;
    patientTween->method = engine::Tween::Ease::EaseInOut;
    // Left disabled so that she stays at the lying place until SwitchBed plays the tween forward.
    patientTween->SetEnabled(false);

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // Both face points start from the place she occupies in that pose. Sitting up raises the point
    // by 0.5 (from 0.25 to 0.75 above the mattress) and brings it 0.75 nearer the foot end (z from
    // -0.95 to -0.2).
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kSeatedPlace + Vec3{0, 0.75f, 0.1f};
    // Half the bed length reaches the foot end; 0.35 is taken off to come back to the feet, 0.15
    // above the mattress.
    Vec3 feet = b + Vec3{0, L::kMattressTop + 0.15f, L::kBedLength / 2 - 0.35f};
    // The view point comes first, then the point looked at. For nurse and doctor that is 1.5 above
    // their bedside marks, read once here, so it does not follow the figures if they move.
    auto* nurseWp = ward.AddWaypoint("Nurse", b + Vec3{2.6f, 1.6f, 3.2f}, ward.nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    auto* doctorWp = ward.AddWaypoint("Doctor", b + Vec3{2.8f, 1.6f, 1.6f}, ward.doctorBedside->transform().position() + Vec3{0, 1.5f, 0});
    auto* faceSitWp = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLyingWp = ward.AddWaypoint("PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    auto* bodyWp = ward.AddWaypoint("PatientBody", b + Vec3{1.8f, 1.7f, 1.8f}, b + Vec3{0, 0.8f, -0.2f});
    auto* ecgWp = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    // The feet, from the foot of the bed: the view of the foot examination.
    auto* bedWp = ward.AddWaypoint("Bed", feet + Vec3{0.2f, 0.35f, 0.5f}, feet);

    // --- the exercises ----------------------------------------------------------------------
    NS3B_TabQuestion* foot = FootExercise(ui, ward.uiRoot, e, *patient, words);
    NS3B_LearningPointControl* point = LearningPoint(ui, ward.uiRoot, words);
    GameObject* monitor = MonitorButton(ui, ward.uiRoot, words);
    GameObject* reflection = ui.Object("FreeTextQuestion", ward.uiRoot);
    reflection->AddComponent<NS3B_FreeTextQues>();
    reflection->SetActive(false);

    // --- the storyline --------------------------------------------------------------------
    auto* handler = ward.initializer->AddComponent<NS3B_SceneHandler>();
    // NS3B_SceneHandler::Start passes this object on to the state machine, so it must be set
    // before Start runs.
    handler->doctorGO = ward.doctor;
    handler->doctorAnimation = ward.doctor->GetComponent<engine::Animation>();
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->patientAnimation = patientAnim;
    handler->doctorWaypoint = doctorWp;
    handler->nurseWaypoint = nurseWp;
    handler->patientFaceSitWaypoint = faceSitWp;
    handler->patientFaceLaydownWaypoint = faceLyingWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;
    handler->patientTween = patientTween;

    // Called last, when the objects named here and the handler's handles are all in place.
    ward.StartStoryline({{"footExercise", &foot->gameObject()},
                         {"learningPoint", &point->gameObject()},
                         {"monitor", monitor},
                         {"nurse", ward.nurse}});
}

// The scene, the field list and the graph path are all filed under the key "NS3B", which the
// builder also uses for its scaffold and its exercise document. A change of key has to reach all
// of them.
void RegisterNS3BContent(engine::Engine& engine) {
    engine.scenes().Register("NS3B", BuildNS3BScene);
    // A plain text field with no rule of its own.
    auto text = [](const char* path) { return ContentField{path, ContentField::Kind::Text, {}}; };
    // These paths repeat the ones the builder reads with words.Text, so a new text there needs its
    // path added here too.
    std::vector<ContentField> fields{text("FootExercise/Instruction"),   text("FootExercise/WrongLine"),
                                     text("FootExercise/ContinueButton"), text("LearningPoint/Title"),
                                     text("LearningPoint/Correct"),       text("LearningPoint/Wrong"),
                                     text("LearningPoint/NextButton"),    text("Monitor/Button"),
                                     text("Monitor/BloodPressure"),      text("Monitor/Pulse"),
                                     text("Monitor/SpO2")};
    // Two fields for each of the five questions join the eleven above, 21 in all.
    for (int n = 1; n <= NS3B_TabQuestion::kQuestions; ++n) {
        fields.push_back(QuestionMarkers(n));
        fields.push_back({QuestionPath(n, "Picture"), ContentField::Kind::Text, {}});
    }
    // The list is moved out, so fields must not be read after this line.
    engine.Service<ExerciseSchemas>().byScenario["NS3B"] = std::move(fields);
    engine.Service<SceneGraphs>().byScene["NS3B"] = "graphs/NS3B";
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS3B_SceneHandler::RegisterOperations(ops);
    NS3B_TabQuestion::RegisterOperations(ops);
    NS3B_LearningPointControl::RegisterOperations(ops);
    NS3B_ABCMonitor::RegisterOperations(ops);
}

}  // namespace ward

/*
 * Builds the NS1B ward scene and registers what the engine needs to run it. RegisterNS1BContent
 * stores the scene builder, the content fields, the graph path and the callable operations; the
 * builder lays out the patient, the staff, the camera waypoints and the exercise pages, hands them
 * to an NS1B_SceneHandler and starts the storyline last. Each exercise helper makes a hidden page,
 * takes its words from the content document and returns the component or page that the storyline
 * is given. Both halves share the count constants, so the fields registered match the fields read.
 */
#include "game/scenarios/ns1b/NS1B_Scene.h"

#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/LevelManager.h"
#include "game/quiz/DragDropDialog.h"
#include "game/quiz/DragDropSurfaceForDialog.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/ns1b/NS1B_ABG.h"
#include "game/scenarios/ns1b/NS1B_MCQImage.h"
#include "game/scenarios/ns1b/NS1B_MCQImageButton.h"
#include "game/scenarios/ns1b/NS1B_QuizDragDropAssestment.h"
#include "game/scenarios/ns1b/NS1B_QuizHotSpot.h"
#include "game/scenarios/ns1b/NS1B_SceneHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/PatientFigure.h"
#include "game/ward/PatientPoses.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Callback;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using L = WardLayout;

namespace {

constexpr int kSections = 4;
// Content keys count from 1 and indexes in the code from 0: Option1 is picture 0, Marker6 is
// marker 5. Raising a count here adds both the widgets and the content fields that go with them.
constexpr int kPictures = 6;
constexpr int kItems = 5;
constexpr int kMarkers = 6;
constexpr int kFindings = 3;
constexpr int kExerciseDepth = 10;
constexpr int kSkinTone = 3;  // the darkest of the figures' tones: the pictures are drawn on it
// Relative to the bed space. The face waypoint is worked out from it too, so moving her seat also
// moves that camera.
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.3f};

std::string Num(int i) { return std::to_string(i); }

// The hotspots' right markers, each with a finding to show (a picture and a description):
// without one the student would see an empty panel.
ContentField RightMarkers(engine::Engine& e, int markers, int findings) {
    ContentField field = ContentField::Indexes("HotSpotExercise/Correct", markers);
    // Keeps the plain index rule before field.rule is replaced, as the new rule calls this copy.
    // The engine is captured by reference, so it must outlive the field.
    auto indexes = field.rule;
    field.rule = [&e, indexes, findings](const std::string& text) -> std::optional<std::string> {
        // A rule answers with the reason for a refusal, or nullopt when the text is good. The
        // index check goes first, so the integers taken below come from text it has accepted.
        if (auto why = indexes(text)) return why;
        // Created inside the rule, so the findings are looked up when a text is checked and not at
        // registration.
        ExerciseContent words(e.resources(), "NS1B");
        for (int marker : ContentField::IntsOf(text)) {
            bool found = false;
            for (int f = 1; f <= findings && !found; ++f) {
                std::string at = "HotSpotExercise/Finding" + std::to_string(f);
                // A finding counts only when its Marker is this one and both its texts are filled.
                // For right marker 2, a Finding1 that names marker 4 is passed over and a complete
                // Finding2 that names 2 ends the search.
                found = static_cast<int>(words.Number(at + "/Marker")) == marker && !words.Text(at + "/Sprite").empty() &&
                        !words.Text(at + "/Description").empty();
            }
            if (!found) return "right marker " + std::to_string(marker) + " has no Finding with its Sprite and Description";
        }
        return std::nullopt;
    };
    return field;
}

// Two rows of three pictures; a tap picks or unpicks one.
NS1B_MCQImage* PictureExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("PictureExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);
    auto* quiz = root->AddComponent<NS1B_MCQImage>();
    // Above the dialog box, which takes the bottom of the screen.
    ui.AddSprite("Card", "panel_exercise", {1040, 470}, 0, root, {0, 105});
    ui.AddLabel("Instruction", words.Text("PictureExercise/Instruction"), 26, 1, root, {0, 310}, {1000, 40});
    for (int i = 0; i < kPictures; ++i) {
        // Column i % 3, row i / 3: picture 4 is in column 1 of row 1, at x = -390 + 220 = -170 and
        // y = 185 - 195 = -10.
        Vec2 at{-390.0f + 220 * static_cast<float>(i % 3), 185.0f - 195 * static_cast<float>(i / 3)};
        // Made without a callback, since the component that handles the tap lives on the button
        // itself and can be added only once the button exists.
        engine::Button* b = ui.AddButton("Option" + Num(i), "", {200, 180}, 2, root, at, {}, "picture_frame");
        ui.AddSprite("Picture", words.Text("PictureExercise/Option" + Num(i + 1) + "/Sprite"), {170, 150}, 3, &b->gameObject());
        auto* pick = b->gameObject().AddComponent<NS1B_MCQImageButton>();
        pick->MCQImage = quiz;
        // The click callback carries no argument, so the index is kept here for Click to pass on.
        // It equals the button's place in options.
        pick->index = i;
        b->AddOnClick(Callback::Of(pick, &NS1B_MCQImageButton::Click));
        quiz->options.emplace_back(b);
    }
    quiz->answers = words.Ints("PictureExercise/Answers");
    quiz->nextbutton = ui.AddButton("SubmitButton", words.Text("PictureExercise/SubmitButton"), {220, 70}, 2, root, {330, 90},
                                    Callback::Of(quiz, &NS1B_MCQImage::CheckAnswer), "button_exercise");
    return quiz;
}

// The items on the left, the patient's chart to drop them on at the right.
NS1B_QuizDragDropAssestment* AssessmentExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("AssessmentExercise", uiRoot, kExerciseDepth);
    // Hidden before the components are added: they wake when the page is first shown, and by then
    // their content is filled in.
    root->SetActive(false);
    // The quiz looks for a DragDropDialog on its own object in Awake, so both components have to
    // sit on this page.
    auto* explore = root->AddComponent<DragDropDialog>();
    ui.AddSprite("Card", "panel_exercise", {900, 500}, 0, root, {0, 90});
    ui.AddLabel("Instruction", words.Text("AssessmentExercise/Instruction"), 26, 1, root, {0, 305}, {860, 40});
    GameObject* items = ui.Object("Items", root);
    for (int i = 0; i < kItems; ++i) {
        std::string item = "AssessmentExercise/Item" + Num(i + 1);
        // The card is named by its zero-based index, so Item1 becomes "0". The cards run downwards
        // in steps of 85, from y = 240 for the first to 240 - 340 = -100 for the fifth.
        engine::Sprite* card = ui.AddSprite(Num(i), "item_card", {340, 72}, 3, items, {-200, 240 - 85.0f * static_cast<float>(i)});
        card->gameObject().AddComponent<engine::DragDropItem>();
        card->raycastTarget = true;
        ui.Caption(card, words.Text(item + "/Caption"), 22);
        // Pushed in item order, so message[i] belongs to item i.
        explore->message.push_back(words.Text(item + "/Message"));
    }
    engine::Sprite* area = ui.AddSprite("ChartDropArea", "patient_chart", {300, 380}, 1, root, {250, 90});
    area->raycastTarget = true;
    // Points the chart at the same dialog whose drop and dismiss events the quiz subscribes to.
    area->gameObject().AddComponent<DragDropSurfaceForDialog>()->dragDropDialog = explore;
    auto* quiz = root->AddComponent<NS1B_QuizDragDropAssestment>();
    quiz->correctIdx = words.Ints("AssessmentExercise/Correct");
    return quiz;
}

// Markers on the patient's body; a right one shows its finding on a panel.
NS1B_QuizHotSpot* HotSpotExercise(PanelBuilder& ui, GameObject* uiRoot, GameObject& patient, const ExerciseContent& words) {
    GameObject* root = ui.Page("HotSpotExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);  // the markers are made when it is first shown, over their targets
    root->AddComponent<ObjectVisibility>();
    auto* markers = root->AddComponent<HotSpotMarkers>();
    // An entry is added for each marker whatever FindAnchor returns, so the marker indexes stay in
    // step with Correct and the findings.
    for (int i = 0; i < kMarkers; ++i)
        markers->refTargets.emplace_back(PatientFigure::FindAnchor(patient, words.Text("HotSpotExercise/Marker" + Num(i + 1))));
    ui.AddSprite("InstructionCard", "panel_exercise", {1160, 52}, 0, root, {0, 328});
    ui.AddLabel("Instruction", words.Text("HotSpotExercise/Instruction"), 26, 1, root, {0, 328}, {1120, 44});
    auto* quiz = root->AddComponent<NS1B_QuizHotSpot>();
    quiz->correctAnsIdx = words.Ints("HotSpotExercise/Correct");
    for (int i = 0; i < kFindings; ++i) {
        std::string f = "HotSpotExercise/Finding" + Num(i + 1);
        // The Marker value becomes correctIdxMap, which ContentGet compares with the zero-based
        // index of the tapped marker: the finding for Marker3 has to hold 2.
        quiz->imgContents.push_back({words.Text(f + "/Sprite"), words.Text(f + "/Description"),
                                     static_cast<int>(words.Number(f + "/Marker"))});
    }
    GameObject* panel = ui.Object("PanelImg", root);
    ui.AddSprite("Card", "panel_exercise", {760, 460}, 20, panel, {0, 40});
    // Picture and description start empty; OnMarkerClicked fills them in for each right marker.
    quiz->panelSprite = ui.AddSprite("Picture", "", {300, 270}, 21, panel, {0, 120});
    quiz->panelLbl = ui.AddLabel("Description", "", 22, 21, panel, {0, -80}, {700, 120});
    ui.AddButton("NextButton", words.Text("HotSpotExercise/NextButton"), {200, 64}, 22, panel, {0, -150},
                 Callback::Of(quiz, &NS1B_QuizHotSpot::OnBtnNext), "button_exercise");
    quiz->panelImg = panel;
    // Has to start hidden: the quiz takes an active panel for an open finding and would ignore the
    // marker taps.
    panel->SetActive(false);
    return quiz;
}

// Returns the page, which is the object hidden here, and not the button, so activating the result
// brings up the page with its button.
GameObject* AbgButton(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("ABGExercise", uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    GameObject* button = &ui.AddButton("ABGButton", words.Text("ABGExercise/Button"), {330, 100}, 2, root, {430, 160}, {}, "button_abg")
                              ->gameObject();
    auto* abg = button->AddComponent<NS1B_ABG>();
    button->GetComponent<engine::Button>()->AddOnClick(Callback::Of(abg, &NS1B_ABG::OnClick_ABG));
    root->SetActive(false);
    return root;
}

}  // namespace

// The order of the steps matters: the hotspot exercise looks up anchors on the finished patient,
// the staff turn towards waypoints that must already exist, and the handler needs all of these
// before the storyline starts.
void BuildNS1BScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS1B", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS1B");
    PanelBuilder ui = ward.ExercisePanels();

    // --- the bed space, the patient, the staff --------------------------------------------
    WardBeds::Raised(e, ward.bedSpace);
    PatientFigure::Look look;
    look.sex = PatientFigure::Sex::Female;
    look.skinTone = kSkinTone;
    look.hair = {0.08f, 0.06f, 0.05f, 1};
    GameObject* patient = PatientFigure::Build(e, ward.bedSpace, "Patient", look);
    patient->transform().SetLocalPosition(kSeatedPlace);
    auto* patientAnim = patient->GetComponent<engine::Animation>();
    using P = PatientPoses::Pose;
    // These clip names are the strings the posture methods of NS1B_SceneHandler ask for, so a name
    // has to be changed on both sides.
    PatientPoses::Add(*patientAnim, {{"SitDown", P::Seated45Idle}, {"LieDown", P::LyingIdle}, {"SitDownPain", P::Seated45Pain}});

    // The nurse is with her from the start, at the foot of the bed, out of the way of the
    // doctor's view; the doctor comes when called (the story shows her).
    auto standAt = [](GameObject* who, GameObject* point) { who->transform().SetPosition(point->transform().position()); };
    // The nurse stands on the doctorFoot point, and nursePlace below reads the same point for her
    // camera; the two must change together.
    standAt(ward.nurse, ward.doctorFoot);
    ward.nurse->SetActive(true);
    standAt(ward.doctor, ward.doctorBedside);
    ward.doctor->AddComponent<ObjectVisibility>();

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // Follows the seat: 0.8 above the mattress top and, along z, -0.3 + 0.1 = -0.2 from the bed.
    Vec3 face = b + kSeatedPlace + Vec3{0, 0.8f, 0.1f};
    Vec3 nursePlace = ward.doctorFoot->transform().position(), doctorPlace = ward.doctorBedside->transform().position();
    // Inside the bed space's curtain, a step and a half away.
    auto* nurseWp = ward.AddWaypoint("Nurse", nursePlace + Vec3{1.3f, 1.6f, 1.2f}, nursePlace + Vec3{0, 1.5f, 0});
    // The first vector is where the camera stands, the second what it looks at. Offsets of 1.2 and
    // 1.1 put it about 1.63 away from her across the floor.
    auto* doctorWp = ward.AddWaypoint("Doctor", doctorPlace + Vec3{1.2f, 1.6f, 1.1f}, doctorPlace + Vec3{0, 1.5f, 0});
    auto* faceWp = ward.AddWaypoint("PatientFaceSit", face + Vec3{0.6f, 0.1f, 1.3f}, face);
    // Close on her head and shoulders, where the hotspot markers are.
    Vec3 head = b + Vec3{0, 1.18f, -0.78f};
    // head is set from the bed alone, so unlike the face waypoint this one does not follow
    // kSeatedPlace. The camera is about 0.59 from its target.
    auto* bodyWp = ward.AddWaypoint("PatientBody", head + Vec3{0.1f, 0.3f, 0.5f}, head);
    auto* ecgWp = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    auto* bedWp = ward.AddWaypoint("Bed", b + Vec3{2.2f, 1.9f, 2.8f}, b + Vec3{0, 0.6f, 0});

    // They talk to the student, who sees them from their waypoints.
    for (auto [who, wp] : {std::pair{ward.nurse, nurseWp}, std::pair{ward.doctor, doctorWp}}) {
        Vec3 eye = wp->transform().position();
        // The target takes the figure's own height, so the figure only turns about its upright
        // axis. Aiming at the camera's real height would tilt it.
        who->transform().LookAt({eye.x, who->transform().position().y, eye.z});
    }

    // --- the exercises ----------------------------------------------------------------------
    NS1B_MCQImage* pictures = PictureExercise(ui, ward.uiRoot, words);
    NS1B_QuizDragDropAssestment* assessment = AssessmentExercise(ui, ward.uiRoot, words);
    NS1B_QuizHotSpot* hotSpots = HotSpotExercise(ui, ward.uiRoot, *patient, words);
    GameObject* abg = AbgButton(ui, ward.uiRoot, words);

    // --- the storyline --------------------------------------------------------------------
    auto* handler = ward.initializer->AddComponent<NS1B_SceneHandler>();
    // The handler's references are filled in before StartStoryline, because the operations the
    // story calls work through them.
    handler->doctorGO = ward.doctor;
    handler->doctorAnimation = ward.doctor->GetComponent<engine::Animation>();
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->patientAnimation = patientAnim;
    handler->nurseWaypoint = nurseWp;
    handler->doctorWaypoint = doctorWp;
    handler->patientFaceSitWaypoint = faceWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;

    // Each exercise component sits on its page, so its gameObject() is the whole page; the
    // blood-gas entry is a page already.
    ward.StartStoryline({{"pictureExercise", &pictures->gameObject()},
                         {"assessmentExercise", &assessment->gameObject()},
                         {"hotSpotExercise", &hotSpots->gameObject()},
                         {"abgButton", abg}});
}

// The name "NS1B" is the key for the scene, its fields and its graph, and the builder opens its
// content under it too, so it has to be the same in all these places.
void RegisterNS1BContent(engine::Engine& engine) {
    engine.scenes().Register("NS1B", BuildNS1BScene);
    using K = ContentField::Kind;
    // The index fields are bounded by the counts the builders loop over; RightMarkers adds its
    // check of the findings on top.
    std::vector<ContentField> fields{{"PictureExercise/Instruction", K::Text},
                                     {"PictureExercise/SubmitButton", K::Text},
                                     ContentField::Indexes("PictureExercise/Answers", kPictures),
                                     {"AssessmentExercise/Instruction", K::Text},
                                     ContentField::Indexes("AssessmentExercise/Correct", kItems),
                                     {"HotSpotExercise/Instruction", K::Text},
                                     RightMarkers(engine, kMarkers, kFindings),
                                     {"HotSpotExercise/NextButton", K::Text},
                                     {"ABGExercise/Button", K::Text}};
    // The paths repeat those the builders read, so a key renamed there has to be renamed here as
    // well.
    for (int i = 1; i <= kPictures; ++i) fields.push_back({"PictureExercise/Option" + Num(i) + "/Sprite", K::Text});
    for (int i = 1; i <= kItems; ++i) {
        fields.push_back({"AssessmentExercise/Item" + Num(i) + "/Caption", K::Text});
        fields.push_back({"AssessmentExercise/Item" + Num(i) + "/Message", K::Text});
    }
    for (int i = 1; i <= kMarkers; ++i) fields.push_back({"HotSpotExercise/Marker" + Num(i), K::Text});
    for (int i = 1; i <= kFindings; ++i) {
        std::string f = "HotSpotExercise/Finding" + Num(i);
        fields.push_back({f + "/Marker", K::Number});
        fields.push_back({f + "/Sprite", K::Text});
        fields.push_back({f + "/Description", K::Text});
    }
    // Assigning replaces an earlier entry, so registering again does not pile up fields. The local
    // list is given away here and must not be used afterwards.
    engine.Service<ExerciseSchemas>().byScenario["NS1B"] = std::move(fields);
    engine.Service<SceneGraphs>().byScene["NS1B"] = "graphs/NS1B";
    // Each type lists its own operations, so a new component that the graph calls needs its line
    // here.
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS1B_SceneHandler::RegisterOperations(ops);
    NS1B_ABG::RegisterOperations(ops);
    NS1B_MCQImage::RegisterOperations(ops);
    NS1B_QuizDragDropAssestment::RegisterOperations(ops);
    NS1B_QuizHotSpot::RegisterOperations(ops);
}

}  // namespace ward

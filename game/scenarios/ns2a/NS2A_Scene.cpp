/*
 * Builds the whole peptic ulcer scene in code and declares the content it reads. BuildNS2AScene
 * raises the shared ward, places patient, staff and camera points, makes five hidden exercises
 * from the scenario's words, fills in the scene handler and only then starts the storyline.
 * RegisterNS2AContent registers that builder by scene name, along with the story graph and a list
 * of the content fields. The builders and that list share their counts and paths, so a field added
 * to one has to be added to the other.
 */
#include "game/scenarios/ns2a/NS2A_Scene.h"

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/LevelManager.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/TwoModelPatient.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/scenarios/ns2a/NS2A_ABG.h"
#include "game/scenarios/ns2a/NS2A_Content.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDrop.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDropAns.h"
#include "game/scenarios/ns2a/NS2A_QuizHotSpot.h"
#include "game/scenarios/ns2a/NS2A_QuizStomach.h"
#include "game/scenarios/ns2a/NS2A_SceneHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/PatientFigure.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Callback;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using L = WardLayout;
using K = ContentField::Kind;

namespace {

constexpr int kSections = 3;
constexpr int kExerciseDepth = 10;
// These counts drive both the loops that build the exercises and the loops that list the required
// content. Raising one therefore asks for new entries in the scenario's content as well as making
// more cards, markers or spots.
constexpr int kDropItems = 6;
constexpr int kMatchingSets = 2;
constexpr int kMatchingQuestions = 3;
// One more answer than there are questions, so at least one answer in each set fits no card.
constexpr int kMatchingAnswers = 4;
constexpr int kMarkers = 6;
constexpr int kSpots = 7;
constexpr int kResults = 2;
// The spots are placed relative to this picture, so another size would shift the drawing under
// them while their positions stay the same.
constexpr Vec2 kStomachPicture{480, 480};

// Where he lies and where he sits against the raised back rest, relative to the bed space.
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
// Sitting moves him 0.2 along negative z from where he lies, at the same height; the camera's aim
// points below are reckoned from both places.
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.3f};

std::string Num(int i) { return std::to_string(i); }
// Sets are counted from 1 in the content, so SetPath(2) gives "Matching/Set2". The reader and the
// field list both use this, which keeps their paths alike.
std::string SetPath(int set) { return "Matching/Set" + Num(set); }

// Drag the right items into his chart.
NS2A_QuizDragDrop* DropExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("DropExercise", uiRoot, kExerciseDepth);
    // Hidden until the story shows it. The quiz's Awake reads dropArea and correctIdxs, so both
    // have to be filled in before that first showing.
    root->SetActive(false);
    ui.AddSprite("Card", "panel_exercise", {1000, 560}, 0, root, {0, 65});
    ui.AddLabel("Instruction", words.Text("DropExercise/Instruction"), 26, 1, root, {0, 310}, {960, 40});
    GameObject* items = ui.Object("Items", root, {-230, 250});
    auto* grid = items->AddComponent<engine::Grid>();
    grid->arrangement = engine::Grid::Arrangement::Vertical;
    // Cards are 60 high, so a step of 70 leaves a gap of 10, and the six take up 420 in all.
    grid->cellHeight = 70;
    for (int i = 0; i < kDropItems; ++i) {
        // The object is named from 0 while its text is numbered from 1: card "0" shows Item1. The
        // quiz counts the grid's children from 0, so index 0 means Item1 too.
        engine::Sprite* card = ui.AddSprite(Num(i), "item_card", {400, 60}, 3, items);
        card->gameObject().AddComponent<engine::DragDropItem>();
        card->raycastTarget = true;
        ui.Caption(card, words.Text("DropExercise/Item" + Num(i + 1)), 22);
    }
    // The chart with its title above it, on the card.
    ui.AddLabel("AreaTitle", words.Text("DropExercise/Area"), 24, 1, root, {270, 255}, {300, 40});
    // Centred at 40 and 372 high, the chart reaches up to 226; the title above it, 40 high around
    // 255, starts at 235, so the two do not touch.
    engine::Sprite* area = ui.AddSprite("ChartDropArea", "risk_chart", {280, 372}, 1, root, {270, 40});
    // Lets the pointer find the chart, so that a card let go over it reaches the DropSurface.
    area->raycastTarget = true;
    area->gameObject().AddComponent<engine::DropSurface>();
    auto* quiz = root->AddComponent<NS2A_QuizDragDrop>();
    quiz->correctIdxs = words.Ints("DropExercise/Correct");
    // The quiz finds its grid among its children by itself, but the drop area has to be named to
    // it.
    quiz->dropArea = &area->gameObject();
    return quiz;
}

// Answer cards on the right, dragged onto the question cards on the left; the cards are made
// from the set the story chooses each time it is shown.
NS2A_QuizDragDropAns* MatchingExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("MatchingExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);
    // Added before the widgets, because the heading, the grids and the Continue callback below are
    // all stored in it or point to it.
    auto* quiz = root->AddComponent<NS2A_QuizDragDropAns>();
    ui.AddSprite("Card", "panel_exercise", {1160, 520}, 0, root, {0, 85});
    quiz->lblHeading = ui.AddLabel("Heading", "", 26, 1, root, {0, 310}, {1100, 40});
    // The steps follow the card heights of the templates: 110 for question cards of 96 and 86 for
    // answer cards of 72, a gap of 14 in both columns. The name also decides which of the quiz's
    // two grids the column becomes.
    for (auto [name, x, cell] : {std::tuple{"Questions", -270.f, 110.f}, std::tuple{"Answers", 330.f, 86.f}}) {
        GameObject* g = ui.Object(name, root, {x, 235});
        auto* grid = g->AddComponent<engine::Grid>();
        grid->arrangement = engine::Grid::Arrangement::Vertical;
        grid->cellHeight = cell;
        (std::string(name) == "Questions" ? quiz->gridQuestion : quiz->gridAnswer) = grid;
    }
    quiz->btnContinue = ui.AddButton("ContinueButton", words.Text("Matching/ContinueButton"), {240, 72}, 2, root, {330, -120},
                                     Callback::Of(quiz, &NS2A_QuizDragDropAns::OnBtnContinue), "button_exercise");
    return quiz;
}

std::vector<QuizDragDropAttr> MatchingSets(const ExerciseContent& words) {
    std::vector<QuizDragDropAttr> sets;
    for (int s = 1; s <= kMatchingSets; ++s) {
        QuizDragDropAttr set;
        set.heading = words.Text(SetPath(s) + "/Heading");
        for (int q = 1; q <= kMatchingQuestions; ++q) {
            std::string at = SetPath(s) + "/Question" + Num(q);
            // The answer is read as a number and cut to an int, as it picks one of the set's
            // answers by index.
            set.questions.push_back({words.Text(at + "/Text"), static_cast<int>(words.Number(at + "/Answer"))});
        }
        for (int a = 1; a <= kMatchingAnswers; ++a) set.answers.push_back(words.Text(SetPath(s) + "/Answer" + Num(a)));
        // The sets keep the order of the content, so the first entry of the list is Set1.
        sets.push_back(std::move(set));
    }
    return sets;
}

// Markers on the patient in his gown, where the signs of blood loss are looked for.
NS2A_QuizHotSpot* HotSpotExercise(PanelBuilder& ui, GameObject* uiRoot, GameObject& patient, const ExerciseContent& words) {
    GameObject* root = ui.Page("HotSpotExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);  // the markers are made when it is first shown, over their targets
    // The markers sit on the same object as the quiz, which looks for them there in its Awake. The
    // order of refTargets gives the marker indexes, so index 0 belongs to Marker1.
    auto* markers = root->AddComponent<HotSpotMarkers>();
    for (int i = 0; i < kMarkers; ++i)
        markers->refTargets.emplace_back(PatientFigure::FindAnchor(patient, words.Text("HotSpotExercise/Marker" + Num(i + 1))));
    // Between the score box and the case-note button.
    ui.AddSprite("InstructionCard", "panel_exercise", {800, 60}, 0, root, {40, 320});
    ui.AddLabel("Instruction", words.Text("HotSpotExercise/Instruction"), 24, 1, root, {40, 320}, {770, 50});
    auto* quiz = root->AddComponent<NS2A_QuizHotSpot>();
    // These are marker indexes and not anchor names: changing the order of the markers in the
    // content means changing this list too.
    quiz->correctAnsIdx = words.Ints("HotSpotExercise/Correct");
    return quiz;
}

// Three spots to mark on the picture of the stomach and duodenum.
NS2A_QuizStomach* StomachExercise(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("StomachExercise", uiRoot, kExerciseDepth);
    root->SetActive(false);
    auto* quiz = root->AddComponent<NS2A_QuizStomach>();
    ui.AddSprite("Card", "panel_exercise", {1000, 590}, 0, root, {0, 55});
    ui.AddLabel("Instruction", words.Text("StomachExercise/Instruction"), 26, 1, root, {0, 320}, {960, 40});
    Vec2 centre{-150, 35};
    // The spots become children of the picture, so moving the picture takes them along.
    GameObject* picture = &ui.AddSprite("Picture", "stomach", kStomachPicture, 1, root, centre)->gameObject();
    for (int i = 0; i < kSpots; ++i) {
        // Only x and y are used, as offsets from the picture and not from the page.
        Vec3 at = words.Position("StomachExercise/Spot" + Num(i + 1));
        // No click is given here: the quiz's Awake adds one to each button with its index. The
        // order of this loop is thus the numbering used by correctIdxs.
        quiz->btns.emplace_back(ui.AddButton("Spot" + Num(i), "", {56, 56}, 3, picture, {at.x, at.y}, {}, "hotspot"));
    }
    ui.AddLabel("Note", words.Text("StomachExercise/Note"), 22, 1, root, {330, 60}, {300, 300}, engine::Label::Alignment::Left);
    // No button is set as btnDone, since the third mark judges by itself; the quiz copes with an
    // empty handle.
    quiz->correctIdxs = words.Ints("StomachExercise/Correct");
    return quiz;
}

// The results button: shown by the story, it hides itself when tapped.
GameObject* ResultsButton(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    // This page stays active and only the button in it is hidden, so showing the returned button
    // is enough to make it appear.
    GameObject* root = ui.Page("ResultsExercise", uiRoot, kExerciseDepth);
    // Made without a click, because the NS2A_ABG it should call lives on the button's own object
    // and can be added only afterwards.
    engine::Button* button = ui.AddButton("ResultsButton", words.Text("Results/Button"), {330, 100}, 2, root, {430, 160}, {}, "button_abg");
    auto* abg = button->gameObject().AddComponent<NS2A_ABG>();
    // The messages keep the order of the content: Result1 first, then Result2.
    for (int i = 1; i <= kResults; ++i) abg->msg.push_back(words.Text("Results/Result" + Num(i)));
    button->AddOnClick(Callback::Of(abg, &NS2A_ABG::OnClick_ABG));
    button->gameObject().AddComponent<ObjectVisibility>();
    button->gameObject().SetActive(false);
    return &button->gameObject();
}

}  // namespace

// The order matters: the patient has to exist before the markers can be tied to him, the staff
// must stand in place before they are turned, and the storyline comes last because it needs all of
// them.
void BuildNS2AScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS2A", kSections);
    engine::Engine& e = ward.e;
    // Reads the words under the scenario name that RegisterNS2AContent uses for the field list, so
    // what is read here is what is declared there.
    ExerciseContent words(e.resources(), "NS2A");
    PanelBuilder ui = ward.ExercisePanels();
    auto* handler = ward.initializer->AddComponent<NS2A_SceneHandler>();

    // --- the beds, the patient in his own clothes and in a gown, the staff -----------------
    GameObject* space = ward.bedSpace;
    handler->bedFlat = WardBeds::Flat(e, space, "BedFlat");
    handler->bedInclined = WardBeds::Raised(e, space, "BedInclined");
    // Both beds fill the same space, so just one may be visible; the scene opens with the flat
    // one.
    handler->bedInclined->SetActive(false);
    TwoModelPatient::Looks looks;
    looks.person.sex = PatientFigure::Sex::Male;
    looks.person.skinTone = 0;
    looks.person.hair = {0.6f, 0.58f, 0.55f, 1};  // grey at 66
    looks.top = {0.35f, 0.42f, 0.3f, 1};        // the green jumper he came in
    looks.trousers = {0.22f, 0.22f, 0.25f, 1};
    looks.lyingPlace = kLyingPlace;
    looks.seatedPlace = kSeatedPlace;
    // Fills in the handler's patient models. The hotspot exercise below dereferences patientGown,
    // so this must run before it.
    TwoModelPatient::Build(*handler, e, space, looks);

    // The nurse is with him from the start at the foot of the bed; the doctor comes when called.
    auto standAt = [](GameObject* who, GameObject* point) { who->transform().SetPosition(point->transform().position()); };
    standAt(ward.nurse, ward.doctorFoot);
    ward.nurse->SetActive(true);
    standAt(ward.doctor, ward.doctorBedside);
    ward.doctor->AddComponent<ObjectVisibility>();

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // Rough places of his face for the camera to aim at. Lying, it is 0.25 above the mattress and
    // 0.1 + 0.85 = 0.95 towards negative z; sitting, it is 0.75 above and 0.3 - 0.1 = 0.2 that
    // way.
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kSeatedPlace + Vec3{0, 0.75f, 0.1f};
    Vec3 nursePlace = ward.doctorFoot->transform().position(), doctorPlace = ward.doctorBedside->transform().position();
    // The first vector is where the camera stands and the second what it looks at: here from 1.6
    // high down to 1.5, about face height on a standing figure.
    auto* nurseWp = ward.AddWaypoint("Nurse", nursePlace + Vec3{1.3f, 1.6f, 1.2f}, nursePlace + Vec3{0, 1.5f, 0});
    auto* doctorWp = ward.AddWaypoint("Doctor", doctorPlace + Vec3{1.2f, 1.6f, 1.1f}, doctorPlace + Vec3{0, 1.5f, 0});
    auto* faceSitWp = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLyingWp = ward.AddWaypoint("PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    // The whole of him, from the side of the bed: the view of the hotspot markers.
    auto* bodyWp = ward.AddWaypoint("PatientBody", b + Vec3{1.5f, 1.9f, 0.2f}, b + Vec3{0, 0.75f, -0.05f});
    auto* ecgWp = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    auto* bedWp = ward.AddWaypoint("Bed", b + Vec3{2.2f, 1.9f, 2.8f}, b + Vec3{0, 0.6f, 0});
    // Turns each of the two towards their own camera point, so that they face the player when the
    // view moves there.
    for (auto [who, wp] : {std::pair{ward.nurse, nurseWp}, std::pair{ward.doctor, doctorWp}}) {
        Vec3 eye = wp->transform().position();
        // The height is their own and not the camera's, so they turn about the upright axis and do
        // not lean back to look up.
        who->transform().LookAt({eye.x, who->transform().position().y, eye.z});
    }

    // --- the exercises ----------------------------------------------------------------------
    NS2A_QuizDragDrop* drop = DropExercise(ui, ward.uiRoot, words);
    NS2A_QuizDragDropAns* matching = MatchingExercise(ui, ward.uiRoot, words);
    // The gowned model is used since the markers are tied to its anchors; the model in his own
    // clothes is a different object.
    NS2A_QuizHotSpot* hotSpots = HotSpotExercise(ui, ward.uiRoot, *handler->patientGown, words);
    NS2A_QuizStomach* stomach = StomachExercise(ui, ward.uiRoot, words);
    GameObject* results = ResultsButton(ui, ward.uiRoot, words);

    // --- the storyline --------------------------------------------------------------------
    handler->doctorGO = ward.doctor;
    handler->doctorAnimation = ward.doctor->GetComponent<engine::Animation>();
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->nurseWaypoint = nurseWp;
    handler->doctorWaypoint = doctorWp;
    handler->patientFaceSitWaypoint = faceSitWp;
    handler->patientFaceLaydownWaypoint = faceLyingWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;
    // The handler gets the panel and the sets apart, as one panel serves both sets and is given
    // one before each showing.
    handler->quizDragDropPanel = matching;
    handler->quizDragDropAttr = MatchingSets(words);

    // Comes last, when the handler's fields are filled and the exercises exist. Each name stands
    // for one object the story can use, so renaming one here must be matched in the graph. The
    // doctor is not listed, as the handler holds him in doctorGO.
    ward.StartStoryline({{"dropExercise", &drop->gameObject()},
                         {"matchingExercise", &matching->gameObject()},
                         {"hotSpotExercise", &hotSpots->gameObject()},
                         {"stomachExercise", &stomach->gameObject()},
                         {"resultsButton", results},
                         {"nurse", ward.nurse}});
}

void RegisterNS2AContent(engine::Engine& engine) {
    // Brings in the card templates and the operations, which the matching exercise and the story
    // graph refer to by name, before the scene that uses them is registered.
    RegisterNS2AParts(engine);
    engine.scenes().Register("NS2A", BuildNS2AScene);
    // One entry for each path the builders read, with the kind of value expected. The index lists
    // also carry the number of things they may point at, six for the drop items.
    std::vector<ContentField> fields{{"DropExercise/Instruction", K::Text},
                                     {"DropExercise/Area", K::Text},
                                     ContentField::Indexes("DropExercise/Correct", kDropItems),
                                     {"Matching/ContinueButton", K::Text},
                                     {"HotSpotExercise/Instruction", K::Text},
                                     ContentField::Indexes("HotSpotExercise/Correct", kMarkers),
                                     {"StomachExercise/Instruction", K::Text},
                                     {"StomachExercise/Note", K::Text},
                                     ContentField::Indexes("StomachExercise/Correct", kSpots),
                                     {"Results/Button", K::Text}};
    for (int i = 1; i <= kDropItems; ++i) fields.push_back({"DropExercise/Item" + Num(i), K::Text});
    for (int s = 1; s <= kMatchingSets; ++s) {
        fields.push_back({SetPath(s) + "/Heading", K::Text});
        for (int q = 1; q <= kMatchingQuestions; ++q) {
            std::string at = SetPath(s) + "/Question" + Num(q);
            fields.push_back({at + "/Text", K::Text});
            // Bounded by the four answers of its own set and not by the three questions.
            fields.push_back(ContentField::Indexes(at + "/Answer", kMatchingAnswers));
        }
        for (int a = 1; a <= kMatchingAnswers; ++a) fields.push_back({SetPath(s) + "/Answer" + Num(a), K::Text});
    }
    // A marker names an anchor of the patient figure.
    auto anchor = [](const std::string& text) -> std::optional<std::string> {
        // The result is a complaint: nothing means the text is accepted, and a string says what is
        // wrong with it.
        for (std::string_view a : PatientFigure::kAnchors)
            if (a == text) return std::nullopt;
        return "names no anchor of the patient figure (Face, WristL, HandR, ...)";
    };
    // The extra check catches a misspelt anchor name, which is valid text but would give the
    // marker no place on the figure.
    for (int i = 1; i <= kMarkers; ++i) fields.push_back({"HotSpotExercise/Marker" + Num(i), K::Text, anchor});
    for (int i = 1; i <= kSpots; ++i) fields.push_back({"StomachExercise/Spot" + Num(i), K::Position});
    for (int i = 1; i <= kResults; ++i) fields.push_back({"Results/Result" + Num(i), K::Text});
    // Replaces the scenario's earlier list, if there was one, instead of adding to it, so the list
    // must be complete by now; fields is empty afterwards.
    engine.Service<ExerciseSchemas>().byScenario["NS2A"] = std::move(fields);
    // The key has to be the name the scene was registered under above.
    engine.Service<SceneGraphs>().byScene["NS2A"] = "graphs/NS2A";
}

}  // namespace ward

/*
 * Builds the whole scene in code: two bed set-ups with a patient model each, the camera waypoints,
 * the exercise pages and the scene handler, then hands the named objects to the storyline. Words,
 * spot positions and right answers are read from the exercise content by key, while layout, depths
 * and markers are set here. Order matters where one part takes another: markers need the patient's
 * anchors, the pick exercises need the blocker, and StartStoryline comes last because its table
 * names the finished objects.
 */
#include "game/scenarios/ns5a/NS5A_Scene.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/core/LevelManager.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/scenarios/ns5a/NS5A_3LeadQuiz.h"
#include "game/scenarios/ns5a/NS5A_BigValveMask.h"
#include "game/scenarios/ns5a/NS5A_CheckPriorityControl.h"
#include "game/scenarios/ns5a/NS5A_Continue.h"
#include "game/scenarios/ns5a/NS5A_CustomDiagnoseTab.h"
#include "game/scenarios/ns5a/NS5A_PIC_Manager.h"
#include "game/scenarios/ns5a/NS5A_PartnerCheck.h"
#include "game/scenarios/ns5a/NS5A_RhythmControl.h"
#include "game/scenarios/ns5a/NS5A_SceneHandler.h"
#include "game/scenarios/ns5a/NS5A_SummaryControl.h"
#include "game/scenarios/ns5a/NS5A_TextureQuestionControl.h"
#include "game/scenarios/ns5a/NS5A_VitalSignControl.h"
#include "game/ui/PanelBuilder.h"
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
using engine::Vec2;
using engine::Vec3;
using L = WardLayout;
using Pose = PatientPoses::Pose;

namespace {

constexpr int kSections = 3;
// The common depth of the exercise pages. The pick blocker is placed one below it (9) and the team
// summary two above it (12), so a change here moves all of them together.
constexpr int kExerciseDepth = 10;
// Both places lie at mattress height and differ only in z: the seated one is 0.2 further towards
// -z. The patient's tween and the face waypoints are worked out from these two, so they follow any
// change.
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.3f};
constexpr Color kMarker{0.3f, 0.75f, 1.0f, 0.8f};
constexpr Color kMaskBlue{0.55f, 0.75f, 0.95f, 1};

// The electrode spots over the chest picture, in the order Select1..Select8 index them.
constexpr const char* kLeadSpots[] = {"RightInfraclavicular", "LeftInfraclavicular", "LeftLowerChest", "RightLowerChest",
                                      "Sternum",              "LeftShoulder",        "RightShoulder",  "LeftIliacFossa"};
// Must equal the number of names above and of Select methods in LeadsExercise, because one loop
// indexes both tables up to this count.
constexpr int kLeadSpotCount = 8;

// The content counts lines from 1 and the list from 0: n = 3 reads Line1 to Line3 into entries 0
// to 2. An n of zero or less gives an empty list.
std::vector<std::string> Lines(const ExerciseContent& words, const std::string& group, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(words.Text(group + "/Line" + std::to_string(i)));
    return out;
}

// A marker the student taps in the ward: a small sphere under `parent` (an anchor of his body,
// so it follows his pose, or the props beside the bed), hidden until its exercise shows.
GameObject* Marker(engine::Engine& e, GameObject* parent, const std::string& name, Vec3 at, float size = 0.09f) {
    GameObject* m = Shapes::Add(e, parent, name, Primitive::Sphere, at, {size, size, size}, kMarker);
    m->SetActive(false);
    return m;
}

// Falls back to the patient's root object when the figure has no such anchor, so a marker still
// gets a parent that belongs to him.
GameObject* Anchor(GameObject& patient, const char* anchor) {
    GameObject* a = PatientFigure::FindAnchor(patient, anchor);
    return a ? a : &patient;
}

// A set the last marker of a pick list belongs to: hidden with it.
GameObject* Set(engine::Engine& e, GameObject* parent, const std::string& name) {
    GameObject* set = Shapes::Pivot(e, parent, name, {0, 0, 0});
    set->SetActive(false);
    return set;
}

// A page with an instruction card at the top, between the score box and the case-note button.
GameObject* InstructionPage(PanelBuilder& ui, GameObject* uiRoot, const char* name, const std::string& instruction) {
    // The page comes back already hidden, so a caller can go on filling it and it stays out of
    // sight until something activates it.
    GameObject* root = ui.Page(name, uiRoot, kExerciseDepth);
    ui.AddSprite("InstructionCard", "panel_exercise", {820, 70}, 0, root, {40, 310});
    ui.AddLabel("Instruction", instruction, 24, 1, root, {40, 310}, {790, 60});
    root->SetActive(false);
    return root;
}

// Builds one electrode page for either kind of quiz. Quiz has to be a NS5A_SpotQuiz, as the taps
// are bound to that base's Select methods. The answers are left to the caller because the two
// kinds store them in different shapes.
template <class Quiz>
Quiz* LeadsExercise(PanelBuilder& ui, GameObject* uiRoot, const char* name, const ExerciseContent& words,
                    const std::string& group) {
    GameObject* root = InstructionPage(ui, uiRoot, name, words.Text(group + "/Instruction"));
    root->SetActive(false);
    auto* quiz = root->AddComponent<Quiz>();
    ui.AddSprite("Chest", "chest_front", {420, 520}, 1, root, {0, -40});
    for (int i = 0; i < kLeadSpotCount; ++i) {
        // Spot positions are measured from the centre of the chest picture, which is drawn 40
        // below the page's centre. The buttons hang from the page, so they need the same shift: a
        // spot at y 100 goes to page y 60.
        Vec3 at = words.Position("Leads/" + std::string(kLeadSpots[i]));
        // Entry i serves spot i: the first button (RightInfraclavicular) calls Select1, the eighth
        // (LeftIliacFossa) calls Select8. Reordering one table without the other would make a tap
        // count for a different place.
        void (NS5A_SpotQuiz::*select[])() = {&NS5A_SpotQuiz::Select1, &NS5A_SpotQuiz::Select2, &NS5A_SpotQuiz::Select3,
                                              &NS5A_SpotQuiz::Select4, &NS5A_SpotQuiz::Select5, &NS5A_SpotQuiz::Select6,
                                              &NS5A_SpotQuiz::Select7, &NS5A_SpotQuiz::Select8};
        engine::Button* b = ui.AddButton("Spot" + std::to_string(i + 1), "", {56, 56}, 3, root, {at.x, at.y - 40},
                                         Callback::Of(static_cast<NS5A_SpotQuiz*>(quiz), select[i]), "hotspot");
        // Filled in button order, so the sprite of "Spot1" is spots[0] and matches the place
        // Select1 stands for.
        quiz->spots.push_back(b->gameObject().GetComponent<engine::Sprite>());
    }
    return quiz;
}

}  // namespace

void BuildNS5AScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS5A", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS5A");
    PanelBuilder ui = ward.ExercisePanels();
    GameObject* space = ward.bedSpace;

    // --- two set-ups: the ward bed with him sitting up (bed 2, first), the bed laid flat for
    // the emergency with him lying (bed 1) -------------------------------------------------
    GameObject* bed2 = Shapes::Pivot(e, space, "Bed2Setup", {0, 0, 0});
    WardBeds::Raised(e, bed2, "Bed2", 45);
    GameObject* bed1 = Shapes::Pivot(e, space, "Bed1Setup", {0, 0, 0});
    WardBeds::Flat(e, bed1, "Bed1");
    // Bed 1 and the second patient start hidden. That has to agree with the handler's starting
    // flags (isBed1 false, patientIsSit true), or its first camera move to the face would aim at
    // the wrong place.
    bed1->SetActive(false);

    // Both models are built from this one look, so the switch between sitting and lying still
    // shows the same man.
    PatientFigure::Look look;
    look.sex = PatientFigure::Sex::Male;
    look.skinTone = 0;
    look.hair = {0.6f, 0.6f, 0.6f, 1};
    GameObject* patient1 = PatientFigure::Build(e, space, "Patient1", look);
    patient1->transform().SetLocalPosition(kSeatedPlace);
    auto* anim1 = patient1->GetComponent<engine::Animation>();
    // The handler fades to "Painful_45Degree" by name when it returns to the ward bed, so the clip
    // names given here and there must stay the same.
    PatientPoses::Add(*anim1, {{"IdleBreathing_45Degree", Pose::Seated45Idle}, {"Painful_45Degree", Pose::Seated45Pain}});
    auto* patientTween = patient1->AddComponent<engine::TweenPosition>();
    // Runs from the lying place to the seated one, so the handler's PlayForward goes with sitting
    // up and PlayReverse with lying down. It is left disabled because the model already rests at
    // `to` when the scene opens.
    patientTween->from = kLyingPlace;
    patientTween->to = kSeatedPlace;
    patientTween->duration = 0.6f;
    patientTween->method = engine::Tween::Ease::EaseInOut;
    patientTween->SetEnabled(false);
    GameObject* patient2 = PatientFigure::Build(e, space, "Patient2", look);
    patient2->transform().SetLocalPosition(kLyingPlace);
    auto* anim2 = patient2->GetComponent<engine::Animation>();
    // "IdleBreathing_Lay" is the clip the handler fades to when it switches to the emergency bed.
    PatientPoses::Add(*anim2, {{"IdleBreathing_Lay", Pose::LyingIdle}});
    PatientPoses::SetEyes(*patient2, PatientPoses::Eyes::Closed);
    patient2->SetActive(false);

    // The ward's bag-valve mask over his face while the team ventilates (it loops), and the
    // big one the student squeezes (once a tap, its own player). Both follow his face.
    GameObject* mouth = PatientFigure::FindAnchor(*patient2, "Mouth");
    // Without a mouth anchor both masks hang from the patient's root object. Either way they
    // belong to the lying patient's hierarchy and are hidden along with him.
    if (!mouth) mouth = patient2;
    GameObject* bagMask = Shapes::Add(e, mouth, "BagMask", Primitive::Box, {0, 0.08f, 0}, {0.12f, 0.1f, 0.3f}, kMaskBlue);
    auto* bagAnim = bagMask->AddComponent<engine::Animation>();
    // The clip's name must equal kMaskClip in the scene handler, which starts and stops it by that
    // name.
    auto bagClip = std::make_shared<engine::AnimationClip>("Take 001", 1.0f);
    // Only the height changes: 0.1 shrinks to 0.06 at half a second and is back at 0.1 after one
    // second. The first and last keys equal the size the box is built with, so the loop repeats
    // without a jump.
    bagClip->AddScaleCurve("", {{0, Vec3{0.12f, 0.1f, 0.3f}}, {0.5f, Vec3{0.12f, 0.06f, 0.3f}}, {1.0f, Vec3{0.12f, 0.1f, 0.3f}}});
    bagAnim->AddClip(bagClip);
    bagMask->SetActive(false);
    GameObject* bigMask = Shapes::Add(e, mouth, "BigValveMask", Primitive::Box, {0.3f, 0.25f, 0}, {0.25f, 0.2f, 0.5f}, kMaskBlue);
    auto* bigAnim = bigMask->AddComponent<engine::Animation>();
    auto bigClip = std::make_shared<engine::AnimationClip>("Take 001", 1.0f);
    // Halves the height from 0.2 to 0.1 and restores it within a second. It ends at the box's
    // built size, so the next squeeze starts from the same shape.
    bigClip->AddScaleCurve("", {{0, Vec3{0.25f, 0.2f, 0.5f}}, {0.5f, Vec3{0.25f, 0.1f, 0.5f}}, {1.0f, Vec3{0.25f, 0.2f, 0.5f}}});
    bigAnim->AddClip(bigClip);
    bigMask->SetActive(false);
    GameObject* world = Shapes::Pivot(e, space, "NS5A_Props", {0, 0, 0});

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // The face points are the patient's place plus an offset for his head. Lying, that is 0.25
    // above the mattress and z -0.1 - 0.85 = -0.95 from the bed; sitting, 0.75 above it and z -0.3
    // + 0.1 = -0.2. If a place or pose changes, these offsets need checking too.
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kSeatedPlace + Vec3{0, 0.75f, 0.1f};
    // In these calls the first vector is where the camera stands and the second the point it looks
    // at. The nurse's target is raised 1.5 above her bedside position, so that the view isn't
    // aimed at the floor.
    auto* nurseWp = ward.AddWaypoint("Nurse", b + Vec3{2.6f, 1.6f, 3.2f}, ward.nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    auto* faceSitWp = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLyingWp = ward.AddWaypoint("PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    auto* bodyWp = ward.AddWaypoint("PatientBody", b + Vec3{1.8f, 1.7f, 1.8f}, b + Vec3{0, 0.8f, -0.2f});
    auto* ecgWp = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    auto* bedWp = ward.AddWaypoint("Bed", b + Vec3{0.4f, 1.9f, 2.6f}, b + Vec3{0, 0.7f, 0});

    // --- the blocker the pick exercises raise while the nurse speaks and the graph decides -
    GameObject* blocker = ui.Page("PickBlocker", ward.uiRoot, kExerciseDepth - 1);
    ui.Blocker(blocker, nullptr, 0.01f);
    blocker->SetActive(false);

    // --- priorities: what to check first, on him and around the bed --------------------------
    GameObject* oxygenSet = Set(e, Anchor(*patient1, "HandL"), "OxygenSet");
    // The order is the exercise's numbering: importantToCheck is filled in this order, Airway at 0
    // to OximeterProbe at 5. Moving a marker means reordering its line and the right answers in
    // the content too.
    std::vector<GameObject*> priorityObjects{
        Marker(e, Anchor(*patient1, "Face"), "Airway", {0, 0, 0.12f}),
        Marker(e, Anchor(*patient1, "Chest"), "Breathing", {0, 0, 0.15f}),
        Marker(e, Anchor(*patient1, "Abdomen"), "Dressing", {0, 0, 0.15f}),
        Marker(e, world, "Drain", {0.6f, 0.6f, 0.25f}),
        Marker(e, world, "UrineBag", {0.6f, 0.55f, 0.6f}),
        Marker(e, oxygenSet, "OximeterProbe", {0, 0.03f, 0}, 0.07f)};
    GameObject* priorityRoot = InstructionPage(ui, ward.uiRoot, "PriorityExercise", words.Text("Priority/Instruction"));
    auto* priority = priorityRoot->AddComponent<NS5A_CheckPriorityControl>();
    priority->cameraCollider = blocker;
    for (GameObject* o : priorityObjects) priority->importantToCheck.push_back(o);
    // Asks for one line fewer than there are markers: six markers give Line1 to Line5, and the
    // last one, OximeterProbe, has no entry in this list.
    priority->CheckedDes = Lines(words, "Priority", static_cast<int>(priorityObjects.size()) - 1);
    priority->indexCorrectC = words.Ints("Priority/Right");

    // --- vital signs: three checks of his circulation ---------------------------------------
    GameObject* urineSet = Set(e, world, "UrineSet");
    // Six markers become entries 0 to 5 of vitalSign, and signDes takes Line1 to Line6 in the same
    // order. A new marker therefore needs its line at the matching place. The one in urineSet
    // stays last, as with the oxygen set above.
    std::vector<GameObject*> vitalObjects{
        Marker(e, Anchor(*patient1, "WristR"), "BloodPressure", {0, 0.25f, 0}),
        Marker(e, Anchor(*patient1, "WristR"), "RadialPulse", {0, 0.03f, 0}, 0.07f),
        Marker(e, Anchor(*patient1, "HandL"), "CapillaryRefill", {0, 0.03f, 0.04f}, 0.07f),
        Marker(e, world, "Thermometer", {0.6f, 0.8f, -0.5f}),
        Marker(e, world, "GlucoseMeter", {0.6f, 0.8f, -0.15f}),
        Marker(e, urineSet, "UrineOutput", {0.6f, 0.55f, 0.6f})};
    GameObject* vitalRoot = InstructionPage(ui, ward.uiRoot, "VitalsExercise", words.Text("Vitals/Instruction"));
    auto* vitals = vitalRoot->AddComponent<NS5A_VitalSignControl>();
    vitals->cameraCollider = blocker;
    for (GameObject* o : vitalObjects) vitals->vitalSign.push_back(o);
    vitals->signDes = Lines(words, "Vitals", static_cast<int>(vitalObjects.size()));
    vitals->indexCorrectVS = words.Ints("Vitals/Right");
    vitals->numSign = static_cast<int>(words.Number("Vitals/NumSign"));
    // The button is bound to CheckAnswer here but starts hidden, and the control receives its
    // object, so the answer can't be submitted until the button is shown.
    engine::Button* submit = ui.AddButton("SubmitButton", words.Text("Vitals/Submit"), {240, 80}, 3, vitalRoot, {480, 200},
                                          Callback::Of(vitals, &NS5A_VitalSignControl::CheckAnswer), "button_exercise");
    vitals->submitButton = &submit->gameObject();
    submit->gameObject().SetActive(false);

    // --- the 3-lead ECG: the three electrodes, then the places each may go -------------------
    auto* leads = LeadsExercise<NS5A_3LeadQuiz>(ui, ward.uiRoot, "LeadsExercise", words, "Leads");
    // One flat list here, against a list of accepted places for each electrode in the second quiz
    // below.
    leads->answers = words.Ints("Leads/Answers");
    auto* leadsAlt = LeadsExercise<NS5A_3LeadQuiz_MultipleAns>(ui, ward.uiRoot, "LeadsAltExercise", words, "LeadsAlt");
    // The slots are pushed as RA, LA, LL, so answers[0] holds the places for RA and answers[2]
    // those for LL.
    for (const char* slot : {"LeadsAlt/RA", "LeadsAlt/LA", "LeadsAlt/LL"}) leadsAlt->answers.push_back(words.Ints(slot));

    // --- find the problems at his bed side: a full-screen picture ---------------------------
    GameObject* problemsRoot = ui.Page("ProblemsExercise", ward.uiRoot, kExerciseDepth);
    ui.Blocker(problemsRoot, nullptr, 1.0f);
    auto* problems = problemsRoot->AddComponent<NS5A_TextureQuestionControl>();
    // The picture hangs from this object and the spots hang from the picture, so they keep their
    // places over it when it is moved or scaled. The zoom bar and the answer sheet hang from the
    // page itself and do not follow.
    GameObject* zoom = ui.Object("Zoom", problemsRoot);
    engine::Sprite* picture = ui.AddSprite("Picture", "bedside_problems", {1280, 720}, 1, zoom);
    picture->raycastTarget = true;
    picture->gameObject().AddComponent<engine::EventListener>();
    problems->referenceImageSprite = &picture->gameObject();
    problems->numOfProb = static_cast<int>(words.Number("Problems/Count"));
    problems->maxTouch = static_cast<int>(words.Number("Problems/MaxTouch"));
    // The problems' spots over the picture; the picture itself is the last entry: a touch
    // that finds nothing.
    auto addSpot = [&](GameObject* spot, const std::string& line) {
        // Each spot passes itself to CountTouch, which lets one method serve them all. The object
        // and its line are pushed together, so allProb and probDes keep the same length and the
        // same index for one spot.
        auto* toggle = spot->AddComponent<engine::Toggle>();
        toggle->onChange.push_back(Callback::Of(problems, &NS5A_TextureQuestionControl::CountTouch, spot));
        problems->allProb.push_back(spot);
        problems->probDes.push_back(line);
    };
    // Spots count from 1 in the content and from 0 in the lists: Spot1 becomes entry 0. Only x and
    // y of the position and the size are used.
    for (int i = 1; i <= problems->numOfProb; ++i) {
        std::string key = "Problems/Spot" + std::to_string(i);
        Vec3 at = words.Position(key + "/At");
        Vec3 size = words.Position(key + "/Size");
        // Depth 2 puts the spot above the picture at depth 1. Both take touches, so a touch on a
        // problem has to meet the spot before the picture behind it.
        engine::Sprite* s = ui.AddSprite("Spot" + std::to_string(i), "hotspot_clear", {size.x, size.y}, 2,
                                         &picture->gameObject(), {at.x, at.y});
        s->raycastTarget = true;
        addSpot(&s->gameObject(), words.Text(key + "/Line"));
    }
    // Added after the loop so that it comes last. With a count of 3 the real spots are entries 0
    // to 2, the picture is entry 3 and its words come from "Problems/Spot4/Line", so the content
    // needs one more line than the count says.
    addSpot(&picture->gameObject(), words.Text("Problems/Spot" + std::to_string(problems->numOfProb + 1) + "/Line"));
    // Depth 4 covers the picture and its spots. The end button is a child of this sheet, so it is
    // shown and hidden with it and needs no switching of its own.
    problems->answerTexture = &ui.AddSprite("Answers", "bedside_problems_answers", {1280, 720}, 4, problemsRoot)->gameObject();
    ui.AddButton("EndButton", words.Text("Problems/EndButton"), {240, 80}, 5, problems->answerTexture.Get(), {480, -300},
                 Callback::Of(problems, &NS5A_TextureQuestionControl::ClickEnd), "button_exercise");
    ui.AddSprite("ZoomTrack", "slider_track", {360, 24}, 5, problemsRoot, {0, -320});
    // The track is 360 wide and centred on x 0, so it runs from -180 to 180 and the thumb starts
    // at its left end.
    engine::Sprite* thumb = ui.AddSprite("ZoomThumb", "slider_thumb", {40, 40}, 6, problemsRoot, {-180, -320});
    // The track is found again by the name it was given two lines up, so the two strings have to
    // match.
    auto* slider = problemsRoot->Find("ZoomTrack")->AddComponent<engine::Slider>();
    slider->thumb = &thumb->gameObject();
    slider->onChange.push_back(Callback::Of(problems, &NS5A_TextureQuestionControl::OnChange_DragBar));
    problems->scrollBar = slider;
    problemsRoot->SetActive(false);

    // --- SBAR: the four parts of the call in order ----------------------------------------
    GameObject* sbarRoot = InstructionPage(ui, ward.uiRoot, "SbarExercise", words.Text("Sbar/Instruction"));
    auto* sbar = sbarRoot->AddComponent<NS5A_PIC_Manager>();
    GameObject* gridObject = ui.Object("Grid", sbarRoot, {-450, 120});
    auto* grid = gridObject->AddComponent<engine::Grid>();
    // Four cells of 300 fit the four cards in a single row. Starting from x -450 the cards stand
    // at -450, -150, 150 and 450, centred on the page, and a card 280 wide leaves a gap of 20 to
    // the next.
    grid->cellWidth = 300;
    grid->cellHeight = 200;
    grid->maxPerLine = 4;
    sbar->grid = grid;
    for (int i = 1; i <= 4; ++i) {
        std::string key = "Sbar/Item" + std::to_string(i);
        GameObject* item = ui.Object("Item" + std::to_string(i), gridObject);
        ui.SpriteOn(*item, "item_card", {280, 180}, 2);
        ui.AddLabel("Label", words.Text(key + "/Card"), 24, 3, item, {0, 0}, {250, 150});
        auto* slc = item->AddComponent<NS5A_PICSLC>();
        slc->pic_mgr = sbar;
        // Content items count from 1, cards from 0: "Sbar/Item3" is the card with index 2, and its
        // line lands in PICSLC_msg[2].
        slc->index = i - 1;
        PanelBuilder::Clickable(item->GetComponent<engine::Sprite>(), Callback::Of(slc, &NS5A_PICSLC::Click));
        sbar->PICSLC_msg.push_back(words.Text(key + "/Line"));
    }
    sbar->answers = words.Ints("Sbar/Answers");

    // --- the monitor strip, the team's score screen, Continue -----------------------------
    GameObject* rhythmRoot = ui.Page("RhythmWindow", ward.uiRoot, kExerciseDepth);
    auto* rhythm = rhythmRoot->AddComponent<NS5A_RhythmControl>();
    ui.AddSprite("Card", "panel_exercise", {1020, 340}, 0, rhythmRoot, {0, 60});
    rhythm->displayRhythm = ui.AddSprite("Strip", "", {948, 240}, 1, rhythmRoot, {0, 60});
    // The order gives the number to pass to ChooseRhythm: 0 is rhythm_sinus, 2 is rhythm_pea, 4 is
    // rhythm_asystole. Add new strips at the end, or the numbers already in use will show other
    // rhythms.
    for (const char* strip : {"rhythm_sinus", "rhythm_sinus_tachycardia", "rhythm_pea", "rhythm_vf", "rhythm_asystole"})
        rhythm->rhythm.push_back(strip);
    ui.AddButton("CloseButton", words.Text("Rhythm/CloseButton"), {200, 70}, 2, rhythmRoot, {400, -150},
                 Callback::Of(rhythm, &NS5A_RhythmControl::OnClick_Close), "button_exercise");
    rhythmRoot->SetActive(false);

    GameObject* maskRoot = InstructionPage(ui, ward.uiRoot, "MaskExercise", words.Text("Mask/Instruction"));
    auto* mask = maskRoot->AddComponent<NS5A_BigValveMask>();
    // The page holds only the instruction and the control. The mask itself is the box built at the
    // patient's mouth, so the control is given that object and its player.
    mask->big_valve_mask = bigMask;
    mask->bigValveMaskAnim = bigAnim;
    mask->total_click = static_cast<int>(words.Number("Mask/Squeezes"));

    GameObject* summaryRoot = ui.Page("TeamSummary", ward.uiRoot, kExerciseDepth + 2);
    auto* summary = summaryRoot->AddComponent<NS5A_SummaryControl>();
    ui.Blocker(summaryRoot, nullptr, 0.6f);
    ui.AddSprite("Card", "panel_exercise", {760, 440}, 1, summaryRoot, {0, 20});
    ui.AddLabel("Title", words.Text("Summary/Title"), 32, 2, summaryRoot, {0, 190}, {700, 50});
    ui.AddLabel("OldCaption", words.Text("Summary/Before"), 24, 2, summaryRoot, {-170, 90}, {300, 40});
    ui.AddLabel("NewCaption", words.Text("Summary/After"), 24, 2, summaryRoot, {170, 90}, {300, 40});
    // Both score labels start blank; SetupSummary writes them when the screen opens.
    summary->oldScoreLabel = ui.AddLabel("OldScore", "", 40, 2, summaryRoot, {-170, 20}, {300, 60});
    summary->newScoreLabel = ui.AddLabel("NewScore", "", 40, 2, summaryRoot, {170, 20}, {300, 60});
    summary->idLabel = ui.AddLabel("Id", "", 20, 2, summaryRoot, {0, -60}, {600, 40});
    ui.AddButton("SubmitButton", words.Text("Summary/Submit"), {260, 80}, 3, summaryRoot, {0, -140},
                 Callback::Of(summary, &NS5A_SummaryControl::OnClick_SubmitButton), "button_exercise");
    summaryRoot->SetActive(false);

    GameObject* continueObject = ui.Object("Continue", ward.uiRoot);
    // The button needs a panel to be drawn in. This object is made with Object and not Page, so it
    // is turned into one here.
    PanelBuilder::MakePanel(*continueObject, kExerciseDepth);
    auto* cont = continueObject->AddComponent<NS5A_Continue>();
    ui.AddButton("ContinueButton", words.Text("ContinueButton"), {240, 80}, 1, continueObject, {480, -250},
                 Callback::Of(cont, &NS5A_Continue::OnClick), "button_exercise");
    continueObject->SetActive(false);

    // The strip beside the observations on the case note's first tab.
    GameObject* noteStrip = ui.Object("NoteStrip", ward.uiRoot);
    auto* tab = noteStrip->AddComponent<NS5A_CustomDiagnoseTab>();
    // The strip is a child of the object with the control, so it can be switched off while the
    // control stays active.
    tab->child = &ui.AddSprite("Strip", "rhythm_sinus_tachycardia", {474, 120}, 30, noteStrip, {0, -220})->gameObject();
    tab->tabNumber = 0;

    // --- the storyline ----------------------------------------------------------------------
    auto* handler = ward.initializer->AddComponent<NS5A_SceneHandler>();
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->patientAnimation1 = anim1;
    handler->patientAnimation2 = anim2;
    handler->bagMaskAnimation = bagAnim;
    handler->nurseWaypoint = nurseWp;
    handler->patientFaceSitWaypoint = faceSitWp;
    handler->patientFaceLaydownWaypoint = faceLyingWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;
    handler->patientObj1 = patient1;
    handler->patientObj2 = patient2;
    handler->bed1 = bed1;
    handler->bed2 = bed2;
    handler->patientTween = patientTween;

    // The partner's lines and the link to the other device.
    GameObject* partner = e.Instantiate("Prefabs/MultiPlayMsg", ward.uiRoot);
    // If the prefab can't be made, the check is left out and "multiPlayMsg" goes into the table
    // below as null.
    if (partner) partner->AddComponent<NS5A_PartnerCheck>();
    // The test keeps an object that already has the component from getting a second one.
    for (GameObject* o : {priorityRoot, vitalRoot, blocker, maskRoot, bagMask, sbarRoot})
        if (!o->GetComponent<ObjectVisibility>()) o->AddComponent<ObjectVisibility>();

    // The storyline receives the objects under these names, so a renamed key has to be renamed
    // wherever the storyline uses it.
    ward.StartStoryline({{"multiPlayMsg", partner},
                         {"priorityExercise", priorityRoot},
                         {"vitalsExercise", vitalRoot},
                         {"pickBlocker", blocker},
                         {"leadsExercise", &leads->gameObject()},
                         {"leadsAltExercise", &leadsAlt->gameObject()},
                         {"problemsExercise", problemsRoot},
                         {"sbarExercise", sbarRoot},
                         {"rhythmWindow", rhythmRoot},
                         {"maskExercise", maskRoot},
                         {"bagMask", bagMask},
                         {"teamSummary", summaryRoot},
                         {"continue", continueObject},
                         {"noteStrip", noteStrip},
                         {"nurse", ward.nurse}});
}

}  // namespace ward

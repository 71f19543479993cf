/*
 * Builds the whole scene in code: beds, patient, camera waypoints, exercise pages and panels, then
 * starts the storyline with the objects listed by name. Each helper makes one page under the UI
 * root, with its texts and places read from ExerciseContent, and returns its component or root
 * object. The order in BuildNS2BScene matters: the handler comes before the patient and the
 * description panel that use it, the patient before the exercises that look up anchors on him, and
 * the storyline last. The pages are switched off as they are built; only the ImgRef object is left
 * on.
 */
#include "game/scenarios/ns2b/NS2B_Scene.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/effects/ItmClick.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/quiz/SpriteEventListener.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/TwoModelPatient.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/scenarios/ns2b/NS2B_PanelImgAnim.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"
#include "game/scenarios/ns2b/NS2B_PanelSound.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundCircular.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundDiagonal.h"
#include "game/scenarios/ns2b/NS2B_QuizDragImg.h"
#include "game/scenarios/ns2b/NS2B_QuizHotSpotNurse.h"
#include "game/scenarios/ns2b/NS2B_QuizImgRef.h"
#include "game/scenarios/ns2b/NS2B_QuizRemovePatientItm.h"
#include "game/scenarios/ns2b/NS2B_QuizSelection.h"
#include "game/scenarios/ns2b/NS2B_SceneHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/PatientFigure.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using L = WardLayout;

namespace {

constexpr int kSections = 3;
constexpr int kExerciseDepth = 10;
// Both places are offsets from the bed: the patient's looks take them as they are, and the camera
// targets add them to ward.bed(). Changing one moves the patient and the view of his face
// together.
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.08f};

// The nurse's markers, in the order of their quizzes (marker i opens quiz i + 100).
constexpr const char* kNurseAnchors[NS2B_QuizHotSpotNurse::kMarkers] = {"Abdomen", "WristR", "Mouth"};
// Where each item sits on him, in the order of NS2B_QuizRemovePatientItm::ITMS.
constexpr const char* kItemAnchors[NS2B_QuizRemovePatientItm::MAX] = {"EarL", "WristL", "WristR"};
// The texts CheckList/Choice1 to CheckList/Choice6 are read by this count, so raising it needs a
// further text for each new choice.
constexpr int kCheckChoices = 6;

// Drops z, since places read from the content have three parts and those on a page have two.
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// A page of the exercise style with its instruction over a card at the top.
GameObject* ExercisePage(PanelBuilder& ui, GameObject* uiRoot, const std::string& name, const std::string& instruction) {
    // The page comes back active. Callers switch it off themselves, and those whose component
    // reads its fields on waking do so before adding that component.
    GameObject* root = ui.Page(name, uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    ui.AddSprite("InstructionCard", "panel_exercise", {900, 70}, 0, root, {0, 320});
    ui.AddLabel("Instruction", instruction, 24, 1, root, {0, 320}, {870, 60});
    return root;
}

NS2B_QuizHotSpotNurse* NurseHotSpots(PanelBuilder& ui, GameObject* uiRoot, GameObject& patient, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "NurseHotSpots", words.Text("Nurse/Instruction"));
    root->SetActive(false);  // the markers are made when it is first shown, over the anchors set here
    auto* markers = root->AddComponent<HotSpotMarkers>();
    // The order of refTargets decides which quiz belongs to which place: "Mouth" is at index 2 and
    // so opens quiz 102. Reordering the anchor table alone would put the questions on the wrong
    // spots.
    for (const char* anchor : kNurseAnchors) markers->refTargets.push_back(PatientFigure::FindAnchor(patient, anchor));
    return root->AddComponent<NS2B_QuizHotSpotNurse>();
}

NS2B_QuizImgRef* ImgRef(PanelBuilder& ui, GameObject* uiRoot) {
    GameObject* root = ui.Object("ImgRef", uiRoot);
    auto* quiz = root->AddComponent<NS2B_QuizImgRef>();
    // Moved over the question's thumbnail when the question shows.
    quiz->mcqRefMarker = ui.AddSprite("Marker", "marker_ring", {36, 36}, 8, root);
    quiz->mcqRefMarker->gameObject().SetActive(false);
    // ShowMcqImgRefMarker passes this flag to SetActive; with its default of false the marker
    // would be placed but stay hidden.
    quiz->showRefMarker = true;
    return quiz;
}

GameObject* DragImg(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "DragImg", words.Text("DragImg/Instruction"));
    ui.AddSprite("Abdomen", "Abdomen", {600, 600}, 1, root, {0, -20});
    Vec2 start = Flat(words.Position("DragImg/Start"));
    // A direct child of the page, like the target's coordinates: OnDragEnd compares the item's
    // local position with appendixPos, so both must be measured from the same parent. Its depth of
    // 3 keeps it in front of the abdomen at 1 while it is dragged.
    engine::Sprite* appendix = ui.AddSprite("Appendix", "AppendixItem", {100, 100}, 3, root, start);
    auto* item = appendix->gameObject().AddComponent<engine::DragDropItem>();
    // Its fields before it wakes: the start it records is the one set above.
    root->SetActive(false);
    auto* quiz = root->AddComponent<NS2B_QuizDragImg>();
    quiz->appendixItm = item;
    quiz->appendixPos = Flat(words.Position("DragImg/Target"));
    return root;
}

// The phase pictures: the sequence under a heading, and a picture beside its description.
NS2B_PanelImgAnim* ImgAnim(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("ImgAnim", uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    ui.Blocker(root, nullptr, 0.4f);
    ui.AddSprite("Card", "panel_exercise", {900, 640}, 1, root, {0, 0});
    // Added before the button, whose callback needs the panel to exist.
    auto* panel = root->AddComponent<NS2B_PanelImgAnim>();
    panel->lblHeading = ui.AddLabel("Heading", "", 30, 2, root, {0, 270}, {840, 50});
    panel->imgSprite = ui.AddSprite("Picture", "", {440, 440}, 2, root, {0, 20});
    panel->btnContinue = ui.AddButton("ContinueButton", words.Text("Pictures/ContinueButton"), {240, 70}, 3, root, {0, -260},
                                      Callback::Of(panel, &NS2B_PanelImgAnim::OnBtnContinue), "button_exercise");
    root->SetActive(false);
    return panel;
}

// Takes the scene handler because this panel's button reports straight to it, while the picture
// sequence has its own OnBtnContinue. The handler must therefore exist before this is called.
NS2B_PanelImgDesc* ImgDesc(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words, NS2B_SceneHandler* handler) {
    GameObject* root = ui.Page("ImgDesc", uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    ui.Blocker(root, nullptr, 0.4f);
    ui.AddSprite("Card", "panel_exercise", {1100, 600}, 1, root, {0, 0});
    auto* panel = root->AddComponent<NS2B_PanelImgDesc>();
    panel->imgSprite = ui.AddSprite("Picture", "", {400, 400}, 2, root, {-280, 50});
    // The scroll view goes back to the panel's centre each time it shows; its text sits right.
    GameObject* scroll = ui.Object("Scroll", root);
    auto* clip = scroll->AddComponent<engine::Panel>();
    // The scroll area is a panel of its own, so it needs its own depth: 10 + 1 = 11 puts its text
    // in front of the page, which is at 10.
    clip->SetDepth(kExerciseDepth + 1);
    panel->scrollViewQuestion = scroll->AddComponent<engine::ScrollView>();
    // Measured from their centres, the picture covers x from -480 to -80 and the text from -30 to
    // 490, so they sit side by side within the card's -550 to 550.
    panel->lblDescription = ui.AddLabel("Description", "", 22, 2, scroll, {230, 130}, {520, 300}, engine::Label::Alignment::Left);
    panel->btnContinue = ui.AddButton("ContinueButton", words.Text("Pictures/ContinueButton"), {240, 70}, 3, root, {-280, -235},
                                      Callback::Of(handler, &NS2B_SceneHandler::OnBtnActionDone), "button_exercise");
    root->SetActive(false);
    return panel;
}

NS2B_QuizRemovePatientItm* RemoveItems(PanelBuilder& ui, GameObject* uiRoot, GameObject& patient, const ExerciseContent& words) {
    engine::Engine& e = ui.engine();
    GameObject* root = ExercisePage(ui, uiRoot, "RemoveItems", words.Text("Items/Instruction"));
    // Off before the component is added, so that OnEnable first runs when the exercise is shown.
    // On an active page it would run with the items and points still unset, and log each pair as
    // left out.
    root->SetActive(false);
    auto* quiz = root->AddComponent<NS2B_QuizRemovePatientItm>();
    struct Item {
        const char* name;
        Vec3 size;
        Color color;
    };
    // Same order as ITMS and kItemAnchors, since the loop below joins the three by index: the
    // earring goes to EarL, the watch to WristL and the bracelet to WristR.
    const Item items[] = {{"Earring", {0.03f, 0.03f, 0.03f}, {0.85f, 0.7f, 0.2f, 1}},
                          {"Watch", {0.07f, 0.03f, 0.07f}, {0.15f, 0.15f, 0.18f, 1}},
                          {"Bracelet", {0.07f, 0.025f, 0.07f}, {0.8f, 0.8f, 0.85f, 1}}};
    for (int i = 0; i < NS2B_QuizRemovePatientItm::MAX; ++i) {
        const Item& it = items[i];
        GameObject* item = Shapes::Add(e, root, it.name, engine::Primitive::Cylinder, {0, 0, 0}, it.size, it.color);
        item->AddComponent<engine::BoxCollider>();
        // The quiz hears a tap only through this component. An item without it would still be
        // counted by Pairs, and the exercise could not reach its end.
        item->AddComponent<ItmClick>();
        // Waits hidden at the page's origin until OnEnable moves it to its anchor and switches it
        // on.
        item->SetActive(false);
        quiz->items[static_cast<std::size_t>(i)] = item;
        quiz->patientRefPoints[static_cast<std::size_t>(i)] = PatientFigure::FindAnchor(patient, kItemAnchors[i]);
    }
    return quiz;
}

NS2B_QuizSelection* CheckList(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "CheckList", words.Text("CheckList/Instruction"));
    ui.AddSprite("Card", "panel_exercise", {1000, 520}, 0, root, {0, -20});
    // Must come before the component is added: Awake sizes the list of ticks from the grid's
    // children. Waking here, before the choices exist, it would find none, and OnItmToggle would
    // then ignore each tick.
    root->SetActive(false);
    auto* quiz = root->AddComponent<NS2B_QuizSelection>();
    std::vector<int> ticked = words.Ints("CheckList/Ticked");
    GameObject* g = ui.Object("Grid", root, {-230, 170});
    auto* grid = g->AddComponent<engine::Grid>();
    // A cell is 20 wider and 14 higher than a choice of 440 by 96, which leaves the gaps between
    // them. Two to a line makes three rows of the six choices, and starting at x = -230 puts the
    // columns at -230 and 230, even about the centre.
    grid->cellWidth = 460;
    grid->cellHeight = 110;
    grid->maxPerLine = 2;
    // Counts from 1 because the content numbers its choices that way, both in the text keys and in
    // CheckList/Ticked.
    for (int i = 1; i <= kCheckChoices; ++i) {
        engine::Sprite* box = ui.AddSprite("Choice" + std::to_string(i), "button_exercise", {440, 96}, 1, g);
        GameObject& choice = box->gameObject();
        auto* toggle = choice.AddComponent<engine::Toggle>();
        toggle->optionCanBeNone = true;
        engine::Sprite* mark = ui.AddSprite("Checkmark", "marker_ring", {40, 40}, 3, &choice, {-190, 0});
        toggle->activeSprite = mark;
        ui.AddLabel("Label", words.Text("CheckList/Choice" + std::to_string(i)), 20, 2, &choice, {25, 0}, {360, 90});
        // The choice's own object is passed because OnItmToggle looks it up among the grid's
        // children; the checkmark or the label would not be found there.
        toggle->onChange.push_back(Callback::Of(quiz, &NS2B_QuizSelection::OnItmToggle, &choice));
        // Turns the list of numbers into one flag for each choice, in grid order: Ticked {1, 4}
        // gives {true, false, false, true, false, false}.
        quiz->correctIdxs.push_back(std::find(ticked.begin(), ticked.end(), i) != ticked.end());
    }
    quiz->grid = grid;
    ui.AddButton("CheckButton", words.Text("CheckList/CheckButton"), {240, 70}, 2, root, {0, -230},
                 Callback::Of(quiz, &NS2B_QuizSelection::Eval), "button_exercise");
    return quiz;
}

GameObject* Sounds(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    engine::Engine& e = ui.engine();
    GameObject* root = ExercisePage(ui, uiRoot, "Sounds", words.Text("Sound/Instruction"));
    ui.AddSprite("Card", "panel_exercise", {1000, 300}, 0, root, {0, 60});
    root->SetActive(false);
    auto* panel = root->AddComponent<NS2B_PanelSound>();
    auto& clips = e.Service<engine::AudioClipLibrary>();
    const char* kinds[] = {"Normal", "Hypoactive", "Hyperactive", "Absent"};
    for (int i = 0; i < 4; ++i) {
        // Each kind serves two keys: "Absent" gives the clip and button name BowelAbsent and the
        // text Sound/Absent. The four buttons stand at x = -360, -120, 120 and 360, which leaves
        // 20 between their widths of 220.
        std::string clip = std::string("Bowel") + kinds[i];
        engine::Button* b = ui.AddButton(clip, words.Text(std::string("Sound/") + kinds[i]), {220, 90}, 2, root,
                                         {-360.0f + 240 * static_cast<float>(i), 60}, {}, "button_exercise");
        NS2B_PanelSound::BtnAudioBind bind;
        bind.btn = b;
        // Looks for the clip first, so that one already in the library is used again and only an
        // absent name is registered.
        bind.sfx.audioClip = clips.Contains(clip) ? clips.Find(clip) : clips.Register(clip, 4.0f);
        panel->btnAudios.push_back(std::move(bind));
    }
    panel->btnContinue = ui.AddButton("ContinueButton", words.Text("Sound/ContinueButton"), {240, 70}, 2, root, {0, -150},
                                      Callback::Of(panel, &NS2B_PanelSound::OnBtnContinue), "button_exercise");
    return root;
}

// A wound picture that takes the swab's drag; the circle's centre is the picture's (the drain).
template <class Stroke>
Stroke* WoundPanel(PanelBuilder& ui, GameObject* uiRoot, const std::string& name, const std::string& picture,
                   const std::string& instruction) {
    GameObject* root = ExercisePage(ui, uiRoot, name, instruction);
    engine::Sprite* wound = ui.AddSprite("Wound", picture, {560, 560}, 1, root, {0, -40});
    wound->gameObject().AddComponent<SpriteEventListener>();
    // Switched off before the stroke component is added, so that the component does not wake
    // before refSprite is set below.
    root->SetActive(false);
    auto* stroke = root->AddComponent<Stroke>();
    // Compiled only for the circular stroke, so the template does not ask the diagonal one for a
    // refSprite member. A plain if would need that member in both types.
    if constexpr (std::is_same_v<Stroke, NS2B_QuizCleanWoundCircular>) stroke->refSprite = wound;
    return stroke;
}

}  // namespace

// Runs from the scaffold to the storyline in one pass. The handler gathers what the story needs
// along the way: the patient's models, the waypoints, the beds, the staff's animations and the two
// picture panels.
void BuildNS2BScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS2B", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS2B");
    PanelBuilder ui = ward.ExercisePanels();

    // --- the beds (one shown), the patient in his own clothes and in a gown, the staff --------
    GameObject* space = ward.bedSpace;
    GameObject* bedFlat = WardBeds::Flat(e, space, "Bed1");
    GameObject* bedInclined = WardBeds::Raised(e, space, "Bed2");
    // The story starts with the flat bed; both are built in the same space, so only one may be
    // shown at a time.
    bedInclined->SetActive(false);
    auto* handler = ward.initializer->AddComponent<NS2B_SceneHandler>();
    TwoModelPatient::Looks looks;
    looks.person.sex = PatientFigure::Sex::Male;
    looks.person.skinTone = 0;
    looks.person.hair = {0.25f, 0.17f, 0.1f, 1};
    looks.top = {0.2f, 0.45f, 0.35f, 1};  // a green T-shirt
    looks.trousers = {0.25f, 0.25f, 0.3f, 1};
    looks.lyingPlace = kLyingPlace;
    looks.seatedPlace = kSeatedPlace;
    TwoModelPatient::Build(*handler, e, space, looks);
    // Readable only after Build, which receives the handler and fills in the patient's models. The
    // hotspots and the removable items take their anchors from this clothed model, not from the
    // one in a gown.
    GameObject& clothed = *handler->patientNormal;

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b = ward.bed();
    // The face is found from the place of the body: lying, it is 0.25 above the mattress and 0.1 +
    // 0.85 = 0.95 towards the bed's negative z end; sitting, it is 0.75 above the mattress and
    // almost over the bed's centre, at z = 0.02.
    Vec3 faceLying = b + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    Vec3 faceSitting = b + kSeatedPlace + Vec3{0, 0.75f, 0.1f};
    // Each waypoint takes the camera's place and then the point it looks at. Here that point is
    // 1.5 above the nurse's bedside place, so the view follows if that place is moved, while the
    // camera keeps its distance from the bed.
    handler->nurseWaypoint = ward.AddWaypoint("Nurse", b + Vec3{2.6f, 1.6f, 3.2f}, ward.nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    handler->doctorWaypoint = ward.AddWaypoint("Doctor", b + Vec3{2.8f, 1.6f, 1.6f}, ward.doctorBedside->transform().position() + Vec3{0, 1.5f, 0});
    handler->patientFaceSitWaypoint = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    handler->patientFaceLaydownWaypoint = ward.AddWaypoint("PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    handler->patientBodyWaypoint = ward.AddWaypoint("PatientBody", b + Vec3{1.6f, 1.8f, 1.4f}, b + Vec3{0, 0.8f, -0.3f});
    handler->ecgWaypoint = ward.AddWaypoint("ECG", b + Vec3{1.5f, 1.7f, 0.6f}, b + Vec3{0.85f, 1.5f, -0.95f});
    handler->bedWaypoint = ward.AddWaypoint("Bed", b + Vec3{0.4f, 1.6f, 2.6f}, b + Vec3{0, 0.6f, 0});

    // --- the exercises and panels -------------------------------------------------------------
    NS2B_QuizHotSpotNurse* nurse = NurseHotSpots(ui, ward.uiRoot, clothed, words);
    NS2B_QuizImgRef* imgRef = ImgRef(ui, ward.uiRoot);
    GameObject* dragImg = DragImg(ui, ward.uiRoot, words);
    NS2B_PanelImgAnim* imgAnim = ImgAnim(ui, ward.uiRoot, words);
    NS2B_PanelImgDesc* imgDesc = ImgDesc(ui, ward.uiRoot, words, handler);
    NS2B_QuizRemovePatientItm* items = RemoveItems(ui, ward.uiRoot, clothed, words);
    NS2B_QuizSelection* checkList = CheckList(ui, ward.uiRoot, words);
    GameObject* sounds = Sounds(ui, ward.uiRoot, words);
    auto* diagonal = WoundPanel<NS2B_QuizCleanWoundDiagonal>(ui, ward.uiRoot, "WoundDiagonal", "WoundIncision",
                                                             words.Text("Diagonal/Instruction"));
    auto* circular = WoundPanel<NS2B_QuizCleanWoundCircular>(ui, ward.uiRoot, "WoundCircular", "WoundDrain",
                                                             words.Text("Circular/Instruction"));

    // --- the storyline --------------------------------------------------------------------
    handler->bedFlat = bedFlat;
    handler->bedInclined = bedInclined;
    handler->doctorGO = ward.doctor;
    handler->doctorAnimation = ward.doctor->GetComponent<engine::Animation>();
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->panelImgAnim = imgAnim;
    handler->panelImgDesc = imgDesc;

    // The names on the left are the keys the storyline gets for these objects, so renaming one
    // here means changing its use there too. "nurse" is the figure on the ward, while
    // "nurseHotSpots" is the exercise page.
    ward.StartStoryline({{"nurseHotSpots", &nurse->gameObject()},
                         {"imgRef", &imgRef->gameObject()},
                         {"dragImg", dragImg},
                         {"imgAnim", &imgAnim->gameObject()},
                         {"imgDesc", &imgDesc->gameObject()},
                         {"removeItems", &items->gameObject()},
                         {"checkList", &checkList->gameObject()},
                         {"sound", sounds},
                         {"woundDiagonal", &diagonal->gameObject()},
                         {"woundCircular", &circular->gameObject()},
                         {"nurse", ward.nurse}});
}

}  // namespace ward

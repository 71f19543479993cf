/*
 * Builds the NS5B scene in code and registers what it needs. RegisterNS5BContent supplies the card
 * templates, the list of text fields with their rules, and the operations; RegisterNS5BScene ties
 * the scene name to its builder and its graph. BuildNS5BScene then lays out two beds, five models
 * of one patient, the camera waypoints and the exercise pages, filling the pages with words read
 * through ExerciseContent. It hands the results to the scene handler and starts the storyline
 * last, when all these objects exist.
 */
#include "game/scenarios/ns5b/NS5B_Scene.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/core/LevelManager.h"
#include "game/quiz/QuizContent.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/kit/WardBeds.h"
#include "game/scenarios/ns5b/NS5B_CusEnlargeQuestion.h"
#include "game/scenarios/ns5b/NS5B_CusFillInNum.h"
#include "game/scenarios/ns5b/NS5B_CusMCQImage.h"
#include "game/scenarios/ns5b/NS5B_CusMultiImage.h"
#include "game/scenarios/ns5b/NS5B_CusRefQuestion.h"
#include "game/scenarios/ns5b/NS5B_CusTabQuestion.h"
#include "game/scenarios/ns5b/NS5B_Cus_BigImage.h"
#include "game/scenarios/ns5b/NS5B_QuizDragDropAns.h"
#include "game/scenarios/ns5b/NS5B_SceneHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/PatientFigure.h"
#include "game/ward/PatientPoses.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Callback;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using L = WardLayout;
using Pose = PatientPoses::Pose;

namespace {

constexpr int kSections = 3;
// Base depth of the exercise pages. The panels that open on top of a page add to it: 2 for the
// enlarged picture, 4 for the zoom view.
constexpr int kExerciseDepth = 10;
// Sets both the number of DragQuiz field groups in Fields and the number of quizzes given to the
// handler, so raising it calls for a further group of texts.
constexpr int kDragQuizzes = 2;
constexpr int kCards = 4;  // questions and answers of each answer-matching quiz
// Used for the tiles, their text fields and the upper bound of the answer rule, which must agree.
constexpr int kMultiOptions = 6;
// The number of entries in kLeadNames and the highest number that the RefQuestion answer may name.
constexpr int kLeads = 12;
constexpr int kArteries = 3;
// The grids take their cell widths from these. Heights of 96 and 72 fit the cell height of 108,
// leaving 12 and 36 between neighbouring cards.
constexpr Vec2 kQuestionCard{520, 96}, kAnswerCard{400, 72};

// The seated models lean on the raised back rest of bed 1; the lying ones lie on bed 2.
constexpr Vec3 kSeatedPlace{0, L::kMattressTop, -0.3f};
// Both places are local to a bed space, since PatientModel sets a local position. The waypoints
// add them to the bed's own position to find the face, so moving a model here moves its camera
// points too.
constexpr Vec3 kLyingPlace{0, L::kMattressTop, -0.1f};

// DragPath(2, "Heading") gives "DragQuiz2/Heading". Fields and DragQuiz both build their paths
// here, so the list of fields and the reads cannot drift apart.
std::string DragPath(int quiz, const std::string& field) { return "DragQuiz" + std::to_string(quiz) + "/" + field; }

// Which answer belongs on each question card: every answer once.
ContentField Matches(int quiz) {
    // A rule returns the complaint as text, or nullopt when the value is good. "2 0 3 1" passes;
    // "0 0 1 2" has four numbers but only three different ones and is refused.
    auto rule = [](const std::string& text) -> std::optional<std::string> {
        std::vector<int> v;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find(' ', at);
            std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // Two spaces in a row give an empty part, which is skipped and not parsed.
            if (!part.empty()) v.push_back(std::stoi(part));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        std::set<int> seen(v.begin(), v.end());
        // The size tests come first, so the set is known to hold four numbers before its ends are
        // read. A set is sorted, so checking its first and last entries against 0 and 3 covers
        // those between.
        if (v.size() != kCards || seen.size() != kCards || *seen.begin() < 0 || *seen.rbegin() >= kCards)
            return "must name the answer (0 to 3) of each of the four questions, every answer once";
        return std::nullopt;
    };
    return {DragPath(quiz, "Matches"), ContentField::Kind::IntList, rule};
}

// Option numbers in ascending order, each between 1 and `count`.
ContentField Ascending(std::string path, int count) {
    // Starting last at 0 lets one comparison do three jobs: it refuses numbers below 1, repeats
    // and descending order. With a count of 6, "2 4 5" passes, "4 2" stops at the 2 and "2 7"
    // stops at the 7.
    auto rule = [count](const std::string& text) -> std::optional<std::string> {
        int last = 0;
        std::size_t n = 0;
        for (std::size_t at = 0; at < text.size(); ++n) {
            std::size_t end = text.find(' ', at);
            int v = std::stoi(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (v <= last || v > count) return "must be option numbers from 1 to " + std::to_string(count) + ", ascending, each once";
            last = v;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (n == 0) return "must name at least one option";
        return std::nullopt;
    };
    return {std::move(path), ContentField::Kind::IntList, rule};
}

// The empty third member means that the field has no rule beyond its kind; Matches and Ascending
// fill it with one.
ContentField Text(std::string path) { return {std::move(path), ContentField::Kind::Text, {}}; }
ContentField Number(std::string path) { return {std::move(path), ContentField::Kind::Number, {}}; }

// Lists the texts that the page builders below read. The paths are plain strings repeated in those
// builders, so a field renamed or added here has to be changed there as well.
std::vector<ContentField> Fields() {
    std::vector<ContentField> f;
    for (int q = 1; q <= kDragQuizzes; ++q) {
        f.push_back(Text(DragPath(q, "Heading")));
        for (int i = 1; i <= kCards; ++i) {
            f.push_back(Text(DragPath(q, "Question" + std::to_string(i))));
            f.push_back(Text(DragPath(q, "Answer" + std::to_string(i))));
        }
        // One list per quiz holds the matches of its four questions, so it is added outside the
        // card loop.
        f.push_back(Matches(q));
    }
    for (const char* t : {"Buttons/Continue", "Buttons/Submit", "Buttons/Close", "Buttons/Magnify", "Buttons/Next",
                          "Enlarge/Instruction", "FillIn/Instruction", "FillIn/Field1Caption", "FillIn/Field1Answer",
                          "FillIn/Field2Caption", "FillIn/Field2Answer", "MCQImage/Instruction", "MCQImage/Option1Picture",
                          "MCQImage/Option1Caption", "MCQImage/Option2Picture", "MCQImage/Option2Caption",
                          "MultiImage/Instruction", "RefQuestion/Instruction", "RefQuestion/Reference",
                          "TabQuestion/Instruction", "TabQuestion/Picture", "BigImage/Picture1", "BigImage/Picture2",
                          "BigImage/Picture3"})
        f.push_back(Text(t));
    for (int i = 1; i <= 3; ++i) f.push_back(Text("Enlarge/Option" + std::to_string(i) + "Caption"));
    for (int i = 1; i <= kMultiOptions; ++i) {
        f.push_back(Text("MultiImage/Option" + std::to_string(i) + "Picture"));
        f.push_back(Text("MultiImage/Option" + std::to_string(i) + "Caption"));
    }
    for (int i = 1; i <= kArteries; ++i) f.push_back(Text("TabQuestion/Button" + std::to_string(i)));
    f.push_back(Number("Enlarge/Correct"));
    f.push_back(Number("MCQImage/Correct"));
    f.push_back(Number("TabQuestion/Correct"));
    // The builders make this same field again to check the answer before they read it; both places
    // must pass the same upper bound.
    f.push_back(Ascending("MultiImage/Answer", kMultiOptions));
    f.push_back(Ascending("RefQuestion/Answer", kLeads));
    return f;
}

// The card templates: a question with the answer dropped on it at its right; an answer card.
PanelBuilder CardBuilder(GameObject& root) {
    // Shared by the two templates so that both kinds of card get the same atlases and style.
    return PanelBuilder(root, UIAtlas(root.engine()), QuizAtlas(root.engine()), PanelStyle::OnPaper());
}

// Splits the card into two halves. At 520 wide the labels sit at x -130 and 130, each 244 wide, so
// they cover -252 to -8 and 8 to 252 and leave a gap of 16 in the middle. The texts start empty
// because one template serves every question.
void BuildQuestionCard(GameObject& root) {
    PanelBuilder b = CardBuilder(root);
    engine::Sprite* card = b.SpriteOn(root, "panel_option", kQuestionCard, 2);
    card->raycastTarget = true;
    b.AddLabel("Lbl", "", 22, 3, &root, {-kQuestionCard.x / 4, 0}, {kQuestionCard.x / 2 - 16, kQuestionCard.y - 12});
    b.AddLabel("LblStatus", "", 22, 3, &root, {kQuestionCard.x / 4, 0}, {kQuestionCard.x / 2 - 16, kQuestionCard.y - 12});
    root.AddComponent<engine::DropSurface>();
}

// Depth 4 is above the question card's 2 and its labels' 3, so an answer laid on a question is not
// drawn beneath it.
void BuildAnswerCard(GameObject& root) {
    PanelBuilder b = CardBuilder(root);
    engine::Sprite* card = b.SpriteOn(root, "panel_option_selected", kAnswerCard, 4);
    card->raycastTarget = true;
    b.Caption(card, "", 22);
    root.AddComponent<engine::DragDropItem>();
}

// An exercise page: hidden, with ObjectVisibility, a card and its instruction at the top.
GameObject* ExercisePage(PanelBuilder& ui, GameObject* uiRoot, const std::string& name, const std::string& instruction,
                         Vec2 cardSize = {1160, 640}) {
    GameObject* root = ui.Page(name, uiRoot, kExerciseDepth);
    root->AddComponent<ObjectVisibility>();
    ui.Blocker(root, nullptr, 0.4f);
    ui.AddSprite("Card", "panel_exercise", cardSize, 1, root, {0, 20});
    // The card's centre is at y 20, so at 640 high its top edge is at 340 and the instruction's
    // centre at 290, which is 50 below. The 520 high card of the fill-in page gives 280 and 230,
    // the same distance.
    ui.AddLabel("Instruction", instruction, 26, 2, root, {0, cardSize.y / 2 - 30}, {cardSize.x - 60, 70});
    return root;
}

NS5B_QuizDragDropAns* DragAnswer(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "DragAnswer", "");
    auto* quiz = root->AddComponent<NS5B_QuizDragDropAns>();
    // The page is made with an empty instruction, and that label becomes the heading: OnEnable
    // writes the heading of the quiz being shown into it. The lookup depends on the name
    // "Instruction" given in ExercisePage.
    quiz->lblHeading = root->Find("Instruction")->GetComponent<engine::Label>();
    for (auto [name, x, width] : {std::tuple{"Questions", -280.f, kQuestionCard.x}, std::tuple{"Answers", 330.f, kAnswerCard.x}}) {
        GameObject* g = ui.Object(name, root, {x, 180});
        auto* grid = g->AddComponent<engine::Grid>();
        grid->arrangement = engine::Grid::Arrangement::Horizontal;
        // One cell per line stacks the cards in a single column although the arrangement is
        // horizontal.
        grid->maxPerLine = 1;
        grid->cellWidth = width;
        grid->cellHeight = 108;
        (std::string(name) == "Questions" ? quiz->gridQuestion : quiz->gridAnswer) = grid;
    }
    quiz->btnContinue = ui.AddButton("ContinueButton", words.Text("Buttons/Continue"), {240, 80}, 3, root, {0, -250},
                                     Callback::Of(quiz, &NS5B_QuizDragDropAns::OnBtnContinue), "button_exercise");
    // Hidden until Show: enabling the panel is what starts a quiz, and by then quizAttr must be
    // set.
    root->SetActive(false);
    return quiz;
}

// Turns one group of texts into a quiz. Field names count from 1 but matches count from 0, so "2 0
// 3 1" pairs Question1 with Answer3 and Question2 with Answer1.
QuizDragDropAttr DragQuiz(const ExerciseContent& words, int q) {
    QuizDragDropAttr attr;
    attr.heading = words.Text(DragPath(q, "Heading"));
    // The rule from Fields is applied again here, so the numbers are read only from a text that
    // passed. A refused text gives an empty list.
    std::vector<int> matches = words.Checked(Matches(q)) ? words.Ints(DragPath(q, "Matches")) : std::vector<int>{};
    if (matches.size() != kCards) return attr;  // no questions: refused when shown, with a log line
    for (int i = 1; i <= kCards; ++i) {
        // The Matches rule has made sure of four entries, so i - 1 stays within the list.
        attr.questions.push_back({words.Text(DragPath(q, "Question" + std::to_string(i))), matches[static_cast<std::size_t>(i - 1)]});
        attr.answers.push_back(words.Text(DragPath(q, "Answer" + std::to_string(i))));
    }
    return attr;
}

NS5B_CusEnlargeQuestion* Enlarge(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "EnlargeQuestion", words.Text("Enlarge/Instruction"));
    auto* q = root->AddComponent<NS5B_CusEnlargeQuestion>();
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        // The number serves as the object's name and as the end of the picture's name, "skin_1" to
        // "skin_3". The options sit at x -380, 0 and 380, which leaves 80 between pictures 300
        // wide.
        engine::Sprite* option = ui.AddSprite(n, "skin_" + n, {300, 300}, 2, root, {-380.f + 380.f * static_cast<float>(i - 1), 20});
        ui.AddLabel("Caption", words.Text("Enlarge/Option" + n + "Caption"), 22, 3, &option->gameObject(), {0, -175}, {320, 40});
        // The callback carries the option's own object, so one method serves all three options and
        // can tell which was clicked.
        PanelBuilder::Clickable(option, Callback::Of(q, &NS5B_CusEnlargeQuestion::SelectAns, &option->gameObject()));
        q->option.push_back(option);
    }
    q->correctAns = static_cast<int>(words.Number("Enlarge/Correct"));
    auto* submit = ui.AddButton("SubmitButton", words.Text("Buttons/Submit"), {240, 80}, 3, root, {0, -250},
                                Callback::Of(q, &NS5B_CusEnlargeQuestion::CheckAns), "button_exercise");
    // Submit starts hidden and its object is handed to the question; nothing in this builder shows
    // it again.
    submit->gameObject().SetActive(false);
    q->submitButton = &submit->gameObject();
    // The panel is a child of the exercise page, so hiding the page hides it too. It has its own
    // blocker, above the page's options.
    GameObject* enlarge = ui.Page("EnlargePanel", root, kExerciseDepth + 2);
    ui.Blocker(enlarge, nullptr, 0.6f);
    q->enlargeImage = ui.AddSprite("EnlargeImage", "", {600, 600}, 1, enlarge, {0, 20});
    ui.AddButton("CloseButton", words.Text("Buttons/Close"), {200, 70}, 2, enlarge, {470, 300},
                 Callback::Of(q, &NS5B_CusEnlargeQuestion::CloseEnlargePanel), "button_exercise");
    enlarge->SetActive(false);
    q->enlargePanel = enlarge;
    root->SetActive(false);
    return q;
}

NS5B_CusFillInNum* FillIn(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "FillInNum", words.Text("FillIn/Instruction"), {1000, 520});
    auto* q = root->AddComponent<NS5B_CusFillInNum>();
    for (int i = 1; i <= 2; ++i) {
        std::string f = "FillIn/Field" + std::to_string(i);
        // The first row is at y 110 and the second at -20.
        float y = 110.f - 130.f * static_cast<float>(i - 1);
        ui.AddLabel("Caption" + std::to_string(i), words.Text(f + "Caption"), 24, 2, root, {-180, y}, {520, 100},
                    engine::Label::Alignment::Left);
        engine::InputField* field = ui.AddInput("Field" + std::to_string(i), "", {220, 80}, 2, root, {280, y});
        field->validation = engine::InputField::Validation::Decimal;
        // The limit comes from the question class, so the input field and the check share one
        // number.
        field->characterLimit = NS5B_CusFillInNum::kMaxLength;
        // The expected text is the answer label's own name.
        if (engine::Label* label = field->label.Get() ? field->label.Get() : field->gameObject().GetComponentInChildren<engine::Label>(true)) {
            // This name is data: giving the label another name changes the answer that is
            // accepted. A field for which no label is found is not added to ans, so ans can be
            // shorter than the number of fields.
            label->gameObject().SetName(words.Text(f + "Answer"));
            field->label = label;
            q->ans.push_back(label);
        }
    }
    ui.AddButton("SubmitButton", words.Text("Buttons/Submit"), {240, 80}, 3, root, {0, -190},
                 Callback::Of(q, &NS5B_CusFillInNum::CheckAns), "button_exercise");
    root->SetActive(false);
    return q;
}

NS5B_CusMCQImage* McqImage(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "MCQImage", words.Text("MCQImage/Instruction"));
    auto* q = root->AddComponent<NS5B_CusMCQImage>();
    for (int i = 1; i <= 2; ++i) {
        std::string o = "MCQImage/Option" + std::to_string(i);
        // Centres at -260 and 260 leave 120 between the two pictures, each 400 wide.
        engine::Sprite* option = ui.AddSprite("Option" + std::to_string(i), words.Text(o + "Picture"), {400, 400}, 2, root,
                                              {i == 1 ? -260.f : 260.f, 10});
        ui.AddLabel("Caption", words.Text(o + "Caption"), 22, 3, &option->gameObject(), {0, -225}, {420, 40});
        // As on the enlarge page, the clicked object is passed along, so both options share
        // SelectAns.
        PanelBuilder::Clickable(option, Callback::Of(q, &NS5B_CusMCQImage::SelectAns, &option->gameObject()));
        (i == 1 ? q->option1 : q->option2) = option;
    }
    q->correctAns = static_cast<int>(words.Number("MCQImage/Correct"));
    auto* submit = ui.AddButton("SubmitButton", words.Text("Buttons/Submit"), {240, 80}, 3, root, {0, -270},
                                Callback::Of(q, &NS5B_CusMCQImage::OnClick_Con), "button_exercise");
    submit->gameObject().SetActive(false);
    q->subButton = &submit->gameObject();
    root->SetActive(false);
    return q;
}

// A picture that toggles, named by its number, with a tick while it is on.
engine::Toggle* ToggleTile(PanelBuilder& ui, GameObject* parent, int n, const std::string& picture, Vec2 size, Vec2 at,
                           float tickSize = 48) {
    // The object's name is the option number. The answer lists in the texts use the same numbers,
    // counted from 1.
    engine::Sprite* tile = ui.AddSprite(std::to_string(n), picture, size, 2, parent, at);
    tile->raycastTarget = true;
    auto* toggle = tile->gameObject().AddComponent<engine::Toggle>();
    // In the top right corner, clear of a caption in the middle.
    engine::Sprite* tick = ui.AddSprite("Tick", "option_tick", {tickSize, tickSize}, 4, &tile->gameObject(),
                                        {size.x / 2 - tickSize / 2 - 4, size.y / 2 - tickSize / 2 - 4});
    // The tick stays 4 clear of the right and top edges. On a 200 by 160 tile with a tick of 48
    // its centre is at (72, 52); on a 100 by 76 lead tile with a tick of 30 it is at (31, 19).
    toggle->activeSprite = tick;
    return toggle;
}

NS5B_CusMultiImage* MultiImage(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "MultiImage", words.Text("MultiImage/Instruction"));
    auto* q = root->AddComponent<NS5B_CusMultiImage>();
    for (int i = 1; i <= kMultiOptions; ++i) {
        std::string o = "MultiImage/Option" + std::to_string(i);
        // Three columns and two rows: option 5 has column 4 % 3 = 1, so it lies at (0, -90). The
        // row is chosen by i <= 3 alone, so a seventh option would land on top of option 4;
        // raising kMultiOptions needs a new layout.
        Vec2 at{-360.f + 360.f * static_cast<float>((i - 1) % 3), i <= 3 ? 150.f : -90.f};
        engine::Toggle* toggle = ToggleTile(ui, root, i, words.Text(o + "Picture"), {200, 160}, at);
        ui.AddLabel("Caption", words.Text(o + "Caption"), 20, 3, &toggle->gameObject(), {0, -105}, {330, 50});
        toggle->onChange.push_back(Callback::Of(q, &NS5B_CusMultiImage::SelectUnselectAns, &toggle->gameObject()));
        // This question keeps the sprites of its tiles, whereas RefQuestion keeps the toggles
        // themselves.
        q->option.push_back(toggle->gameObject().GetComponent<engine::Sprite>());
    }
    // A text that breaks the rule leaves ans empty, so no part of a bad list is used.
    q->ans = words.Checked(Ascending("MultiImage/Answer", kMultiOptions)) ? words.Ints("MultiImage/Answer") : std::vector<int>{};
    auto* submit = ui.AddButton("SubmitButton", words.Text("Buttons/Submit"), {240, 80}, 3, root, {0, -270},
                                Callback::Of(q, &NS5B_CusMultiImage::CheckAnswer), "button_exercise");
    submit->gameObject().SetActive(false);
    q->submitButton = &submit->gameObject();
    root->SetActive(false);
    return q;
}

NS5B_CusRefQuestion* RefQuestion(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "RefQuestion", words.Text("RefQuestion/Instruction"));
    auto* q = root->AddComponent<NS5B_CusRefQuestion>();
    // One picture is used twice, small on the page and large in the zoom view. The sizes 640 by
    // 253 and 1240 by 490 have nearly the same proportions, about 2.53 to 1, so keep them in step
    // if either changes.
    std::string reference = words.Text("RefQuestion/Reference");
    engine::Sprite* preview = ui.AddSprite("Preview", reference, {640, 253}, 2, root, {-220, 40});
    ui.AddButton("MagnifyButton", words.Text("Buttons/Magnify"), {200, 70}, 3, root, {-220, -185},
                 Callback::Of(q, &NS5B_CusRefQuestion::OnClick_Magnify), "button_exercise");
    (void)preview;
    // The order fixes what the answer numbers mean: the tile named "5" shows the fifth entry, aVL.
    // Moving an entry changes which lead a number in RefQuestion/Answer stands for.
    static constexpr const char* kLeadNames[kLeads] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    for (int i = 1; i <= kLeads; ++i) {
        // Whole-number division gives the row and the remainder gives the column. Tile 5 has
        // column 1 and row 1, so it lies at (310, 80); tile 12 has column 2 and row 3 and lies at
        // (420, -100).
        Vec2 at{200.f + 110.f * static_cast<float>((i - 1) % 3), 170.f - 90.f * static_cast<float>((i - 1) / 3)};
        engine::Toggle* toggle = ToggleTile(ui, root, i, "lead_tile", {100, 76}, at, 30);
        // Dark on the white tile.
        ui.AddLabel("Caption", kLeadNames[i - 1], 24, 3, &toggle->gameObject(), {-12, 0}, {64, 40})->SetColor(kPaperInk);
        toggle->onChange.push_back(Callback::Of(q, &NS5B_CusRefQuestion::SelectUnselectAns, &toggle->gameObject()));
        q->option.push_back(toggle);
    }
    q->ans = words.Checked(Ascending("RefQuestion/Answer", kLeads)) ? words.Ints("RefQuestion/Answer") : std::vector<int>{};
    auto* submit = ui.AddButton("SubmitButton", words.Text("Buttons/Submit"), {240, 80}, 3, root, {310, -250},
                                Callback::Of(q, &NS5B_CusRefQuestion::CheckAnswer), "button_exercise");
    submit->gameObject().SetActive(false);
    q->submitButton = &submit->gameObject();

    // The zoom view: the strip full screen, 1x to 3x, over the heads-up display.
    GameObject* zoom = ui.Page("ZoomPanel", root, kExerciseDepth + 4);
    ui.Blocker(zoom, nullptr, 0.85f);
    GameObject* pivot = ui.Object("ZoomPivot", zoom);
    // The picture hangs from the pivot and not from the panel, so the bar and the close button do
    // not follow a change made to the pivot.
    q->referenceImageSprite = ui.AddSprite("ReferenceImage", reference, {1240, 490}, 1, pivot);
    engine::Sprite* track = ui.AddSprite("ZoomBar", "scrollbar_track", {600, 24}, 3, zoom, {0, -320});
    track->SetType(engine::Sprite::Type::Simple);
    auto* bar = track->gameObject().AddComponent<engine::ScrollBar>();
    // The fill has the full size of the track and is its child, one depth above it.
    engine::Sprite* fill = ui.AddSprite("Fill", "scrollbar_thumb", {600, 24}, 4, &track->gameObject());
    fill->SetType(engine::Sprite::Type::Simple);
    bar->foreground = fill;
    bar->onChange.push_back(Callback::Of(q, &NS5B_CusRefQuestion::OnChange_DragBar));
    q->scrollBar = bar;
    ui.AddButton("CloseButton", words.Text("Buttons/Close"), {200, 70}, 5, zoom, {520, 310},
                 Callback::Of(q, &NS5B_CusRefQuestion::OnClick_Close), "button_exercise");
    // The zoom view starts closed, and as a child of the page it is hidden along with it.
    zoom->SetActive(false);
    q->zoomPanel = zoom;
    root->SetActive(false);
    return q;
}

NS5B_CusTabQuestion* TabQuestion(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ExercisePage(ui, uiRoot, "TabQuestion", words.Text("TabQuestion/Instruction"));
    auto* q = root->AddComponent<NS5B_CusTabQuestion>();
    ui.AddSprite("Heart", words.Text("TabQuestion/Picture"), {480, 480}, 2, root, {-250, -10});
    for (int i = 1; i <= kArteries; ++i) {
        // No click handler is given here because Start adds the right or wrong one. The name has
        // to be the button's number, as a button without one gets no handler.
        auto* b = ui.AddButton(std::to_string(i), words.Text("TabQuestion/Button" + std::to_string(i)), {420, 90}, 3, root,
                               {300, 140.f - 130.f * static_cast<float>(i - 1)}, {}, "button_exercise");
        q->selection.push_back(&b->gameObject());
    }
    // Start reads both selection and correctNum to wire the buttons, so both are filled while the
    // page is being built.
    q->correctNum = static_cast<int>(words.Number("TabQuestion/Correct"));
    root->SetActive(false);
    return q;
}

// Uses a bare page instead of ExercisePage, so there is no card, instruction or ObjectVisibility,
// just a darker blocker behind the picture.
NS5B_Cus_BigImage* BigImage(PanelBuilder& ui, GameObject* uiRoot, const ExerciseContent& words) {
    GameObject* root = ui.Page("BigImage", uiRoot, kExerciseDepth);
    ui.Blocker(root, nullptr, 0.7f);
    auto* big = root->AddComponent<NS5B_Cus_BigImage>();
    engine::Sprite* images[3];
    // The 12-lead page is wider than the strip and the chart.
    const Vec2 sizes[3] = {{1200, 474}, {1120, 630}, {1120, 630}};
    // All three pictures share one position, so they overlap until ShowImage leaves a single one
    // on.
    for (int i = 0; i < 3; ++i)
        images[i] = ui.AddSprite("Image" + std::to_string(i + 1), words.Text("BigImage/Picture" + std::to_string(i + 1)),
                                 sizes[i], 1, root, {0, 30});
    // ShowImage counts from 0 while the fields count from 1: ShowImage(0) shows BigImage/Picture1
    // through image1.
    big->image1 = images[0];
    big->image2 = images[1];
    big->image3 = images[2];
    ui.AddButton("NextButton", words.Text("Buttons/Next"), {220, 80}, 3, root, {0, -320},
                 Callback::Of(big, &NS5B_Cus_BigImage::OnNextClick), "button_exercise");
    root->SetActive(false);
    return big;
}

// One of the patient's five models: the same man, posed (`named`) and placed on his bed.
GameObject* PatientModel(engine::Engine& e, GameObject* space, const char* name, Vec3 at, engine::Color gown,
                         std::initializer_list<std::pair<std::string, Pose>> named) {
    // Everything but the gown is fixed here, so that the models pass for one man when the story
    // swaps one for another.
    PatientFigure::Look look;
    look.sex = PatientFigure::Sex::Male;
    look.skinTone = 2;
    look.hair = {0.35f, 0.33f, 0.3f, 1};
    look.gown = gown;
    GameObject* model = PatientFigure::Build(e, space, name, look);
    model->transform().SetLocalPosition(at);
    // Registers each pose under the name it is paired with. Two models may use the same name, as
    // "Laydown_Static" does on the lying pair, because each has its own Animation.
    PatientPoses::Add(*model->GetComponent<engine::Animation>(), named);
    return model;
}

}  // namespace

// Builds in order of need: the beds before the models placed on them, the pages and waypoints
// before the handler that keeps references to them, and the storyline at the end.
void BuildNS5BScene(engine::Scene& scene) {
    WardScaffold ward = WardScaffold::Build(scene, "NS5B", kSections);
    engine::Engine& e = ward.e;
    ExerciseContent words(e.resources(), "NS5B");
    PanelBuilder ui = ward.ExercisePanels();

    // --- the two beds: the ward bed (space 1, back rest raised) and the monitored bed -------
    GameObject* space1 = ward.bedSpace;
    GameObject* space2 = scene.CreateObject("NS5B_BedSpace2");
    // The second space is moved as a whole, so the bed and the two lying models in it use local
    // positions.
    space2->transform().SetLocalPosition(L::BedSpace(2));
    GameObject* bed1 = WardBeds::Raised(e, space1, "Bed1", 45);
    GameObject* bed2 = WardBeds::Flat(e, space2, "Bed2");
    constexpr engine::Color kGown{0.7f, 0.85f, 0.85f, 1}, kTheatreGown{0.45f, 0.72f, 0.5f, 1};
    GameObject* idle = PatientModel(e, space1, "PatientIdle", kSeatedPlace, kGown, {{"Idle_45", Pose::Seated45Idle}});
    GameObject* rest = PatientModel(e, space1, "PatientRest", kSeatedPlace, kGown, {{"Rest_45", Pose::Seated45Drowsy}});
    GameObject* sit = PatientModel(e, space1, "PatientSit", kSeatedPlace, kGown,
                                   {{"ChestPain_45", Pose::Seated45Pain}, {"Talk_45", Pose::Seated45Talking}});
    GameObject* lay = PatientModel(e, space2, "PatientLay", kLyingPlace, kGown,
                                   {{"Laydown_Static", Pose::LyingIdle}, {"Laydown_PressChest", Pose::LyingPain}});
    // After the procedure, in the cath lab's green gown.
    GameObject* green = PatientModel(e, space2, "PatientGreen", kLyingPlace, kTheatreGown,
                                     {{"Laydown_Static", Pose::LyingIdle}, {"Laydown_Distress", Pose::LyingPain}});
    // Only PatientIdle stays on, so the scene opens with the patient sitting on the first bed. The
    // lying models belong to the second bed space, not to its bed, so each is switched off by
    // itself.
    for (GameObject* m : {rest, sit, lay, green}) m->SetActive(false);
    bed2->SetActive(false);

    // The nurse stands at the bedside from the start.
    ward.nurse->transform().SetPosition(ward.nurseBedside->transform().position());
    ward.nurse->SetActive(true);

    // --- camera waypoints -------------------------------------------------------------------
    Vec3 b1 = ward.bed(), b2 = L::BedSpace(2);
    // The face is taken as 0.75 above the place where the seated model sits, and 0.1 further along
    // z.
    Vec3 faceSitting = b1 + kSeatedPlace + Vec3{0, 0.75f, 0.1f};
    // Lying down, the head is lower and further back: 0.25 above the model's place and 0.85 back
    // along z.
    Vec3 faceLying = b2 + kLyingPlace + Vec3{0, 0.25f, -0.85f};
    auto* nurseWp = ward.AddWaypoint("Nurse", b1 + Vec3{2.6f, 1.6f, 3.2f}, ward.nurseBedside->transform().position() + Vec3{0, 1.5f, 0});
    // The first point is the face plus an offset and the second is the face itself, so the view
    // keeps its distance when the face point is changed. The lying face works the same way.
    auto* faceSitWp = ward.AddWaypoint("PatientFaceSit", faceSitting + Vec3{0.6f, 0.1f, 1.3f}, faceSitting);
    auto* faceLyingWp = ward.AddWaypoint("PatientFaceLaydown", faceLying + Vec3{0.8f, 0.7f, 0.9f}, faceLying);
    auto* bodyWp = ward.AddWaypoint("PatientBody", b1 + Vec3{1.8f, 1.7f, 1.8f}, b1 + Vec3{0, 0.8f, -0.2f});
    auto* ecgWp = ward.AddWaypoint("ECG", b1 + Vec3{1.5f, 1.7f, 0.6f}, b1 + Vec3{0.85f, 1.5f, -0.95f});
    auto* bedWp = ward.AddWaypoint("Bed", b2 + Vec3{1.8f, 1.7f, 2.2f}, b2 + Vec3{0, 0.7f, 0});

    // --- the exercises and the partner's window -----------------------------------------------
    NS5B_QuizDragDropAns* drag = DragAnswer(ui, ward.uiRoot, words);
    NS5B_CusEnlargeQuestion* enlarge = Enlarge(ui, ward.uiRoot, words);
    NS5B_CusFillInNum* fill = FillIn(ui, ward.uiRoot, words);
    NS5B_CusMCQImage* mcq = McqImage(ui, ward.uiRoot, words);
    NS5B_CusMultiImage* multi = MultiImage(ui, ward.uiRoot, words);
    NS5B_CusRefQuestion* ref = RefQuestion(ui, ward.uiRoot, words);
    NS5B_CusTabQuestion* tab = TabQuestion(ui, ward.uiRoot, words);
    NS5B_Cus_BigImage* big = BigImage(ui, ward.uiRoot, words);
    GameObject* partner = e.Instantiate("Prefabs/MultiPlayMsg", ward.uiRoot);
    if (partner) partner->SetName("MultiPlayMsg");

    // --- the storyline --------------------------------------------------------------------
    auto* handler = ward.initializer->AddComponent<NS5B_SceneHandler>();
    // The animations are taken from the same models that are handed over as objects below, so each
    // pair must be changed together. PatientRest is passed only as an object.
    handler->nurseAnimation = ward.nurse->GetComponent<engine::Animation>();
    handler->PatientAnimationLay = lay->GetComponent<engine::Animation>();
    handler->PatientAnimationGreen = green->GetComponent<engine::Animation>();
    handler->patientAnimationSit = sit->GetComponent<engine::Animation>();
    handler->patientAnimationIdle = idle->GetComponent<engine::Animation>();
    handler->nurseWaypoint = nurseWp;
    handler->patientFaceSitWaypoint = faceSitWp;
    handler->patientFaceLaydownWaypoint = faceLyingWp;
    handler->patientBodyWaypoint = bodyWp;
    handler->ecgWaypoint = ecgWp;
    handler->bedWaypoint = bedWp;
    handler->PatientObjLay = lay;
    handler->PatientObjGreen = green;
    handler->patientObjSit = sit;
    handler->patientObjIdle = idle;
    handler->patientObjRest = rest;
    handler->bed1 = bed1;
    handler->bed2 = bed2;
    handler->quizDragDropPanel = drag;
    // One panel serves all the drag quizzes and the handler keeps their contents. The list counts
    // from 0, so entry 0 holds DragQuiz1 and entry 1 holds DragQuiz2.
    for (int q = 1; q <= kDragQuizzes; ++q) handler->quizDragDropAttr.push_back(DragQuiz(words, q));

    // Pairs each object with the name under which the storyline receives it. These names are plain
    // strings, so a change here must be matched wherever they are used.
    ward.StartStoryline({{"dragQuiz", &drag->gameObject()},
                         {"enlargeQuestion", &enlarge->gameObject()},
                         {"fillInNum", &fill->gameObject()},
                         {"mcqImage", &mcq->gameObject()},
                         {"multiImage", &multi->gameObject()},
                         {"refQuestion", &ref->gameObject()},
                         {"tabQuestion", &tab->gameObject()},
                         {"bigImage", &big->gameObject()},
                         {"multiPlay", partner},
                         {"nurse", ward.nurse}});
}

void RegisterNS5BContent(engine::Engine& engine) {
    // These two names must equal the card template names set in the NS5B_QuizDragDropAns
    // constructor, or the quiz asks for cards that were not registered under them.
    engine.templates().Register("Prefabs/NS5B_QuestionCard", BuildQuestionCard);
    engine.templates().Register("Prefabs/NS5B_AnswerCard", BuildAnswerCard);
    // The key matches the name that BuildNS5BScene gives to ExerciseContent, so the fields listed
    // and the texts read belong to the same scenario.
    engine.Service<ExerciseSchemas>().byScenario["NS5B"] = Fields();
    auto& ops = engine.Service<engine::OperationRegistry>();
    // Each component lists its own operations, so a new exercise needs both a builder above and a
    // line here.
    NS5B_SceneHandler::RegisterOperations(ops);
    NS5B_QuizDragDropAns::RegisterOperations(ops);
    NS5B_CusEnlargeQuestion::RegisterOperations(ops);
    NS5B_CusFillInNum::RegisterOperations(ops);
    NS5B_CusMCQImage::RegisterOperations(ops);
    NS5B_CusMultiImage::RegisterOperations(ops);
    NS5B_CusRefQuestion::RegisterOperations(ops);
    NS5B_CusTabQuestion::RegisterOperations(ops);
    NS5B_Cus_BigImage::RegisterOperations(ops);
}

void RegisterNS5BScene(engine::Engine& engine) {
    // Hands over the builder without calling it, so no scene object is made at registration. The
    // scene and its graph are stored under the same key, "NS5B", and must be renamed together.
    engine.scenes().Register("NS5B", BuildNS5BScene);
    engine.Service<SceneGraphs>().byScene["NS5B"] = "graphs/NS5B";
}

}  // namespace ward

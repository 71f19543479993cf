/*
 * Builds the records panels and their rows in code and registers the builders under template
 * names. A panel builder gives the root its panel depth and controller component, then creates the
 * widgets, stores them in the controller's fields and binds the buttons to its methods. The
 * controller must therefore exist before the widgets that refer to it, and a field left unassigned
 * here is one the controller cannot reach. The builders share one style and two atlases through
 * MakeBuilder. Registration only stores the functions; they run when a template is made.
 */
#include "game/records/RecordsContent.h"

#include <string>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/core/Constants.h"
#include "game/records/DebriefControl.h"
#include "game/records/Menu_PanelHighScores.h"
#include "game/records/Menu_Record.h"
#include "game/records/Menu_ScoreLog.h"
#include "game/records/SummaryControl.h"
#include "game/ui/LoadingDial.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/ScreenFrame.h"
#include "game/ui/UIContent.h"

namespace ward {

using engine::Button;
using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Sprite;
using engine::Vec2;
using engine::Widget;

namespace {

// Above the heads-up display (0) and quizzes (10), below case notes (20), the dialog (30) and
// the pop-up (40) that reports a failed submission over it.
constexpr int kSummaryDepth = 25;
// Over the summary it is opened from, under the dialog and the pop-up.
constexpr int kDebriefDepth = 26;
// Menu panels lie under every pop-up.
constexpr int kMenuDepth = 5;
const Color kErrorColor{0.80f, 0.12f, 0.12f, 1};

// Builds the parts of a records template on the 1280 x 720 design: shared sprites from the UI
// atlas, the records panels' own from theirs.
using Builder = PanelBuilder;
// Picks the records atlas for a sprite; calls that leave this argument out use the builder's
// default art.
constexpr auto kRecordsArt = PanelBuilder::Art::Own;

// The common starting point of the templates here. Labels shrink their text to fit the given box
// unless a builder overrides that, as the debrief's item list does, and input fields take at most
// 64 characters.
PanelBuilder MakeBuilder(GameObject& root) {
    PanelStyle style = PanelStyle::OnPaper();
    style.overflow = Label::Overflow::ShrinkContent;
    style.inputFontSize = 26;
    style.inputInset = {24, 12};
    style.inputCharacterLimit = 64;
    return PanelBuilder(root, UIAtlas(root.engine()), RecordsAtlas(root.engine()), style);
}

// Makes an error line that starts hidden. The controller switches the whole object on when its
// field is empty, so the text is fixed here and not set later.
Label* Marker(Builder& b, const std::string& name, const std::string& text, GameObject* parent, Vec2 at, float w = 380) {
    Label* l = b.AddLabel(name, text, 20, 3, parent, at, {w, 28});
    l->SetColor(kErrorColor);
    l->gameObject().SetActive(false);
    return l;
}

// The dial turning while a request runs; it takes no taps, so the page under it stays as
// it was (Submit ignores its own repeats).
GameObject* Loading(Builder& b, GameObject* parent, Vec2 at, Label** caption) {
    GameObject* o = b.Object("Loading", parent, at);
    Sprite* dial = b.AddSprite("Dial", "loading_dial", {64, 64}, 6, o);
    dial->gameObject().AddComponent<LoadingDial>();
    Label* l = b.AddLabel("LoadingLabel", "Sending..", 22, 6, o, {0, -52}, {300, 30});
    // The caption is handed back just for callers that change its text; the others pass null and
    // keep "Sending..".
    if (caption) *caption = l;
    o->SetActive(false);
    return o;
}

// The three pages are siblings in one window and overlap, so one is meant to show at a time. None
// is hidden here: SetupSummary picks the first page and hides the others, and must run before the
// panel is usable.
void BuildSummary(GameObject& root) {
    root.AddComponent<engine::Panel>()->SetDepth(kSummaryDepth);
    auto b = MakeBuilder(root);
    auto* c = root.AddComponent<SummaryControl>();
    // The dimmed screen behind the window takes the taps meant for the scene; it follows the
    // screen (portrait too), and the registry's taller scale only makes it overhang.
    GameObject* frame = b.Object("Frame", &root);
    frame->AddComponent<ScreenFrame>()->SetSize(1280, 720);
    GameObject* w = &b.Window(&root, {1000, 500}, frame)->gameObject();

    b.AddLabel("Title", "Scenario Complete", 34, 2, w, {0, 205}, {900, 48});
    b.AddLabel("ScoreCaption", "Your score", 22, 2, w, {-330, 150}, {200, 32});
    c->newScoreLabel = b.AddLabel("NewScoreLabel", "", 30, 2, w, {-150, 150}, {180, 40});
    b.AddLabel("OldScoreCaption", "Best earlier", 22, 2, w, {130, 150}, {200, 32});
    c->oldScoreLabel = b.AddLabel("OldScoreLabel", "", 30, 2, w, {320, 150}, {200, 40});

    GameObject* p1 = b.Object("Page1", w);
    b.AddLabel("Prompt", "Enter your student ID", 26, 2, p1, {0, 95}, {600, 36});
    // Page 1 and page 2 have separate ID fields. The Next button copies the first into the second,
    // and submission reads the second.
    c->idInputPage1 = b.AddInput("IdInput", "Student ID", {420, 60}, 2, p1, {0, 40});
    c->idErrorPage1 = Marker(b, "IdError", "Please enter your student ID.", p1, {0, -8});
    b.AddButton("NextButton", "Next", {260, 80}, 2, p1, {0, -170}, Callback::Of(c, &SummaryControl::OnClick_NextButton));
    c->page1 = p1;

    GameObject* p2 = b.Object("Page2", w);
    c->idInputPage2 = b.AddInput("IdInput", "Student ID", {380, 60}, 2, p2, {-220, 70});
    c->nameInput = b.AddInput("NameInput", "Name", {380, 60}, 2, p2, {220, 70});
    c->idErrorPage2 = Marker(b, "IdError", "Please enter your student ID.", p2, {-220, 25});
    c->nameError = Marker(b, "NameError", "Please enter your name.", p2, {220, 25});
    // The - and + buttons beside the year and the group.
    auto step = [&](const std::string& name, bool up, float x, void (SummaryControl::*op)()) {
        // Both directions share size and height; the flag picks the sign and the sprite, while the
        // method pointer decides what a tap changes.
        b.AddButton(name, up ? "+" : "-", {64, 64}, 2, p2, {x, -40}, Callback::Of(c, op), up ? "button_plus" : "button_minus",
                    kRecordsArt);
    };
    b.AddLabel("YearCaption", "Year", 24, 2, p2, {-390, -40}, {100, 32});
    // The stepper is laid out around its label: the label at -200 is 100 wide and covers -250 to
    // -150, the 64 wide buttons at -290 and -110 cover -322 to -258 and -142 to -78, which leaves
    // 8 units on either side. The group's stepper keeps the same spacing around 240.
    step("YearMinus", false, -290, &SummaryControl::MinusYear);
    c->yearLabel = b.AddLabel("YearLabel", "", 28, 2, p2, {-200, -40}, {100, 40});
    step("YearPlus", true, -110, &SummaryControl::AddYear);
    b.AddLabel("ClassCaption", "Group", 24, 2, p2, {50, -40}, {100, 32});
    step("ClassMinus", false, 150, &SummaryControl::MinusClass);
    c->classLabel = b.AddLabel("ClassLabel", "", 28, 2, p2, {240, -40}, {100, 40});
    step("ClassPlus", true, 330, &SummaryControl::AddClass);
    b.AddButton("SubmitButton", "Submit", {260, 80}, 2, p2, {0, -170}, Callback::Of(c, &SummaryControl::OnClick_SubmitButton));
    c->page2 = p2;

    GameObject* p3 = b.Object("Page3", w);
    // Left empty because page 3 serves both outcomes; the controller writes success or failure
    // into it before the player reads it.
    c->resultLabel = b.AddLabel("ResultLabel", "", 32, 2, p3, {0, 30}, {800, 48});
    b.AddButton("DebriefButton", "Debrief", {260, 80}, 2, p3, {-150, -170}, Callback::Of(c, &SummaryControl::OnClick_DebriefButton));
    b.AddButton("MenuButton", "Menu", {260, 80}, 2, p3, {150, -170}, Callback::Of(c, &SummaryControl::OnClick_MenuButton));
    c->page3 = p3;

    Label* loading = nullptr;
    // Parented to the window and not to a page, since the controller shows it over page 2 while
    // sending and again over page 3 when the player leaves for the menu. Its caption is kept
    // because that second use changes the text.
    c->loadingGO = Loading(b, w, {0, -90}, &loading);
    c->loadingLabel = loading;
}

// Builds the review panel: a section chart on the left, a timeline holder on the right, a scrolled
// item list below them and the reflection controls at the bottom. The texts that depend on the
// play start empty for DebriefControl to fill.
void BuildDebrief(GameObject& root) {
    root.AddComponent<engine::Panel>()->SetDepth(kDebriefDepth);
    auto b = MakeBuilder(root);
    auto* c = root.AddComponent<DebriefControl>();
    GameObject* frame = b.Object("Frame", &root);
    frame->AddComponent<ScreenFrame>()->SetSize(1280, 720);
    GameObject* w = &b.Window(&root, {1220, 690}, frame)->gameObject();
    c->titleLabel = b.AddLabel("Title", "", 32, 2, w, {0, 305}, {1000, 44});
    c->summaryLabel = b.AddLabel("SummaryLabel", "", 22, 2, w, {0, 268}, {1000, 30});
    b.AddButton("CloseButton", "", {56, 56}, 3, w, {560, 300}, Callback::Of(c, &DebriefControl::OnClick_Close), "button_close");

    // The score by section: a grey track and a bar from its left end, with the points beside.
    GameObject* chart = b.Object("Chart", w, {-290, 0});
    b.AddLabel("ChartTitle", "Score by section", 22, 2, chart, {-160, 228}, {300, 28}, Label::Alignment::Left);
    // Creates the largest number of rows up front. The label, row, bar and value are appended in
    // the same pass, so one index addresses the same section in all four lists; adding to one list
    // without the others would break that.
    for (int i = 0; i < DebriefControl::kMaxSections; ++i) {
        // Rows go down in steps of 30: row 0 lies at 195, row 1 at 165, row 2 at 135.
        float y = 195 - 30.0f * static_cast<float>(i);
        std::string n = std::to_string(i);
        c->sectionLabels.emplace_back(b.AddLabel("Section" + n, "", 17, 2, chart, {-170, y}, {260, 24}, Label::Alignment::Left));
        // Groups the track and the bar under one object. The section label and the value are
        // children of the chart instead, so hiding the row does not hide them.
        GameObject* row = b.Object("Row" + n, chart, {120, y});
        Sprite* track = b.AddSprite("Track", "panel_dim", {DebriefControl::kBarWidth, 18}, 2, row);
        track->SetColor(Color{0.88f, 0.9f, 0.93f, 1});
        c->sectionRows.emplace_back(row);
        // Built as wide as the track and one depth above it, so at this size it covers the track
        // completely.
        Sprite* bar = b.AddSprite("Bar", "panel_dim", {DebriefControl::kBarWidth, 18}, 3, row);
        bar->SetColor(Color{0.2f, 0.45f, 0.75f, 1});
        c->sectionBars.emplace_back(bar);
        c->sectionValues.emplace_back(b.AddLabel("Value" + n, "", 17, 2, chart, {320, y}, {90, 24}));
    }
    // The key actions along the run, drawn on each Show.
    GameObject* actions = b.Object("KeyActions", w, {310, 0});
    b.AddLabel("TimelineTitle", "Key actions", 22, 2, actions, {-160, 228}, {300, 28}, Label::Alignment::Left);
    // An empty holder whose position fixes the timeline's origin within the key actions block.
    c->timeline = b.Object("Timeline", actions, {0, 135});

    // Every item, scrolled in a clipped region.
    GameObject* list = b.Object("List", w, {0, -75});
    // The list needs a panel of its own because clipping is set per panel; set on the root's panel
    // it would cut the whole window. One depth higher keeps it over the window it sits in.
    auto* clip = list->AddComponent<engine::Panel>();
    clip->SetDepth(kDebriefDepth + 1);
    clip->SetClipping(engine::Panel::Clipping::Clip);
    clip->SetClipRegion({0, 0}, {1140, 250});
    c->scrollView = list->AddComponent<engine::ScrollView>();
    Label* items = b.AddLabel("ItemsLabel", "", 17, 2, list, {0, 125}, {1100, 250}, Label::Alignment::Left);
    // Overrides the shared shrinking style: the label grows taller with its text and the scroll
    // view moves it, where shrinking would make a long list unreadable.
    items->SetOverflow(Label::Overflow::ResizeHeight);
    // A top-centre pivot makes the label grow downward. Its position of 125 is half the clip
    // height of 250, so the first line starts at the region's top edge however long the text
    // becomes.
    items->SetPivot({0.5f, 1});
    c->itemsLabel = items;

    c->reflectionQuestion = b.AddLabel("ReflectionQuestion", "", 17, 2, w, {-150, -226}, {860, 40}, Label::Alignment::Left);
    c->reflectionInput = b.AddInput("ReflectionInput", "Your reflection", {760, 54}, 2, w, {-200, -280});
    b.AddButton("SaveReflectionButton", "Save reflection", {200, 56}, 2, w, {300, -280},
                Callback::Of(c, &DebriefControl::OnClick_SaveReflection));
    b.AddButton("SavePdfButton", "Save as PDF", {180, 56}, 2, w, {500, -280}, Callback::Of(c, &DebriefControl::OnClick_SavePdf));
    c->statusLabel = b.AddLabel("StatusLabel", "", 17, 2, w, {0, -322}, {800, 24});
}

// One line of the score log. Columns are given as fractions of the row's width, so they follow the
// row when it is resized.
void BuildRecordRow(GameObject& root) {
    auto b = MakeBuilder(root);
    b.SpriteOn(root, "panel_row", {1000, 70}, 1, kRecordsArt);
    auto* row = root.AddComponent<Menu_Record>();
    // The size and position passed to AddLabel are placeholders for the horizontal layout; the two
    // anchors decide it, with 8 units of padding at both ends. On a 1000 wide row the date cell, 0
    // to 0.22, covers 8 to 212.
    auto cell = [&](const char* name, float from, float to, Label::Alignment align) {
        Label* l = b.AddLabel(name, "", 24, 2, &root, {0, 0}, {100, 40}, align);
        l->SetLeftAnchor(&root, from, 8);
        l->SetRightAnchor(&root, to, -8);
        return l;
    };
    row->dateLabel = cell("DateLabel", 0, 0.22f, Label::Alignment::Left);
    row->gameIdLabel = cell("GameIdLabel", 0.22f, 0.33f, Label::Alignment::Left);
    row->gameTitleLabel = cell("GameTitleLabel", 0.33f, 0.64f, Label::Alignment::Left);
    Button* debrief = b.AddButton("DebriefButton", "Debrief", {130, 50}, 2, &root, {0, 0}, Callback::Of(row, &Menu_Record::OnClick_Debrief));
    // The button sits between the title column, which ends at 0.64, and the score, which starts at
    // 0.8. On a 1000 wide row 0.66 to 0.79 is 130 units, the width it was built with.
    if (auto* w = debrief->gameObject().GetComponent<Widget>()) {
        w->SetLeftAnchor(&root, 0.66f, 0);
        w->SetRightAnchor(&root, 0.79f, 0);
    }
    // Starts hidden; the row component holds the object so that it can be switched on for a
    // particular record.
    debrief->gameObject().SetActive(false);
    row->debriefButton = &debrief->gameObject();
    row->scoreLabel = cell("ScoreLabel", 0.8f, 0.9f, Label::Alignment::Center);
    row->submittedSprite = b.AddSprite("SubmittedSprite", "icon_alert", {44, 44}, 2, &root, {0, 0}, kRecordsArt);
    // Ties the right edge to the row's end, 20 units in, so the icon stays at the end of a wider
    // or narrower row.
    row->submittedSprite->SetRightAnchor(&root, 1, -20);
}

// A menu panel's board: the root's widget (rows anchor to it), a background and a title.
Widget* Board(GameObject& root, Builder& b, const std::string& title) {
    root.AddComponent<engine::Panel>()->SetDepth(kMenuDepth);
    Widget* board = root.AddComponent<Widget>();
    board->SetSize(1100, 700);
    Sprite* back = b.AddSprite("Background", "panel_folder", {1100, 700}, 0, &root);
    // Makes the background a target for taps, so those that miss a control land on the board.
    back->raycastTarget = true;
    b.AddLabel("Title", title, 34, 2, &root, {-300, 300}, {400, 48});
    return board;
}

// Builds the log's fixed parts: headers, an empty scrolling list, the bar and the buttons. The
// rows come from their own template.
void BuildScoreLog(GameObject& root) {
    auto b = MakeBuilder(root);
    Board(root, b, "Score Log");
    auto* c = root.AddComponent<Menu_ScoreLog>();
    const std::pair<const char*, float> headers[] = {{"Date", -390}, {"Scenario", -170}, {"Score", 350}};
    // The object names are made from the header text, for example "HeaderDate".
    for (auto& [text, x] : headers) b.AddLabel(std::string("Header") + text, text, 24, 2, &root, {x, 250}, {160, 32});

    // The rows' width: the list's region.
    Widget* frame = b.Object("RowFrame", &root, {0, -10})->AddComponent<Widget>();
    // Draws nothing; it gives the controller a widget to measure rows against, with the same
    // centre and height as the clipped list.
    frame->SetSize(1000, 480);
    c->referenceObject = frame;

    GameObject* list = b.Object("List", &root, {0, -10});
    auto* clip = list->AddComponent<engine::Panel>();
    clip->SetDepth(kMenuDepth + 1);
    clip->SetClipping(engine::Panel::Clipping::Clip);
    // Wider than the 1000 unit row frame by 20 on either side, so the rows' ends are not cut.
    clip->SetClipRegion({0, 0}, {1040, 480});
    c->scrollView = list->AddComponent<engine::ScrollView>();
    // Stands just outside the clip region: that ends at 520, and the 16 wide track centred on 530
    // covers 522 to 538, still inside the board's edge at 550.
    Sprite* track = b.AddSprite("ScrollBar", "scrollbar_track", {16, 480}, 2, &root, {530, -10});
    auto* bar = track->gameObject().AddComponent<engine::ScrollBar>();
    bar->direction = engine::Slider::Direction::Vertical;
    // A child of the track and built at its full size, which is the look of a list that needs no
    // scrolling.
    bar->foreground = b.AddSprite("Thumb", "scrollbar_thumb", {16, 480}, 3, &track->gameObject());
    c->scrollView->verticalScrollBar = bar;

    b.AddButton("SubmitButton", "Submit", {260, 70}, 2, &root, {380, -300}, Callback::Of(c, &Menu_ScoreLog::OnClick_Submit));
    // For the menu to bind to its panel switcher.
    b.AddButton("BackButton", "Back", {200, 70}, 2, &root, {-420, -300}, Callback());
    // Placed between the Back and Submit buttons, at their height.
    c->loadingGO = Loading(b, &root, {0, -300}, nullptr);
    root.SetActive(false);  // shown by the menu's panel switcher, which refreshes it
}

// One line of the top-ten list. It has no component of its own and its labels are not stored in
// any field, so the object names are what tells the cells apart; treat them as part of the
// template's contract.
void BuildHighScoreRow(GameObject& root) {
    auto b = MakeBuilder(root);
    b.SpriteOn(root, "panel_row", {1000, 44}, 1, kRecordsArt);
    auto cell = [&](const char* name, float from, float to, Label::Alignment align) {
        Label* l = b.AddLabel(name, "", 22, 2, &root, {0, 0}, {100, 36}, align);
        l->SetLeftAnchor(&root, from, 8);
        l->SetRightAnchor(&root, to, -8);
    };
    cell("Label_Rank", 0, 0.1f, Label::Alignment::Center);
    // Starts at 0.12 and not at the rank's end of 0.1, which leaves a gap of 20 units on a 1000
    // wide row besides the padding.
    cell("Label_Name", 0.12f, 0.6f, Label::Alignment::Left);
    cell("Label_Tutorial_Group", 0.6f, 0.8f, Label::Alignment::Center);
    cell("Label_Score", 0.8f, 1, Label::Alignment::Center);
}

void BuildHighScores(GameObject& root) {
    auto b = MakeBuilder(root);
    Widget* board = Board(root, b, "Top Ten");
    (void)board;
    auto* c = root.AddComponent<Menu_PanelHighScores>();
    // Parallel to the names below: entry i of both belongs to tab i. The loop indexes both up to
    // kTabs, so a change in the number of tabs has to be made in both tables, and the order must
    // match.
    void (Menu_PanelHighScores::*shows[])() = {
        &Menu_PanelHighScores::showNS1A, &Menu_PanelHighScores::showNS1B, &Menu_PanelHighScores::showNS2A,
        &Menu_PanelHighScores::showNS2B, &Menu_PanelHighScores::showNS3A, &Menu_PanelHighScores::showNS3B,
        &Menu_PanelHighScores::showNS5A, &Menu_PanelHighScores::showNS5B};
    const char* names[] = {"NS1A", "NS1B", "NS2A", "NS2B", "NS3A", "NS3B", "NS5A", "NS5B"};
    GameObject* bar = b.Object("TabBar", &root, {0, 240});
    for (int i = 0; i < Menu_PanelHighScores::kTabs; ++i) {
        std::string id = names[i];
        // Tabs are 128 wide and 135 apart, centred on the bar: tab 0 lies at -472.5 and tab 7 at
        // -472.5 + 945 = 472.5. The outer edges reach 536.5, inside the board's 550.
        Button* tab = b.AddButton("Tab_" + id, "", {128, 60}, 2, bar, {-472.5f + 135.0f * static_cast<float>(i), 0},
                                  Callback::Of(c, shows[i]), "tab");
        // The button's own text is left empty and the caption is a separate child, so its colour
        // can be set by itself. "NS1A" is split after two characters and shown as "NS 1A".
        Label* caption = b.AddLabel("Label", id.substr(0, 2) + " " + id.substr(2), 22, 3, &tab->gameObject(), {0, 0}, {112, 40});
        // The tabs start out looking unselected; no tab is chosen while building.
        caption->SetColor(c->deselectedColor);
        c->tabs[static_cast<std::size_t>(i)] = &tab->gameObject();
    }
    const std::pair<const char*, float> headers[] = {{"Rank", -470}, {"Name", -200}, {"Group", 160}, {"Score", 390}};
    for (auto& [text, x] : headers) b.AddLabel(std::string("Header") + text, text, 22, 2, &root, {x, 195}, {140, 30});
    // An empty parent for the score rows, handed to the controller.
    c->container = b.Object("List", &root, {0, 0});
    c->loadingGO = Loading(b, &root, {0, -300}, nullptr);
    b.AddButton("BackButton", "Back", {200, 70}, 2, &root, {-420, -300}, Callback());
    root.SetActive(false);  // shown by the menu's panel switcher, which fetches the first tab
}

}  // namespace

// Asked for by MakeBuilder whenever a template is built, rows included.
std::shared_ptr<const engine::Atlas> RecordsAtlas(engine::Engine& engine) { return SharedAtlas(engine, "art/RecordsAtlas"); }

// Makes the panels available by name and exposes some of their methods as named operations. Call
// it before anything asks for one of these templates.
void RegisterRecordsContent(engine::Engine& engine) {
    auto& t = engine.templates();
    // The same constant is used by the showSummary hook to get the controller, so the panel and
    // its caller cannot drift apart.
    t.Register(std::string(Constants::ResourcePath::Summary), BuildSummary);
    t.Register(kScoreLogTemplate, BuildScoreLog);
    t.Register(kDebriefTemplate, BuildDebrief);
    // The row templates go by literal names, unlike the panels with their shared constants.
    // Renaming one means changing the string wherever it is asked for as well.
    t.Register("Prefabs/Menu_Record", BuildRecordRow);
    t.Register(kHighScoresTemplate, BuildHighScores);
    t.Register("Prefabs/HighScoreRow", BuildHighScoreRow);

    // Binds type and method names to member functions so that they can be called by string. The
    // strings are independent of the C++ names: renaming a method does not change its operation,
    // and changing a string breaks whoever uses it.
    auto& ops = engine.Service<engine::OperationRegistry>();
    ops.Type<SummaryControl>("SummaryControl").Op("SetupSummary", &SummaryControl::SetupSummary);
    ops.Type<DebriefControl>("DebriefControl").Op("ShowStored", &DebriefControl::ShowStored);
    ops.Type<Menu_Record>("Menu_Record").Op("OnClick_Debrief", &Menu_Record::OnClick_Debrief);
    ops.Type<Menu_ScoreLog>("Menu_ScoreLog").Op("OnClick_Submit", &Menu_ScoreLog::OnClick_Submit);
    using H = Menu_PanelHighScores;
    // The same eight methods the tab buttons call, so a tab can be opened by name as well as by a
    // tap.
    ops.Type<H>("Menu_PanelHighScores")
        .Op("showNS1A", &H::showNS1A)
        .Op("showNS1B", &H::showNS1B)
        .Op("showNS2A", &H::showNS2A)
        .Op("showNS2B", &H::showNS2B)
        .Op("showNS3A", &H::showNS3A)
        .Op("showNS3B", &H::showNS3B)
        .Op("showNS5A", &H::showNS5A)
        .Op("showNS5B", &H::showNS5B);
}

}  // namespace ward

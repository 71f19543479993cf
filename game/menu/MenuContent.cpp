/*
 * Builds the menu scene in code: background, sign-in, name and scenario pages, lobby and score
 * panels, update window and loading cover. The pages are tied together through public fields:
 * builders store panels in one shared panel control or version check, and buttons call back into
 * those or into the page's own component. Order matters, since the control must exist before the
 * pages that point to it, and the loading cover before the two pages that are given it.
 * Registration makes the scene known by name and lists the operations of the control and the
 * version check.
 */
#include "game/menu/MenuContent.h"

#include <string>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/menu/ClearData.h"
#include "game/menu/MenuHooks.h"
#include "game/menu/Menu_EnterName.h"
#include "game/menu/Menu_Login.h"
#include "game/menu/Menu_PanelControl.h"
#include "game/menu/Menu_SelectGame.h"
#include "game/menu/Menu_UpdateCheck.h"
#include "game/multiplayer/Menu_SelectRoom.h"
#include "game/ui/LoadingDial.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"

namespace ward {

using engine::Button;
using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Sprite;
using engine::Vec2;

namespace {

// Panel depths: the menu's pages 10, the update panel 30, the pop-up (registry) 40, the
// loading indicator 45, so a running request blocks every tap.
constexpr int kPageDepth = 10, kUpdateDepth = 30, kLoadingDepth = 45;

// The menu is laid out on the 1280 x 720 design. Each page's root carries a ScreenFrame; its
// windows sit centred at a fixed size, and the UI root fits width and height, so a portrait
// phone shows the whole page (the frame takes the extra height). Sprites come from the shared
// UI atlas or, for the menu's own pictures, the menu atlas.
using Builder = PanelBuilder;
constexpr auto kMenuArt = PanelBuilder::Art::Own;

PanelBuilder MakeBuilder(GameObject& uiRoot) {
    return PanelBuilder(uiRoot, UIAtlas(uiRoot.engine()), MenuAtlas(uiRoot.engine()), PanelStyle::OnPaper());
}

// A centred window, over a dimmed screen that takes the taps meant for what lies under it.
GameObject* Window(Builder& b, GameObject* page, Vec2 size, bool dim) {
    // With dim false no cover is made. Only the update window asks for one; the ordinary pages
    // replace each other and have nothing beneath them to shield except the background.
    return &b.Window(page, size, dim ? page : nullptr)->gameObject();
}

void BuildBackground(Builder& b, GameObject* root, Menu_PanelControl* control) {
    // Depth 0 keeps the picture, logo and version text beneath the pages at depth 10.
    GameObject* page = b.Page("Background", root, 0);
    Sprite* back = b.AddSprite("Image", "menu_background", {1280, 720}, 0, page, {0, 0}, kMenuArt);
    // Anchored to the page because the frame can be taller than 720 on a portrait phone, where a
    // fixed 1280 x 720 picture would leave bare strips.
    back->SetAnchor(page, 0, 0, 0, 0);
    b.AddSprite("Logo", "menu_logo", {512, 160}, 1, page, {0, 0}, kMenuArt)->SetTopAnchor(page, 1, -10);
    // In the strip below the scenario page's window (1240 x 660), which would cover it higher up.
    Label* version = b.AddLabel("Version", "", 20, 1, page, {0, 0}, {200, 26}, Label::Alignment::Right);
    version->SetRightAnchor(page, 1, -16);
    version->SetBottomAnchor(page, 0, 2);
    // The label is built with empty text; the control reaches it through this field.
    control->versionGO = &version->gameObject();
}

void BuildLogin(Builder& b, GameObject* root, Menu_PanelControl* control, GameObject* loading) {
    GameObject* page = b.Page("Panel_Login", root, kPageDepth);
    // The component is made before the window's controls because the submit callback is bound to
    // it and the input fields are stored in it. The name and scenario pages follow the same order.
    auto* c = page->AddComponent<Menu_Login>();
    GameObject* w = Window(b, page, {800, 440}, false);
    w->transform().SetLocalPosition({0, -25, 0});  // below the logo's subtitle
    b.AddLabel("Title", "Sign in with your institution account", 32, 2, w, {0, 160}, {740, 48});
    c->nameLabel = b.AddInput("EmailInput", "E-mail address", {640, 64}, 2, w, {0, 70});
    c->pssLabel = b.AddInput("PasswordInput", "Password", {640, 64}, 2, w, {0, -20});
    c->pssLabel->inputType = engine::InputField::Type::Password;
    b.AddButton("SubmitButton", "Sign In", {260, 80}, 2, w, {0, -140}, Callback::Of(c, &Menu_Login::OnClick_SubmitButton));
    // The same cover object is given to the scenario page, so the two pages share one indicator.
    c->loadingPanel = loading;
    c->control = control;
    control->loginPanel = page;
}

void BuildEnterName(Builder& b, GameObject* root, Menu_PanelControl* control) {
    GameObject* page = b.Page("Panel_EnterName", root, kPageDepth);
    auto* c = page->AddComponent<Menu_EnterName>();
    GameObject* w = Window(b, page, {800, 360}, false);
    b.AddLabel("Title", "Enter your name", 32, 2, w, {0, 120}, {740, 48});
    c->nameLabel = b.AddInput("NameInput", "Your name", {640, 64}, 2, w, {0, 20});
    b.AddButton("SubmitButton", "Submit", {260, 80}, 2, w, {0, -105}, Callback::Of(c, &Menu_EnterName::OnClick_SubmitButton));
    c->control = control;
    control->enterNamePanel = page;
}

void BuildSelectGame(Builder& b, GameObject* root, Menu_PanelControl* control, GameObject* loading) {
    GameObject* page = b.Page("Panel_SelectGame", root, kPageDepth);
    auto* c = page->AddComponent<Menu_SelectGame>();
    c->loadingPanel = loading;
    c->control = control;
    control->selectGamePanel = page;
    GameObject* w = Window(b, page, {1240, 660}, false);
    b.AddLabel("Title", "Choose a scenario", 34, 2, w, {-200, 295}, {600, 50}, Label::Alignment::Left);
    Button* report = b.AddButton("ReportButton", "", {330, 48}, 2, w, {410, 295}, Callback::Of(c, &Menu_SelectGame::OnClick_Report),
                                 "button_link", kMenuArt);
    // The caption is a label of its own, which lets it have its own size and white text; the
    // button itself is made with an empty one.
    b.AddLabel("Label", "Report a vulnerability", 22, 3, &report->gameObject(), {0, 0}, {320, 40})->SetColor(Color::White());

    // ids, titles and clicks are parallel arrays: entry i of each belongs to the same scenario.
    // The loop below reads kGameCount entries from all three, so none may be shorter, and adding
    // or moving a scenario means changing them together.
    const char* ids[] = {"1A", "2A", "3A", "5A", "1B", "2B", "3B", "5B"};
    const char* titles[] = {"Asthma", "Peptic Ulcer Disease", "Diabetes", "Perioperative & Emergency Care (2 players)",
                            "Systemic Lupus Erythematosus", "Appendicitis", "Fracture",
                            "Cardiogenic & Anaphylactic Shock (2 players)"};
    // Pointers to member functions let one loop give each button its own handler.
    void (Menu_SelectGame::*clicks[])() = {&Menu_SelectGame::OnClick_1A, &Menu_SelectGame::OnClick_2A, &Menu_SelectGame::OnClick_3A,
                                           &Menu_SelectGame::OnClick_5A, &Menu_SelectGame::OnClick_1B, &Menu_SelectGame::OnClick_2B,
                                           &Menu_SelectGame::OnClick_3B, &Menu_SelectGame::OnClick_5B};
    GameObject* games = b.Object("Games", w, {0, 65});
    for (std::size_t i = 0; i < Menu_SelectGame::kGameCount; ++i) {
        // Four columns 300 apart in two rows, relative to the Games object: i = 0 gives (-450,
        // 95), i = 3 gives (450, 95), and i = 5 falls in column 1 of the lower row at (-150, -95).
        // Buttons of 280 x 170 leave gaps of 20 in both directions.
        Vec2 at{-450.0f + 300.0f * static_cast<float>(i % 4), i < 4 ? 95.0f : -95.0f};
        Button* button = b.AddButton(std::string("Game_") + ids[i], "", {280, 170}, 2, games, at, Callback::Of(c, clicks[i]), "panel_option");
        button->stateColors = false;
        // Button and title are stored under the same index, so the page component can treat them
        // as a pair. That index is also the position in the arrays above.
        c->gameButtonSprite[i] = button;
        // One label holds two lines: for i = 0 it reads "NS 1A" with "Asthma" beneath.
        c->gameTitleLabel[i] = b.AddLabel("Title", std::string("NS ") + ids[i] + "\n" + titles[i], 26, 3, &button->gameObject(), {0, 0},
                                          {250, 150});
    }

    // The data-clearing control: the records of the student named here, and the preferences.
    GameObject* clear = b.Object("ClearData", w, {0, -185});
    auto* cd = clear->AddComponent<ClearData>();
    b.AddLabel("Caption", "Clear the data of", 24, 2, clear, {-430, 0}, {260, 40}, Label::Alignment::Right);
    cd->input = b.AddInput("ClearDataInput", "Student name", {440, 64}, 2, clear, {-50, 0});
    b.AddButton("ClearDataButton", "Clear Data", {240, 64}, 2, clear, {330, 0}, Callback::Of(cd, &ClearData::OnClick_this));

    // The two score buttons call the panel control directly, whereas the scenario, report and Next
    // buttons go to this page's component.
    b.AddButton("ScoreLogButton", "Score Log", {250, 80}, 2, w, {-475, -285}, Callback::Of(control, &Menu_PanelControl::ShowScoreLog));
    b.AddButton("HighScoreButton", "High Scores", {250, 80}, 2, w, {-205, -285},
                Callback::Of(control, &Menu_PanelControl::ShowHighScores));
    Button* next = b.AddButton("NextButton", "Next", {250, 80}, 2, w, {475, -285}, Callback::Of(c, &Menu_SelectGame::OnClick_Next));
    c->nextButtonSprite = next->gameObject().GetComponent<Sprite>();
}

// A panel another layer builds, or a stand-in with its title; either way with a Back button
// to the scenario selection (which also leaves the room server).
GameObject* PlacePanel(Builder& b, GameObject* root, Menu_PanelControl* control, const std::string& templ,
                       const std::string& name, const std::string& title) {
    engine::Engine& e = root->engine();
    GameObject* page = nullptr;
    if (!templ.empty() && e.templates().Has(templ)) {
        // The new object is renamed so that the panel goes by the menu's name whichever way it was
        // made.
        page = e.Instantiate(templ, root);
        if (page) page->SetName(name);
    }
    // Reached when no template is named, when none of that name is registered, and when
    // instantiating gave nothing. The caller therefore gets a page in each case and can switch it
    // off without a check.
    if (!page) {
        page = b.Page(name, root, kPageDepth);
        GameObject* w = Window(b, page, {1240, 680}, false);
        b.AddLabel("Title", title, 34, 2, w, {0, 295}, {700, 50});
    }
    Callback back = Callback::Of(control, &Menu_PanelControl::ShowSelectGame);
    // A BackButton that came with the template is kept and gets this action added. If the object
    // is there but carries no Button component, a new button is made just as if it were missing.
    GameObject* existing = page->Find("BackButton");
    if (Button* button = existing ? existing->GetComponent<Button>() : nullptr) button->AddOnClick(back);
    else b.AddButton("BackButton", "Back", {160, 60}, 5, page, {-540, 300}, back);  // top left, clear of the lobby
    return page;
}

void BuildUpdate(Builder& b, GameObject* root, Menu_UpdateCheck* check) {
    GameObject* page = b.Page("Panel_Update", root, kUpdateDepth);
    GameObject* w = Window(b, page, {760, 420}, true);
    b.AddSprite("Icon", "icon_update", {110, 110}, 2, w, {0, 120}, kMenuArt);
    b.AddLabel("MsgLabel", "A new version of the app is available.", 30, 2, w, {0, 10}, {680, 80});
    // All three buttons are made with empty callbacks and handed to the version check as objects,
    // so they do nothing until actions are attached elsewhere. The first two stand side by side,
    // spanning x from -290 to -30 and from 30 to 290. The third spans -130 to 130 and would
    // overlap both, so it has to be shown in their place, not with them.
    check->button_update_now = &b.AddButton("UpdateNowButton", "Update Now", {260, 80}, 2, w, {-160, -130}, {})->gameObject();
    check->button_update_later = &b.AddButton("UpdateLaterButton", "Later", {260, 80}, 2, w, {160, -130}, {})->gameObject();
    check->button_update_now2 = &b.AddButton("UpdateNowButton2", "Update", {260, 80}, 2, w, {0, -130}, {})->gameObject();
    check->panel_update = page;
    // Hidden here because the loop at the end of BuildMenuScene covers only the control's panels.
    page->SetActive(false);
}

GameObject* BuildLoading(Builder& b, GameObject* root) {
    GameObject* page = b.Page("Loading", root, kLoadingDepth);
    b.Blocker(page, page, 0.35f);
    b.AddSprite("Dial", "loading_dial", {96, 96}, 1, page)->gameObject().AddComponent<LoadingDial>();
    // Starts hidden, as its blocker would otherwise hold back taps on the menu from the start.
    page->SetActive(false);
    return page;
}

}  // namespace

std::shared_ptr<const engine::Atlas> MenuAtlas(engine::Engine& engine) { return SharedAtlas(engine, "art/MenuAtlas"); }

// The six panels of the control stay active while they are built and are switched off together at
// the end. That loop uses each pointer without a check, so all six fields must be set by then.
void BuildMenuScene(engine::Scene& scene) {
    engine::Engine* e = &scene.engine();
    GameObject* root = e->CreateObject("UIRoot");
    auto b = MakeBuilder(*root);
    auto* ui = root->AddComponent<engine::UIRoot>();
    ui->fitWidth = true;
    ui->fitHeight = true;

    // The control and the version check sit on an object beside the pages, not inside one, so
    // hiding a page leaves them active.
    GameObject* menu = b.Object("MenuControl", root);
    auto* control = menu->AddComponent<Menu_PanelControl>();
    auto* check = menu->AddComponent<Menu_UpdateCheck>();
    check->menu_panelControl = control;

    BuildBackground(b, root, control);
    GameObject* loading = BuildLoading(b, root);
    BuildLogin(b, root, control, loading);
    BuildEnterName(b, root, control);
    BuildSelectGame(b, root, control, loading);
    auto& hooks = e->Service<MenuHooks>();
    control->multiplayerPanel = PlacePanel(b, root, control, hooks.lobbyTemplate, "Panel_Multiplayer", "Two-Player Lobby");
    control->scoreLogPanel = PlacePanel(b, root, control, hooks.scoreLogTemplate, "Panel_ScoreLog", "Score Log");
    control->highScorePanel = PlacePanel(b, root, control, hooks.highScoresTemplate, "Panel_HighScores", "High Scores");
    BuildUpdate(b, root, check);
    // No page shows until the version check lets the student go on.
    for (auto* p : {&control->loginPanel, &control->enterNamePanel, &control->selectGamePanel, &control->multiplayerPanel,
                    &control->scoreLogPanel, &control->highScorePanel})
        (*p)->SetActive(false);
}

void RegisterMenuContent(engine::Engine& engine) {
    // The builder is only passed on here, not run.
    engine.scenes().Register("Menu", BuildMenuScene);
    engine.Service<MenuHooks>().handSceneToLobby = [](engine::GameObject& panel, Enums::Scene scene) {
        if (auto* lobby = panel.GetComponent<Menu_SelectRoom>()) lobby->selectedScene = scene;
    };
    // The quoted names are what the registry knows these operations by, so a method can be renamed
    // in the code as long as its string stays the same. The page components are not listed here;
    // their handlers are bound to buttons instead.
    auto& ops = engine.Service<engine::OperationRegistry>();
    ops.Type<Menu_PanelControl>("Menu_PanelControl")
        .Op("ShowUnlockPanel", &Menu_PanelControl::ShowUnlockPanel)
        .Op("ShowLogin", &Menu_PanelControl::ShowLogin)
        .Op("ShowSelectGame", &Menu_PanelControl::ShowSelectGame)
        .Op("ShowScoreLog", &Menu_PanelControl::ShowScoreLog)
        .Op("ShowHighScores", &Menu_PanelControl::ShowHighScores)
        .Op("ShowTheAppropriatePanel", &Menu_PanelControl::ShowTheAppropriatePanel);
    ops.Type<Menu_UpdateCheck>("Menu_UpdateCheck")
        .Op("CheckVersion", &Menu_UpdateCheck::CheckVersion)
        .Op("ClickUpdateNow", &Menu_UpdateCheck::ClickUpdateNow)
        .Op("ClickUpdateLater", &Menu_UpdateCheck::ClickUpdateLater);
}

}  // namespace ward

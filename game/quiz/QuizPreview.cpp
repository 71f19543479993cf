/*
 * Sets up a scene with a UI root and one object, which carries an idle state machine and the
 * preview component. On start the component loads the sample quizzes and atlas, stores them as
 * game properties, makes its own object the flow's running machine and only then builds the
 * buttons. A press passes the quiz number to the UI manager. Start gives up quietly when the game
 * manager, the document, the UI root or the quiz list is missing.
 */
#include "game/quiz/QuizPreview.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/DocumentReader.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"
#include "game/ui/UIManager.h"

namespace ward {

namespace {

// The preview has no storyline: its graph takes the flow's events and stays where it is.
const char* kIdleGraph = R"(<scxml version="1" initial="Idle"><state id="Idle"/></scxml>)";

void BuildScene(engine::Scene& scene) {
    // Fits width and height, so the whole design stays on a portrait phone too.
    scene.CreateObject("UIRoot")->AddComponent<engine::UIRoot>()->fitWidth = true;
    engine::GameObject* preview = scene.CreateObject("QuizPreview");
    auto* fsm = preview->AddComponent<engine::StateMachine>();
    engine::GraphLoader loader(&preview->engine().Service<engine::GlobalVariables>());
    // The graph is in place before QuizPreview is added, because that component's Start hands this
    // object to the flow as its running machine.
    fsm->SetGraph(loader.Parse(kIdleGraph, "QuizPreview graph"));
    preview->AddComponent<QuizPreview>();
}

}  // namespace

void QuizPreview::Register(engine::Engine& engine) {
    // The check lets Register be called again for the same engine; the first registration stays.
    if (!engine.scenes().IsRegistered(kScene)) engine.scenes().Register(kScene, BuildScene);
}

void QuizPreview::Start() {
    GameManager* gm = ManagerCenter::gameManager();
    if (!gm) return;
    auto doc = DocumentReader::XmlToDictionary(engine().resources(), "XML/QuizPreview_Quiz");
    if (!doc) return;  // logged by the reader
    auto atlas = engine::Atlas::Load(engine().resources(), "art/QuizPreviewAtlas");
    gm->SetProperty(Enums::Properties::SceneAtlas, atlas);
    // Shared ownership lets the property store and this function use one dictionary. The list and
    // entries pointers below look into it, so it must not be replaced while the buttons are being
    // built.
    auto quizzes = std::make_shared<DocDict>(std::move(*doc));
    gm->SetProperty(Enums::Properties::QuizInfo, quizzes);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SetRunningFSM(&gameObject());

    // One button per quiz, down the left edge of the screen.
    engine::GameObject* root = engine().scenes().FindWithTag(Constants::Tags::UIRoot);
    const DocValue* list = quizzes->Find(Constants::QuizKey::Root);
    if (!root || !list) return;
    std::vector<const DocValue*> entries;
    if (const DocList* l = list->List()) {
        for (const DocValue& v : *l) entries.push_back(&v);
    } else {
        // A value that is not a list is taken as a single quiz, so a document with just one still
        // gets its button.
        entries.push_back(list);
    }
    PanelStyle style;
    style.captionFontSize = 26;
    style.captionInset = {20, 8};
    style.captionAlignment = engine::Label::Alignment::Left;
    PanelBuilder b(*root, UIAtlas(engine()), nullptr, style);
    float y = 300;
    for (const DocValue* v : entries) {
        const DocDict* quiz = v->Dict();
        const DocValue* id = quiz ? quiz->Find(Constants::QuizKey::ID) : nullptr;
        const DocValue* type = quiz ? quiz->Find(Constants::QuizKey::Type) : nullptr;
        auto number = id && id->Text() ? DocumentReader::ParseInt(*id->Text()) : std::nullopt;
        // An entry without a numeric ID gets no button, and y stays put, so the column has no gap.
        // Three good entries land at 300, 220 and 140.
        if (!number) continue;
        // A quiz without a readable type is still listed, as in "Quiz 4: ?".
        std::string caption = "Quiz " + *id->Text() + ": " + (type && type->Text() ? *type->Text() : std::string("?"));
        b.AddButton("Open" + *id->Text(), caption, {360, 64}, 0, root, {-440, y},
                    engine::Callback::Of(this, &QuizPreview::Open, *number));
        y -= 80;
    }
}

void QuizPreview::Open(int quizId) { ManagerCenter::uiManager().ShowQuiz(quizId, true); }

}  // namespace ward

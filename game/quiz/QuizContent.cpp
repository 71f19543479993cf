/*
 * Connects the quiz layer to an engine by registering its templates, panel entries, graph
 * operations and preview scene. A panel entry is a pair of functions for one quiz type: the first
 * fills the panel from a QuizData and two callbacks and returns whether it was shown, the second
 * closes it. Some types also get a function that reveals the right answer. Panels are looked up
 * when these functions run, so the registrations hold no panel pointers and take whichever panel
 * is current at that moment.
 */
#include "game/quiz/QuizContent.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Atlas.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"
#include "game/quiz/DragDropDialog.h"
#include "game/quiz/DragDropImageControl.h"
#include "game/quiz/HotSpotInfo.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/MCQImageControl.h"
#include "game/quiz/MCQLongControl.h"
#include "game/quiz/MCQMultiSelectControl.h"
#include "game/quiz/MCQReferenceControl.h"
#include "game/quiz/NS5A_GenericMultiSelectButton.h"
#include "game/quiz/QuizBtnGridControl.h"
#include "game/quiz/QuizPreview.h"
#include "game/quiz/QuizTemplates.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/QuizPanels.h"
#include "game/ui/UIContent.h"

namespace ward {

namespace RP = Constants::ResourcePath;
using engine::Callback;
using QT = Enums::QuizType;

namespace {

// The lookup can make the panel when there is none yet, and callers test the result for null
// before using it.
template <class T>
T* Panel(std::string_view path) {
    return ManagerCenter::controllerManager().GetController<T>(path);
}

// A setup the panel refused has been logged by the panel; this line says which quiz it was.
bool Shown(bool accepted, const QuizData& q) {
    if (!accepted) engine::Log::Error("quiz {}: the {} setup was refused; nothing shown", q.id, ToString(q.type));
    return accepted;
}

// Names and Images walk imageOptions in the same order, so entry i of one list belongs to entry i
// of the other. The panels receive them as parallel lists, and filtering just one would pair names
// with the wrong pictures.
std::vector<std::string> Names(const QuizData& q) {
    std::vector<std::string> out;
    for (const auto& o : q.imageOptions) out.push_back(o.name);
    return out;
}

std::vector<std::string> Images(const QuizData& q) {
    std::vector<std::string> out;
    for (const auto& o : q.imageOptions) out.push_back(o.image);
    return out;
}

// One entry per single-answer panel: the UI manager closes it through CloseMCQ.
template <class T, class Setup>
QuizPanels::Entry SingleAnswer(std::string_view path, Setup setup) {
    // Both lambdas keep only a view of the path, so its characters must outlive the entry. The
    // callers below pass ResourcePath constants; a temporary string would leave the view dangling.
    return {[path, setup](const QuizData& q, Callback c, Callback w) {
                T* p = Panel<T>(path);
                // The null test comes first: without a panel the entry returns false, the setup
                // does not run and the callbacks are dropped uncalled.
                return p && Shown(setup(*p, q, std::move(c), std::move(w)), q);
            },
            [path] {
                if (T* p = Panel<T>(path)) p->CloseMCQ();
            }};
}

void RegisterPanels(engine::Engine& engine) {
    auto& panels = engine.Service<QuizPanels>();
    // answerIndex counts from 0, while the answers list handed to the multi-select panel further
    // down counts from 1. Passing one where the other is expected would shift the right answer by
    // one option.
    panels.Register(QT::MCQ, SingleAnswer<MCQControl>(RP::MCQ, [](MCQControl& p, const QuizData& q, Callback c, Callback w) {
                        return p.SetupAndShowMCQ(q.question, q.answerIndex, q.options, std::move(c), std::move(w));
                    }));
    panels.Register(QT::MCQLong,
                    SingleAnswer<MCQLongControl>(RP::MCQLong, [](MCQLongControl& p, const QuizData& q, Callback c, Callback w) {
                        return p.SetupAndShowMCQ(q.question, q.answerIndex, q.options, std::move(c), std::move(w));
                    }));
    // The choices of this type come from imageOptions, split into names and pictures; q.options is
    // not read.
    panels.Register(QT::MCQImage,
                    SingleAnswer<MCQImageControl>(RP::MCQImage, [](MCQImageControl& p, const QuizData& q, Callback c, Callback w) {
                        return p.SetupAndShowMCQ(q.question, q.answerIndex, Names(q), Images(q), std::move(c), std::move(w));
                    }));
    // Here the choices are plain text from q.options, and q.image is the single picture they refer
    // to.
    panels.Register(QT::MCQReference, SingleAnswer<MCQReferenceControl>(
                                          RP::MCQReference, [](MCQReferenceControl& p, const QuizData& q, Callback c, Callback w) {
                                              return p.SetupAndShowMCQ(q.question, q.answerIndex, q.image, q.options,
                                                                       std::move(c), std::move(w));
                                          }));
    // One loop serves the four panels because each is asked for as SingleAnswerControl, which has
    // the ShowCorrectAnswer used here. The lambda copies path, since the loop variable is gone by
    // the time the answer is shown.
    for (auto [type, path] : {std::pair{QT::MCQ, RP::MCQ}, std::pair{QT::MCQLong, RP::MCQLong}, std::pair{QT::MCQImage, RP::MCQImage},
                              std::pair{QT::MCQReference, RP::MCQReference}})
        panels.SetShowAnswer(type, [path] {
            // The panel is open (its quiz is the active one), so asking for it makes none.
            if (auto* p = ManagerCenter::controllerManager().GetController<SingleAnswerControl>(path)) p->ShowCorrectAnswer();
        });
    // This panel is asked for by its own type, so it cannot join the loop above.
    panels.SetShowAnswer(QT::MultiSelection, [] {
        if (auto* p = ManagerCenter::controllerManager().GetController<MCQMultiSelectControl>(RP::MSQ)) p->ShowCorrectAnswer();
    });
    // Besides the lists of names and pictures, the panel gets the number of pictures to drop and
    // the flags that mark the right ones. This type has no show-answer function registered here.
    panels.Register(QT::DragAndDropImage,
                    {[](const QuizData& q, Callback c, Callback w) {
                         auto* p = Panel<DragDropImageControl>(RP::DragDropImage);
                         return p && Shown(p->SetupAndShowDragDrop(q.question, q.requiredCount, q.correctFlags, Names(q),
                                                                   Images(q), std::move(c), std::move(w)),
                                           q);
                     },
                     [] {
                         if (auto* p = Panel<DragDropImageControl>(RP::DragDropImage)) p->CloseDragDrop();
                     }});
    // The multi-select panel is made for each question and destroyed when it closes, so closing
    // must not make one.
    panels.Register(QT::MultiSelection,
                    {[](const QuizData& q, Callback c, Callback w) {
                         auto* p = Panel<MCQMultiSelectControl>(RP::MSQ);
                         if (!p) return false;
                         if (Shown(p->SetupAndShowMSQ(q.question, q.answers, q.options, std::move(c), std::move(w)), q))
                             return true;
                         // The lookup above made a panel for this question, so a refused setup has
                         // to close it again; otherwise an unfilled panel would stay behind.
                         p->CloseMultiSelection();
                         return false;
                     },
                     [] {
                         // Closing searches below the UI root for panels that already exist
                         // instead of using Panel, which could make a new one. With no engine or
                         // no root there is nothing to close.
                         engine::Engine* e = ManagerCenter::currentEngine();
                         engine::GameObject* root = e ? e->scenes().FindWithTag(Constants::Tags::UIRoot) : nullptr;
                         if (!root) return;
                         // A panel already marked as destroyed can still turn up in this search;
                         // passing over it keeps its close from running a second time.
                         for (auto* p : root->GetComponentsInChildren<MCQMultiSelectControl>(true))
                             if (!p->gameObject().IsDestroyed()) p->CloseMultiSelection();
                     }});
}

// The member pointers are taken through T, so each panel type must offer all eight operations,
// itself or by inheritance. Since the operation names are the same for each type, a graph drives
// them all alike.
template <class T>
void SingleAnswerOps(engine::OperationRegistry& ops, const char* name) {
    ops.Type<T>(name)
        .Op("ShowMCQ", &T::ShowMCQ)
        .Op("CloseMCQ", &T::CloseMCQ)
        .Op("SelectOption", &T::SelectOption)
        .Op("OnClick_Option1", &T::OnClick_Option1)
        .Op("OnClick_Option2", &T::OnClick_Option2)
        .Op("OnClick_Option3", &T::OnClick_Option3)
        .Op("OnClick_Option4", &T::OnClick_Option4)
        .Op("OnClick_Submit", &T::OnClick_Submit);
}

void RegisterOperations(engine::OperationRegistry& ops) {
    SingleAnswerOps<MCQControl>(ops, "MCQControl");
    SingleAnswerOps<MCQLongControl>(ops, "MCQLongControl");
    SingleAnswerOps<MCQImageControl>(ops, "MCQImageControl");
    SingleAnswerOps<MCQReferenceControl>(ops, "MCQReferenceControl");
    // Adds the operations of the picture viewer to the type registered one line earlier. This
    // relies on a second Type call with the same name extending the first entry.
    ops.Type<MCQReferenceControl>("MCQReferenceControl")
        .Op("OnClick_Magnify", &MCQReferenceControl::OnClick_Magnify)
        .Op("OnChange_DragBar", &MCQReferenceControl::OnChange_DragBar)
        .Op("OnClick_Close", &MCQReferenceControl::OnClick_Close);
    ops.Type<MCQMultiSelectControl>("MCQMultiSelectControl")
        .Op("SelectUnselectAns", &MCQMultiSelectControl::SelectUnselectAns)
        .Op("CheckAnswer", &MCQMultiSelectControl::CheckAnswer)
        .Op("CloseMultiSelection", &MCQMultiSelectControl::CloseMultiSelection);
    ops.Type<NS5A_GenericMultiSelectButton>("NS5A_GenericMultiSelectButton")
        .Op("OnClick", &NS5A_GenericMultiSelectButton::OnClick);
    ops.Type<DragDropImageControl>("DragDropImageControl")
        .Op("ShowDragDrop", &DragDropImageControl::ShowDragDrop)
        .Op("CloseDragDrop", &DragDropImageControl::CloseDragDrop)
        .Op("IsSelected", &DragDropImageControl::IsSelected)
        .Op("SelectObject", &DragDropImageControl::SelectObject);
    // These three classes list their own operations, so a new operation of theirs is added in
    // their own sources and not here.
    DragDropDialog::RegisterOperations(ops);
    HotSpotInfo::RegisterOperations(ops);
    QuizBtnGridControl::RegisterOperations(ops);
}

}  // namespace

std::shared_ptr<const engine::Atlas> QuizAtlas(engine::Engine& engine) { return SharedAtlas(engine, "art/QuizAtlas"); }

void RegisterQuizContent(engine::Engine& engine) {
    RegisterQuizTemplates(engine);
    RegisterPanels(engine);
    RegisterOperations(engine.Service<engine::OperationRegistry>());
    QuizPreview::Register(engine);
}

}  // namespace ward

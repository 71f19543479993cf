#include "game/ui/UIManager.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/DocValue.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/core/SceneDocuments.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/records/SummaryControl.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/CaseNoteInfo.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"
#include "game/ui/PopMsgControl.h"
#include "game/ui/QuizPanels.h"

namespace ward {

using engine::Callback;
using engine::Log;

namespace {

std::shared_ptr<DocDict> Document(Enums::Properties which) {
    GameManager* gm = ManagerCenter::gameManager();
    return gm ? gm->GetProperty<DocDict>(which) : nullptr;
}

}  // namespace

void UIManager::ShowDialog(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& displayText) {
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!dialog || !flow) return;
    dialog->SetupAndPlayDialog(portrait, showBack, useNext, displayText,
                               Callback::Of(flow, &ScenarioFlowManager::NextActionCallback),
                               Callback::Of(flow, &ScenarioFlowManager::BackActionCallback));
}

void UIManager::SetupCaseNote(int noteId) {
    auto doc = Document(Enums::Properties::CaseNoteInfo);
    if (!doc || doc->Empty()) {
        Log::Error("case note {}: no case-note document for this scene; the panel keeps its contents", noteId);
        return;
    }
    auto texts = SceneDocuments::FindCaseNote(*doc, noteId);
    if (!texts) return;  // malformed; logged by the reader
    CaseNoteInfo info;
    if (texts->found)
        info.Set(texts->scenario, texts->present, texts->past, texts->labs, texts->diagnosis, texts->assessment, texts->imr);
    else
        Log::Warn("case note {}: no note has this number; the notes show empty pages", noteId);
    if (CaseNoteControl* panel = ManagerCenter::controllerManager().caseNoteController()) panel->SetupCaseNote(info);
}

void UIManager::ShowQuiz(int id, bool withFullFlow) {
    if (withFullFlow) {
        quizScore = 10;
        ShowQuiz(id, Callback::Of(this, &UIManager::quizFlowCorrectCallback), Callback::Of(this, &UIManager::quizFlowWrongCallback));
        return;
    }
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    ShowQuiz(id, Callback::Of(flow, &ScenarioFlowManager::CorrectAnswerCallback),
             Callback::Of(flow, &ScenarioFlowManager::WrongAnswerCallback));
}

void UIManager::ShowQuiz(int id, Callback correctCallback, Callback wrongCallback) {
    CloseQuiz();
    auto doc = Document(Enums::Properties::QuizInfo);
    if (!doc) {
        Log::Error("quiz {}: no quiz document for this scene; nothing shown", id);
        return;
    }
    auto quiz = SceneDocuments::FindQuiz(*doc, id);
    if (!quiz) return;  // no such id, or malformed; logged by the reader
    activeQuizHint = quiz->hint;
    engine::Engine* e = engine::Engine::Current();
    const QuizPanels::Entry* panel = e ? e->Service<QuizPanels>().Find(quiz->type) : nullptr;
    if (!panel) {
        Log::Error("quiz {}: no panel shows quizzes of type {}; nothing shown", id, ToString(quiz->type));
        return;
    }
    if (!panel->setupAndShow(*quiz, correctCallback, wrongCallback)) return;
    activeQuizType = static_cast<int>(quiz->type);
    activeQuizId_ = id;
    verdictFinal_ = false;
}

void UIManager::CloseQuiz() {
    if (activeQuizType == -1) return;
    engine::Engine* e = engine::Engine::Current();
    if (const QuizPanels::Entry* panel = e ? e->Service<QuizPanels>().Find(static_cast<Enums::QuizType>(activeQuizType)) : nullptr)
        if (panel->close) panel->close();
    activeQuizType = -1;
    activeQuizHint.clear();
    verdictFinal_ = false;
}

void UIManager::quizFlowCorrectCallback() {
    if (verdictFinal_) return;
    verdictFinal_ = true;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) flow->attemptLog().QuizTry(engine::Engine::Current()->clock().time(), activeQuizId_, true);
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer, Callback::Of(this, &UIManager::quizFlowCloseCallback));
}

void UIManager::quizFlowWrongCallback() {
    if (verdictFinal_) return;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) flow->attemptLog().QuizTry(engine::Engine::Current()->clock().time(), activeQuizId_, false);
    quizScore -= 5;
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (quizScore > 0) {
        // No action: dismissing the retry line only hides it; the quiz stays open.
        if (dialog)
            dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false,
                                       "Sorry, it is incorrect. Please try again. " + activeQuizHint, Callback(), Callback());
        return;
    }
    verdictFinal_ = true;
    // The last try: the right option shows beside the verdict until the quiz closes.
    engine::Engine* e = engine::Engine::Current();
    if (e && activeQuizType >= 0) e->Service<QuizPanels>().ShowAnswer(static_cast<Enums::QuizType>(activeQuizType));
    if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, Callback::Of(this, &UIManager::quizFlowCloseCallback));
}

void UIManager::quizFlowCloseCallback() {
    CloseQuiz();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
        flow->AddCurrentScore(quizScore);
        flow->AddTotalScore(10);
        quizScore = 0;
        flow->SendEvent(Enums::FlowEvent::ActionDone);
    } else {
        quizScore = 0;
    }
}

void UIManager::ShowPopMsg(const std::string& msg, Callback callback) {
    if (PopMsgControl* pop = ManagerCenter::controllerManager().popMsgControl()) pop->ShowPopMsgWin(msg, std::move(callback));
}

void UIManager::ShowPopMsg(const std::string& msg, const std::string& textButton, Callback callback) {
    if (PopMsgControl* pop = ManagerCenter::controllerManager().popMsgControl())
        pop->ShowPopMsgWin(msg, textButton, std::move(callback));
}

void UIManager::ShowConfirmation(const std::string& msg, Callback callback) { ShowPopMsg(msg, std::move(callback)); }

void UIManager::ShowSummary() {
    if (auto* summary = ManagerCenter::controllerManager().GetController<SummaryControl>(Constants::ResourcePath::Summary))
        summary->SetupSummary();
}

}  // namespace ward

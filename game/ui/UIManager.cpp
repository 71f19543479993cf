/*
 * Puts dialog lines, case notes, quizzes and messages on their panels, and runs the scored quiz
 * from first try to last. A quiz is read from the scene's document, shown by the panel registered
 * for its type, and its answer comes back through a callback. In the full flow a right answer or
 * the last wrong one leads to a verdict line, then the rationale, then quizFlowCloseCallback,
 * which books the points and sends ActionDone. Without the full flow the answers go straight to
 * the scenario flow. The active type, the quiz id, the tries and the verdict are shared by these
 * steps.
 */
#include "game/ui/UIManager.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/DocValue.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/core/SceneDocuments.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/UIHooks.h"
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

// Null when there is no game manager or it has no such document; callers test for both in one go.
std::shared_ptr<DocDict> Document(Enums::Properties which) {
    GameManager* gm = ManagerCenter::gameManager();
    return gm ? gm->GetProperty<DocDict>(which) : nullptr;
}

}  // namespace

void UIManager::ShowDialog(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& displayText) {
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // The flow is needed as well as the panel, because both buttons' callbacks are bound to it.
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
    // Stays empty when the number is unknown, and the panel is still set up with it, so the pages
    // of an earlier note do not remain.
    CaseNoteInfo info;
    if (texts->found)
        info.Set(texts->scenario, texts->present, texts->past, texts->labs, texts->diagnosis, texts->assessment, texts->imr);
    else
        Log::Warn("case note {}: no note has this number; the notes show empty pages", noteId);
    if (CaseNoteControl* panel = ManagerCenter::controllerManager().caseNoteController()) panel->SetupCaseNote(info);
}

void UIManager::ShowQuiz(int id, bool withFullFlow) {
    if (withFullFlow) {
        // Each full-flow quiz starts with a fresh set of tries; the score begins as what the rule
        // still offers.
        quizTries_ = TryRule();
        quizScore = quizTries_.Left();
        // Set just for the nested call: it tells the other overload that a quiz it cannot show
        // must be booked as missed. Later calls with callbacks of their own must not see it.
        fullFlow_ = true;
        ShowQuiz(id, Callback::Of(this, &UIManager::quizFlowCorrectCallback), Callback::Of(this, &UIManager::quizFlowWrongCallback));
        fullFlow_ = false;
        return;
    }
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    ShowQuiz(id, Callback::Of(flow, &ScenarioFlowManager::CorrectAnswerCallback),
             Callback::Of(flow, &ScenarioFlowManager::WrongAnswerCallback));
}

void UIManager::ShowQuiz(int id, Callback correctCallback, Callback wrongCallback) {
    // The earlier quiz goes first, while its type is still known; after that -1 stands until a
    // panel accepts the new one.
    CloseQuiz();
    auto doc = Document(Enums::Properties::QuizInfo);
    if (!doc) {
        Log::Error("quiz {}: no quiz document for this scene; nothing shown", id);
        if (fullFlow_) QuizMissed(id);
        return;
    }
    auto quiz = SceneDocuments::FindQuiz(*doc, id);
    if (!quiz) {  // no such id, or malformed; the reader logged why
        if (fullFlow_) QuizMissed(id);
        return;
    }
    activeQuizHint = quiz->hint;
    engine::Engine* e = ManagerCenter::currentEngine();
    const QuizPanels::Entry* panel = e ? e->Service<QuizPanels>().Find(quiz->type) : nullptr;
    if (!panel) {
        Log::Error("quiz {}: no panel shows quizzes of type {}; nothing shown", id, ToString(quiz->type));
        if (fullFlow_) QuizMissed(id);
        return;
    }
    if (!panel->setupAndShow(*quiz, correctCallback, wrongCallback)) {
        if (fullFlow_) QuizMissed(id);
        return;
    }
    // Recorded after the panel has accepted the quiz, so CloseQuiz never closes a panel that
    // refused. The reset makes the verdict ready for this quiz's answers.
    activeQuizType = static_cast<int>(quiz->type);
    activeQuizId_ = id;
    verdict_.Reset();
}

// Whatever stopped it (no document, no such id, a quiz the reader or its panel refuses), as a
// third wrong answer would: the points offered, none earned, ActionDone. Without the flow the
// graph waits for a verdict, and a made-up WrongAnswer could loop in a graph that retries until
// right, so there it is only logged.
void UIManager::QuizMissed(int id) {
    engine::Engine* e = ManagerCenter::currentEngine();
    std::string document = e ? "XML/" + e->scenes().ActiveScene().name() + "_Quiz" : "the quiz document";
    Log::Error("quiz {} of {}: could not be shown; it counts as offered and missed, and the scenario goes on", id, document);
    // With the score at 0 the normal close still adds the offer to the total. Its CloseQuiz
    // returns at once, since no active type has been set.
    quizScore = 0;
    quizFlowCloseCallback();
}

void UIManager::CloseQuiz() {
    // -1 means no quiz is open, which makes a repeated close harmless.
    if (activeQuizType == -1) return;
    engine::Engine* e = ManagerCenter::currentEngine();
    if (const QuizPanels::Entry* panel = e ? e->Service<QuizPanels>().Find(static_cast<Enums::QuizType>(activeQuizType)) : nullptr)
        if (panel->close) panel->close();
    activeQuizType = -1;
    activeQuizHint.clear();
    verdict_.Reset();
}

void UIManager::quizFlowCorrectCallback() {
    // After a final verdict, further taps on the panel end here, so one quiz cannot be scored or
    // logged twice while its verdict line is showing.
    if (!verdict_.Open()) return;
    verdict_.Final();
    quizScore = quizTries_.Try(true);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) flow->attemptLog().QuizTry(ManagerCenter::currentEngine()->clock().time(), activeQuizId_, true);
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer, Callback::Of(this, &UIManager::quizFlowRationaleCallback));
}

void UIManager::quizFlowWrongCallback() {
    if (!verdict_.Open()) return;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) flow->attemptLog().QuizTry(ManagerCenter::currentEngine()->clock().time(), activeQuizId_, false);
    quizTries_.Try(false);
    // Read after the try is counted, so it is what a right answer could still earn.
    quizScore = quizTries_.Left();
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (quizTries_.AnotherTry()) {
        // No action: dismissing the retry line only hides it; the quiz stays open.
        if (dialog)
            dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false,
                                       "Sorry, it is incorrect. Please try again. " + activeQuizHint, Callback(), Callback());
        // The verdict is not made final on this path, so the next answer is accepted.
        return;
    }
    verdict_.Final();
    // The last try: the right option shows beside the verdict until the quiz closes.
    engine::Engine* e = ManagerCenter::currentEngine();
    if (e && activeQuizType >= 0) e->Service<QuizPanels>().ShowAnswer(static_cast<Enums::QuizType>(activeQuizType));
    if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, Callback::Of(this, &UIManager::quizFlowRationaleCallback));
}

// After the last verdict: why the answer is right, led by the answer itself when it was missed,
// as a line of its own. A quiz without a rationale closes at once, as before.
void UIManager::quizFlowRationaleCallback() {
    // The quiz is looked up again by its id because no copy was kept when it was shown, only its
    // hint.
    auto doc = Document(Enums::Properties::QuizInfo);
    auto quiz = doc ? SceneDocuments::FindQuiz(*doc, activeQuizId_) : std::nullopt;
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (!quiz || quiz->rationale.empty() || !dialog) return quizFlowCloseCallback();
    std::string text = quiz->rationale;
    if (quizScore <= 0) {
        std::string answer = SceneDocuments::RightAnswerText(*quiz);
        // Avoids a doubled stop: "Aspirin" becomes "The answer: Aspirin. " before the rationale,
        // while an answer that ends in a stop, an exclamation or question mark or a quote gets
        // just a space.
        bool stops = !answer.empty() && std::string_view(".!?\"").find(answer.back()) != std::string_view::npos;
        text = "The answer: " + answer + (stops ? " " : ". ") + text;
    }
    dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, true, text, Callback::Of(this, &UIManager::quizFlowCloseCallback),
                               Callback());
}

void UIManager::quizFlowCloseCallback() {
    CloseQuiz();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
        flow->AddCurrentScore(quizScore);
        if (int offer = quizTries_.TakeOffer()) flow->AddTotalScore(offer);
        // Cleared before ActionDone goes out, because the event can lead to the next quiz, and a
        // later reset would wipe the score that quiz starts with.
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

// Uses the one-button message window, so there is no cancel and a single callback is enough.
void UIManager::ShowConfirmation(const std::string& msg, Callback callback) { ShowPopMsg(msg, std::move(callback)); }

void UIManager::ShowSummary() {
    engine::Engine* e = ManagerCenter::currentEngine();
    // A pointer to the hook, so that one test covers both a missing engine and a hook that was not
    // set.
    auto* show = e ? &e->Service<UIHooks>().showSummary : nullptr;
    if (!show || !*show) {
        engine::Log::Error("UIManager: ShowSummary: no summary panel provided; nothing shown");
        return;
    }
    (*show)();
}

}  // namespace ward

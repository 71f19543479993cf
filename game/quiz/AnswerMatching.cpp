/*
 * Makes question and answer cards from templates in two grids and keeps track of which answer lies
 * on which question. Build passes the cards' drag and drop events to the caller's handlers and
 * does nothing else with them: DragStart, Drop and DragEnd take effect only when they are called.
 * Cards are identified by their index, and questionCards_ and questionSprites grow together so
 * that one index fits both. Remove undoes a build, and Build calls it first.
 */
#include "game/quiz/AnswerMatching.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"

namespace ward {

namespace {

// Gives null both when the child is missing and when it has no label, so callers need one check.
engine::Label* LabelNamed(engine::GameObject& card, const char* name) {
    engine::GameObject* go = card.Find(name);
    return go ? go->GetComponent<engine::Label>() : nullptr;
}

void Raise(engine::GameObject* card, int steps) {
    if (!card) return;
    // Shifts every widget of the card by the same amount, so their order among themselves is kept.
    for (engine::Widget* w : card->GetComponentsInChildren<engine::Widget>(true)) w->SetDepth(w->depth() + steps);
}

int IndexOf(const std::vector<engine::Handle<engine::GameObject>>& cards, const engine::GameObject* card) {
    // A handle whose card is gone yields null, so a null argument would match it; that is why null
    // is turned away first.
    if (!card) return -1;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].Get() == card) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool AnswerMatching::Build(engine::Engine& engine, const QuizDragDropAttr& attr, engine::Object* owner, Handlers handlers) {
    // Runs before the checks, so a Build that fails leaves no cards rather than the previous set.
    Remove();
    if (!gridQuestion || !gridAnswer) {
        engine::Log::Error("answer matching: no question or answer grid; no cards made");
        return false;
    }
    engine::Templates& templates = engine.templates();
    // Both templates are checked before anything is made, so a missing answer template cannot
    // leave question cards behind.
    if (!templates.Has(questionTemplate) || !templates.Has(answerTemplate)) {
        engine::Log::Error("answer matching: no card template \"{}\" or \"{}\"; no cards made", questionTemplate, answerTemplate);
        return false;
    }
    // A copy, because Drop and AllRight read the answers and the right indexes long after Build
    // has returned.
    attr_ = attr;
    for (const PanelQuestion& q : attr_.questions) {
        engine::GameObject* card = templates.Instantiate(questionTemplate, &gridQuestion->gameObject());
        if (!card) continue;
        // Named from the count before this card is added, so names start at "Question0".
        card->SetName("Question" + std::to_string(questionCards_.size()));
        card->transform().SetLocalScale({1, 1, 1});
        if (engine::Label* lbl = LabelNamed(*card, "Lbl")) lbl->SetText(q.question);
        engine::Label* status = LabelNamed(*card, "LblStatus");
        engine::Sprite* sprite = card->GetComponent<engine::Sprite>();
        // Only logged: the card is still kept and its sprite entry is made with the missing part
        // as null.
        if (!status || !sprite) engine::Log::Error("answer matching: question card \"{}\" has no sprite or \"LblStatus\"", questionTemplate);
        questionSprites.emplace_back(sprite, status);
        questionSprites.back().Reset();
        if (auto* surface = card->GetComponent<engine::DropSurface>()) {
            // The handler is copied into the subscription, so it outlives the argument; an empty
            // handler is skipped.
            auto token = surface->dropped.Subscribe([fn = handlers.drop](engine::GameObject* s, engine::GameObject* item) {
                if (fn) fn(s, item);
            }, owner);
            // A handle instead of a pointer, so the cleanup does nothing if the surface is already
            // gone when Remove runs.
            engine::Handle<engine::DropSurface> h(surface);
            unsubscribe_.push_back([h, token] {
                if (auto* s = h.Get()) s->dropped.Unsubscribe(token);
            });
        }
        // Added in the same pass as its questionSprites entry, with no way out in between, which
        // keeps the two lists in step.
        questionCards_.emplace_back(card);
    }
    for (const std::string& text : attr_.answers) {
        engine::GameObject* card = templates.Instantiate(answerTemplate, &gridAnswer->gameObject());
        if (!card) continue;
        card->SetName("Answer" + std::to_string(answerCards_.size()));
        card->transform().SetLocalScale({1, 1, 1});
        if (auto* lbl = card->GetComponentInChildren<engine::Label>(true)) lbl->SetText(text);
        if (auto* item = card->GetComponent<engine::DragDropItem>()) {
            auto start = item->dragStarted.Subscribe([fn = handlers.dragStart](engine::DragDropItem* i) {
                // The event delivers the drag item; the caller's handler gets the card object,
                // which is what DragStart and Drop look up.
                if (fn && i) fn(&i->gameObject());
            }, owner);
            auto end = item->released.Subscribe([fn = handlers.dragEnd](engine::DragDropItem* i, engine::GameObject*) {
                if (fn && i) fn(&i->gameObject());
            }, owner);
            engine::Handle<engine::DragDropItem> h(item);
            // One entry undoes both subscriptions, since they belong to the same item.
            unsubscribe_.push_back([h, start, end] {
                if (auto* i = h.Get()) {
                    i->dragStarted.Unsubscribe(start);
                    i->released.Unsubscribe(end);
                }
            });
        }
        answerCards_.emplace_back(card);
    }
    // Laid out once, after all cards are in place.
    gridQuestion->Reposition();
    gridAnswer->Reposition();
    return true;
}

void AnswerMatching::DragStart(engine::GameObject* card) {
    // Lifts an answer card above the others while it is dragged; other objects are ignored. With a
    // dragDepth of 10, a widget at depth 3 goes to 13.
    if (IndexOf(answerCards_, card) >= 0) Raise(card, rules.dragDepth);
}

void AnswerMatching::DragEnd(engine::GameObject* card) {
    // Takes back exactly what DragStart added, so the calls must come in pairs with dragDepth
    // unchanged in between; an extra call would sink the card.
    if (IndexOf(answerCards_, card) >= 0) Raise(card, -rules.dragDepth);
}

bool AnswerMatching::Drop(engine::GameObject* questionCard, engine::GameObject* answerCard) {
    // Unknown or null cards give -1 and are refused below, before an index is used.
    int q = QuestionIndex(questionCard), a = AnswerIndex(answerCard);
    if (q < 0 || a < 0 || a >= static_cast<int>(attr_.answers.size())) return false;
    // Unless the rule allows sharing, an answer held by another question is refused: with answer 2
    // on question 0, dropping it on question 1 returns false. The question itself is left out of
    // the search, so dropping the same answer on it again succeeds.
    if (!rules.answerOnSeveralCards)
        for (int i = 0; i < questionCount(); ++i)
            if (i != q && questionSprites[static_cast<std::size_t>(i)].isAssigned() &&
                questionSprites[static_cast<std::size_t>(i)].selectedAnsIdx() == a)
                return false;
    PanelQuestionSprite& card = questionSprites[static_cast<std::size_t>(q)];
    // Overwrites any earlier answer of this question, which frees that answer for the other cards.
    card.status(attr_.answers[static_cast<std::size_t>(a)]);
    card.selectedAnsIdx(a);
    return true;
}

bool AnswerMatching::AllAssigned() const {
    // The check for empty is needed because all_of is true for an empty range, and no cards must
    // not count as finished.
    return !questionSprites.empty() &&
           std::all_of(questionSprites.begin(), questionSprites.end(), [](const PanelQuestionSprite& s) { return s.isAssigned(); });
}

bool AnswerMatching::AllRight() const {
    // If a question card could not be made, the counts differ and the result is false; equal
    // counts also keep the indexing below in range.
    if (!AllAssigned() || questionSprites.size() != attr_.questions.size()) return false;
    for (std::size_t i = 0; i < questionSprites.size(); ++i)
        if (questionSprites[i].selectedAnsIdx() != attr_.questions[i].ansIdx) return false;
    return true;
}

void AnswerMatching::ResetCards() {
    // Clears the assignments only; cards and subscriptions stay, so answering can start again
    // without a new Build.
    for (PanelQuestionSprite& s : questionSprites) s.Reset();
}

void AnswerMatching::Remove() {
    // Handlers are detached before the cards are deactivated and destroyed, so nothing that
    // happens to the cards then reaches the caller.
    for (auto& u : unsubscribe_) u();
    unsubscribe_.clear();
    for (auto* cards : {&questionCards_, &answerCards_}) {
        for (auto& h : *cards)
            if (engine::GameObject* go = h.Get()) {
                // Out of the grid at once, so a relayout this frame does not count it.
                go->SetActive(false);
                go->engine().Destroy(go);
            }
        cards->clear();
    }
    // Emptied together with the cards, so AllAssigned is false until the next Build. attr_ keeps
    // its old content until then.
    questionSprites.clear();
}

// Returns -1 for null or for a card that is not one of the question cards.
int AnswerMatching::QuestionIndex(const engine::GameObject* card) const { return IndexOf(questionCards_, card); }
int AnswerMatching::AnswerIndex(const engine::GameObject* card) const { return IndexOf(answerCards_, card); }

}  // namespace ward

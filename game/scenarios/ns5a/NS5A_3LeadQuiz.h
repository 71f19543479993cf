#pragma once
// The 3-lead ECG question: the student marks the spots on the chest where the electrodes go.
// The answer is judged when as many spots are marked as the answer has; a wrong one plays the
// try-again line and clears the marks, a second wrong one ends it. Each judgement is a try
// of the exercise the graph named (ShowQuiz), scored by the try rule (10, 5, then 0), and the
// verdict gate keeps marks from judging again while a verdict line shows. Ends with ActionDone.
//
// NS5A_3LeadQuiz takes one spot per answer; NS5A_3LeadQuiz_MultipleAns takes answer slots,
// each right when any of its alternative spots is marked.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Sprite.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_SpotQuiz : public engine::Component {
public:
    static constexpr int kMaxSpots = 8;

    std::vector<engine::Handle<engine::Sprite>> spots;

    // Shows the quiz; its tries are scored under `exercise`. A quiz whose answer names a spot it
    // does not have is refused: logged, offered and missed, and ActionDone.
    void ShowQuiz(std::string exercise);
    void Select1() { Select(1); }
    void Select2() { Select(2); }
    void Select3() { Select(3); }
    void Select4() { Select(4); }
    void Select5() { Select(5); }
    void Select6() { Select(6); }
    void Select7() { Select(7); }
    void Select8() { Select(8); }
    void Select(int spot);
    void ResetQuestion();
    void OnCorrect();
    void QuizDone();

    int marked() const { return select_total; }
    int chancesLeft() const { return chance; }
    bool isMarked(int spot) const;

protected:
    void OnEnable() override;
    // How many marks the answer takes, and whether the marks are right.
    virtual int AnswerCount() const = 0;
    virtual bool IsRight() const = 0;
    // Why the answer cannot be judged against these spots, or empty.
    virtual std::string AnswerProblem() const = 0;
    bool Marked(int index) const {
        return index >= 0 && index < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(index)];
    }
    static void RegisterCommon(engine::OperationRegistry& registry);

private:
    void Paint(int index);
    void TryAgain();
    void Score(bool right);

    std::vector<bool> selected;
    int select_total = 0;
    int chance = 2;
    int points = 10;
    std::string exercise_;
    VerdictGate gate_;
};

class NS5A_3LeadQuiz : public NS5A_SpotQuiz {
public:
    std::vector<int> answers;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    int AnswerCount() const override { return static_cast<int>(answers.size()); }
    bool IsRight() const override;
    std::string AnswerProblem() const override;
};

class NS5A_3LeadQuiz_MultipleAns : public NS5A_SpotQuiz {
public:
    std::vector<std::vector<int>> answers;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    int AnswerCount() const override { return static_cast<int>(answers.size()); }
    bool IsRight() const override;
    std::string AnswerProblem() const override;
};

}  // namespace ward

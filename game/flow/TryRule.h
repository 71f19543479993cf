#pragma once
// The scoring of a question or exercise that allows retries: it offers 10 points, a right
// answer earns 10 at the first try, 5 at the second and 0 after, and a wrong try leaves
// another while points remain. The offer is taken once however many tries there are, so the
// total a scenario offers is the same on every path. Quizzes, the grid question and the
// graph's exercises (ScenarioFlowManager::ScoreExercise) all score with it.
namespace ward {

class TryRule {
public:
    static constexpr int kOffered = 10;
    static constexpr int kCostOfWrongTry = 5;

    // Counts one try and returns what it earns: the points left for a right one, 0 for a wrong
    // one. Once a try was right the rule is spent: later tries count but earn nothing.
    int Try(bool right);
    // What a right try would earn now (0 once one was right).
    int Left() const;
    bool AnotherTry() const { return Left() > 0; }
    int tries() const { return tries_; }
    bool answered() const { return answered_; }
    // The points to add to the total offered: all of them the first time, 0 after.
    int TakeOffer();

private:
    int tries_ = 0;
    int wrong_ = 0;
    bool answered_ = false;
    bool offerTaken_ = false;
};

}  // namespace ward

#pragma once
// What the shock scenario's six small exercises share: their nurse replies, each try scored
// by name through the flow manager's try rule, and the verdict gate shut while a try-again
// line shows and for good after the final verdict. The final reply is a flow line, so its
// tick sends NextAction: the graph, which gets ActionDone while the reply still shows, waits
// for that before it goes on.
#include <optional>
#include <string>
#include <vector>

#include "game/flow/VerdictGate.h"

namespace engine {
class Component;
class GameObject;
class Sprite;
}  // namespace engine

namespace ward {

struct NS5B_Verdicts {
    static constexpr const char* kExcellent = "Excellent answer!";
    static constexpr const char* kTryAgain = "Sorry, this is incorrect. Let's try again.";
    static constexpr const char* kIncorrect = "Sorry, this is incorrect.";
    static constexpr const char* kItIsIncorrect = "Sorry, it is incorrect.";

    // A wrong try with another to come: scored, and the try-again line holds `gate` until it
    // is closed.
    static void TryAgain(engine::Component& exercise, VerdictGate& gate, const std::string& name);
    // The last try: scored (the points and the 10 offered added first), `gate` shut, the reply
    // shown and ActionDone sent, in that order or with ActionDone first.
    enum class Order { ReplyThenDone, DoneThenReply };
    static void End(VerdictGate& gate, const std::string& name, bool right, const std::string& reply,
                    Order order = Order::ReplyThenDone);

    // The option number an object's name gives ("3"); nothing, and a log line naming `who`,
    // when the name is not a whole number (the tap is then ignored).
    static std::optional<int> NumberOf(const engine::Component& who, const engine::GameObject* go);
    // A chosen option is green, the others white.
    static void Mark(engine::Sprite* sprite, bool chosen);
    // The chosen numbers, sorted, equal `ans` element by element.
    static bool SameChoice(std::vector<int> chosen, const std::vector<int>& ans);
};

}  // namespace ward

/*
 * Derives the points still to be earned from the wrong tries made before the first right one.
 */
#include "game/flow/TryRule.h"

#include <algorithm>

namespace ward {

int TryRule::Try(bool right) {
    // Read before answered_ is set, which would make Left() return 0.
    int earned = right ? Left() : 0;
    ++tries_;
    if (right) answered_ = true;
    else if (!answered_) ++wrong_;
    return earned;
}

int TryRule::Left() const { return answered_ ? 0 : std::max(0, kOffered - kCostOfWrongTry * wrong_); }

int TryRule::TakeOffer() {
    if (offerTaken_) return 0;
    offerTaken_ = true;
    return kOffered;
}

}  // namespace ward

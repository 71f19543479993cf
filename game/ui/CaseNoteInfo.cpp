/*
 * Stores the texts of one case note and picks the one that belongs to a tab number.
 */
#include "game/ui/CaseNoteInfo.h"

namespace ward {

void CaseNoteInfo::Set(std::string s, std::string pr, std::string pa, std::string l, std::string d, std::string a,
                       std::string i) {
    scenario = std::move(s);
    present = std::move(pr);
    past = std::move(pa);
    labs = std::move(l);
    diagnosis = std::move(d);
    assessment = std::move(a);
    imr = std::move(i);
}

const std::string& CaseNoteInfo::GetInfoByTabNumber(int number) const {
    // Static because a reference is returned: it has to outlive the call, as the member texts do.
    static const std::string empty;
    switch (number) {
        case 1: return labs;
        case 2: return diagnosis;
        case 3: return assessment;
        case 4: return imr;
        default: return empty;
    }
}

}  // namespace ward

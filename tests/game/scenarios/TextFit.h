#pragma once
// Texts that must show whole where they are shown: a label's text inside its box, and a
// dialog line over its pages.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/widgets/Label.h"
#include "game/core/Enums.h"
#include "game/ui/DialogControl.h"

namespace wardtest {

// Line breaks and spaces change with the wrapping; the words must not.
inline std::string NoSpace(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Plays each line on `dialog`: every page fits `label` (the dialog's text) and the pages add
// up to the whole line.
inline void ExpectLinesShowWhole(engine::Engine& engine, ward::DialogControl& dialog, engine::Label& label,
                                 const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        dialog.SetupAndPlayDialog(ward::Enums::DialogPortrait::Nurse, false, true, line, {}, {});
        engine.Tick(0);
        std::string shown;
        for (const std::string& page : dialog.pages()) {
            label.SetText(page);
            EXPECT_EQ(NoSpace(label.processedText()), NoSpace(page)) << "a page loses its end: " << page;
            shown += page;
        }
        EXPECT_EQ(NoSpace(shown), NoSpace(line)) << line.size() << " characters: " << line;
    }
}

}  // namespace wardtest

/*
 * Makes the NS5A scenario known to the engine in two steps. RegisterNS5AContent builds the list of
 * content fields the exercises take, with a path and a kind for each, and registers the operations
 * of the scenario's components. RegisterNS5AScene ties the scene name to its builder function and
 * to its graph. The key "NS5A" is used for the schema, the scene and the graph alike, so a rename
 * has to change all three.
 */
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LevelManager.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/ns5a/NS5A_3LeadQuiz.h"
#include "game/scenarios/ns5a/NS5A_CheckPriorityControl.h"
#include "game/scenarios/ns5a/NS5A_Continue.h"
#include "game/scenarios/ns5a/NS5A_CustomDiagnoseTab.h"
#include "game/scenarios/ns5a/NS5A_PIC_Manager.h"
#include "game/scenarios/ns5a/NS5A_PartnerCheck.h"
#include "game/scenarios/ns5a/NS5A_RhythmControl.h"
#include "game/scenarios/ns5a/NS5A_Scene.h"
#include "game/scenarios/ns5a/NS5A_SceneHandler.h"
#include "game/scenarios/ns5a/NS5A_SummaryControl.h"
#include "game/scenarios/ns5a/NS5A_TextureQuestionControl.h"
#include "game/scenarios/ns5a/NS5A_VitalSignControl.h"

namespace ward {

void RegisterNS5AContent(engine::Engine& engine) {
    using K = ContentField::Kind;
    // These helpers fix the kind of a field, so the lists below need to name just its path.
    auto text = [](std::string path) { return ContentField{std::move(path), K::Text, {}}; };
    auto number = [](std::string path) { return ContentField{std::move(path), K::Number, {}}; };
    auto ints = [](std::string path) { return ContentField{std::move(path), K::IntList, {}}; };
    auto position = [](std::string path) { return ContentField{std::move(path), K::Position, {}}; };
    // Fields with a fixed path come first; the numbered and repeated ones are appended below.
    std::vector<ContentField> fields{text("ContinueButton"),     text("Priority/Instruction"), ints("Priority/Right"),
                                     text("Vitals/Instruction"), text("Vitals/Submit"),        ints("Vitals/Right"),
                                     number("Vitals/NumSign"),   text("Leads/Instruction"),    ints("Leads/Answers"),
                                     text("LeadsAlt/Instruction"), ints("LeadsAlt/RA"),        ints("LeadsAlt/LA"),
                                     ints("LeadsAlt/LL"),        number("Problems/Count"),     number("Problems/MaxTouch"),
                                     text("Problems/EndButton"), text("Sbar/Instruction"),     ints("Sbar/Answers"),
                                     text("Rhythm/CloseButton"), text("Mask/Instruction"),     number("Mask/Squeezes"),
                                     text("Summary/Title"),      text("Summary/Before"),       text("Summary/After"),
                                     text("Summary/Submit")};
    // Numbered paths count from 1, giving "Priority/Line1" to "Priority/Line5", while the vectors
    // that exercises index at run time count from 0.
    for (int i = 1; i <= 5; ++i) fields.push_back(text("Priority/Line" + std::to_string(i)));
    for (int i = 1; i <= 6; ++i) fields.push_back(text("Vitals/Line" + std::to_string(i)));
    // Eight names, matching NS5A_SpotQuiz::kMaxSpots. The positions are declared under "Leads/"
    // alone; the "LeadsAlt" fields above carry no positions of their own.
    for (const char* spot : {"RightInfraclavicular", "LeftInfraclavicular", "LeftLowerChest", "RightLowerChest", "Sternum",
                             "LeftShoulder", "RightShoulder", "LeftIliacFossa"})
        fields.push_back(position(std::string("Leads/") + spot));
    // Three problems and the rest of the picture.
    for (int i = 1; i <= 3; ++i) {
        // Each of the three spots needs a place, a size and a line, for example
        // "Problems/Spot1/At", "Problems/Spot1/Size" and "Problems/Spot1/Line".
        std::string key = "Problems/Spot" + std::to_string(i);
        fields.push_back(position(key + "/At"));
        fields.push_back(position(key + "/Size"));
        fields.push_back(text(key + "/Line"));
    }
    // The fourth entry stands for the rest of the picture, so it has a line but no place or size.
    fields.push_back(text("Problems/Spot4/Line"));
    for (int i = 1; i <= 4; ++i) {
        // Each of the four items has a card text and a separate line, such as "Sbar/Item1/Card"
        // and "Sbar/Item1/Line".
        std::string key = "Sbar/Item" + std::to_string(i);
        fields.push_back(text(key + "/Card"));
        fields.push_back(text(key + "/Line"));
    }
    // The assignment replaces any schema already stored under this key. The list is moved out, so
    // nothing may be added to it after this point.
    engine.Service<ExerciseSchemas>().byScenario["NS5A"] = std::move(fields);

    auto& ops = engine.Service<engine::OperationRegistry>();
    NS5A_SceneHandler::RegisterOperations(ops);
    NS5A_3LeadQuiz::RegisterOperations(ops);
    NS5A_3LeadQuiz_MultipleAns::RegisterOperations(ops);
    NS5A_CheckPriorityControl::RegisterOperations(ops);
    NS5A_VitalSignControl::RegisterOperations(ops);
    NS5A_TextureQuestionControl::RegisterOperations(ops);
    // This call also registers NS5A_PICSLC, which is why that type has no line of its own here.
    NS5A_PIC_Manager::RegisterOperations(ops);
    NS5A_RhythmControl::RegisterOperations(ops);
    NS5A_CustomDiagnoseTab::RegisterOperations(ops);
    NS5A_Continue::RegisterOperations(ops);
    NS5A_SummaryControl::RegisterOperations(ops);
    NS5A_PartnerCheck::RegisterOperations(ops);
}

void RegisterNS5AScene(engine::Engine& engine) {
    // The builder is passed as a function and is not called here.
    engine.scenes().Register("NS5A", BuildNS5AScene);
    engine.Service<SceneGraphs>().byScene["NS5A"] = "graphs/NS5A";
}

}  // namespace ward

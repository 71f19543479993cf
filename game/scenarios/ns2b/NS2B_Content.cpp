/*
 * Makes the NS2B scenario known to the engine in one call: the builder of its scene, the path of
 * its graph, the fields its exercise document may carry and the operations its graph can call by
 * name. The first three are keyed by the same scenario name, "NS2B", so they have to change
 * together.
 */
#include "game/scenarios/ns2b/NS2B_Content.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "game/core/LevelManager.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/scenarios/ns2b/NS2B_PanelImgAnim.h"
#include "game/scenarios/ns2b/NS2B_QuizDragImg.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"
#include "game/scenarios/ns2b/NS2B_PanelSound.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundCircular.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundDiagonal.h"
#include "game/scenarios/ns2b/NS2B_QuizHotSpotNurse.h"
#include "game/scenarios/ns2b/NS2B_QuizImgRef.h"
#include "game/scenarios/ns2b/NS2B_QuizRemovePatientItm.h"
#include "game/scenarios/ns2b/NS2B_QuizSelection.h"
#include "game/scenarios/ns2b/NS2B_Scene.h"
#include "game/scenarios/ns2b/NS2B_SceneHandler.h"

namespace ward {

void RegisterNS2BContent(engine::Engine& engine) {
    engine.scenes().Register("NS2B", BuildNS2BScene);
    engine.Service<SceneGraphs>().byScene["NS2B"] = "graphs/NS2B";
    using K = ContentField::Kind;
    // An entry without a kind takes the default of ContentField; the two drag picture points are
    // read as positions.
    std::vector<ContentField> fields{
        {"DragImg/Instruction"}, {"DragImg/Target", K::Position}, {"DragImg/Start", K::Position},
        {"Nurse/Instruction"},   {"Items/Instruction"},           {"CheckList/Instruction"},
        {"CheckList/CheckButton"}, {"Sound/Instruction"},        {"Sound/Normal"},
        {"Sound/Hypoactive"},    {"Sound/Hyperactive"},           {"Sound/Absent"},
        {"Sound/ContinueButton"}, {"Pictures/ContinueButton"},    {"Diagonal/Instruction"},
        {"Circular/Instruction"}};
    // Adds CheckList/Choice1 to CheckList/Choice6. The range check on CheckList/Ticked below uses
    // the same 6, so a change in the number of choices touches both.
    for (int i = 1; i <= 6; ++i) fields.push_back({"CheckList/Choice" + std::to_string(i)});
    fields.push_back({"CheckList/Ticked", K::IntList, [](const std::string& text) -> std::optional<std::string> {
                          // The checker returns an error text, or nullopt to accept. "1 3 6"
                          // passes, "2 7" is refused at the 7, and an empty text passes because
                          // there is no number to test.
                          std::istringstream in(text);
                          for (int n; in >> n;)
                              if (n < 1 || n > 6) return "choices are numbered 1 to 6";
                          return std::nullopt;
                      }});
    // The list is moved away here, so fields must be added above this line. Assigning replaces a
    // list stored earlier under this name.
    engine.Service<ExerciseSchemas>().byScenario["NS2B"] = std::move(fields);
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS2B_SceneHandler::RegisterOperations(ops);
    NS2B_PanelImgAnim::RegisterOperations(ops);
    NS2B_PanelImgDesc::RegisterOperations(ops);
    NS2B_PanelSound::RegisterOperations(ops);
    NS2B_QuizCleanWoundCircular::RegisterOperations(ops);
    NS2B_QuizCleanWoundDiagonal::RegisterOperations(ops);
    NS2B_QuizSelection::RegisterOperations(ops);
    NS2B_QuizDragImg::RegisterOperations(ops);
    NS2B_QuizImgRef::RegisterOperations(ops);
    NS2B_QuizHotSpotNurse::RegisterOperations(ops);
    NS2B_QuizRemovePatientItm::RegisterOperations(ops);
}

}  // namespace ward

/*
 * Gathers the texts that different parts of the game must spell identically, such as page names,
 * preference keys, template paths and data or network keys, along with the score ceiling of each
 * scenario. The texts are inline constexpr views of string literals, so including the header in
 * many sources shares one definition and the characters live for the whole run. Nested namespaces
 * keep equal names apart: Root and ID exist for both quizzes and case notes with different values,
 * so importing both namespaces would make them ambiguous.
 */
#pragma once
// Fixed texts and numbers shared across the system.
#include <string_view>

#include "game/core/Enums.h"

namespace ward::Constants {

namespace Info {
inline constexpr std::string_view Version = "1.6.0";
}

// Page file names under the courseware base URL (the base URL and the room host are settings).
namespace URL {
// File names only, without a leading slash, so the join with the base URL has to supply the
// separator.
inline constexpr std::string_view SendRecord = "save_record.aspx";
inline constexpr std::string_view GetTop10Record = "get_top10.aspx";
inline constexpr std::string_view LoginUrl = "azure_auth.aspx";
inline constexpr std::string_view VersionUrl = "get_version.aspx";
}  // namespace URL

namespace Tags {
inline constexpr std::string_view UIController = "UIController";
inline constexpr std::string_view UIRoot = "UIRoot";
inline constexpr std::string_view Initializer = "SceneInitializer";
}  // namespace Tags

namespace PreferenceKey {
// The text, not the constant's name, identifies a stored value: LoginName is kept under
// "playerName". Changing a text leaves values saved under the old one unreachable.
inline constexpr std::string_view LoginName = "playerName";
inline constexpr std::string_view StudentFullName = "studentName";
inline constexpr std::string_view StudentID = "studentID";
inline constexpr std::string_view StudentYear = "studentYear";
inline constexpr std::string_view StudentGroup = "studentGroup";
inline constexpr std::string_view Unlocked = "unlocked";
// The three postfixes begin with an underscore and are endings, not whole keys: the prefix "abc"
// gives "abc_CurrentScore". Build the key in a std::string with append, which accepts a
// string_view.
inline constexpr std::string_view CurrentScenarioPostfix = "_CurrentScenario";
inline constexpr std::string_view CurrentScorePostfix = "_CurrentScore";
inline constexpr std::string_view TotalScorePostfix = "_TotalScore";
}  // namespace PreferenceKey

namespace ResourcePath {
// RegisterGameContent registers the GameManager template under this same constant, so code that
// asks for the template should use it too rather than repeat the literal.
inline constexpr std::string_view GameManager = "Prefabs/GameManager";
inline constexpr std::string_view BaseUI = "Prefabs/Panel_BaseUI";
inline constexpr std::string_view CaseNote = "Prefabs/Panel_CaseNote";
inline constexpr std::string_view Dialog = "Prefabs/Panel_Dialog";
inline constexpr std::string_view MCQ = "Prefabs/Panel_MCQ";
inline constexpr std::string_view MCQLong = "Prefabs/Panel_MCQLong";
inline constexpr std::string_view MCQImage = "Prefabs/Panel_MCQImage";
inline constexpr std::string_view MCQReference = "Prefabs/Panel_MCQReference";
inline constexpr std::string_view MSQ = "Prefabs/Panel_MSQ";
inline constexpr std::string_view DragDropImage = "Prefabs/Panel_DragDropImage";
inline constexpr std::string_view Summary = "Prefabs/Panel_Summary";
inline constexpr std::string_view PopMsg = "Prefabs/Panel_PopMsg";
inline constexpr std::string_view Confirmation = "Prefabs/Panel_Confirmation";
}  // namespace ResourcePath

namespace QuizKey {
inline constexpr std::string_view Root = "Quiz";
inline constexpr std::string_view ID = "ID";
inline constexpr std::string_view Hint = "Hint";
inline constexpr std::string_view Type = "Type";
inline constexpr std::string_view Question = "Question";
inline constexpr std::string_view Answer = "Answer";
// Answer and AnswerList are distinct keys, as are Option and OptionList, so a lookup has to match
// the whole text and not just its beginning.
inline constexpr std::string_view AnswerList = "AnswerList";
inline constexpr std::string_view OptionList = "OptionList";
inline constexpr std::string_view Option = "Option";
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view Image = "Image";
}  // namespace QuizKey

namespace CaseNoteKey {
inline constexpr std::string_view Root = "CaseNote";
// Differs from the quiz key of the same name: "NoteID" here, "ID" there.
inline constexpr std::string_view ID = "NoteID";
inline constexpr std::string_view Scenario = "Scenario";
inline constexpr std::string_view Present = "Present";
inline constexpr std::string_view Past = "Past";
inline constexpr std::string_view Labs = "Labs";
inline constexpr std::string_view Diagnosis = "Diagnosis";
inline constexpr std::string_view Assessment = "Assessment";
inline constexpr std::string_view IMR = "IMR";
}  // namespace CaseNoteKey

namespace NetworkKey {
inline constexpr std::string_view CreateRoomRequest = "CreateCustomRoom";
inline constexpr std::string_view RoomName = "RoomName";
inline constexpr std::string_view RoomGroupId = "GroupId";
// Some values do not follow their constant's name: this one is "MaxUser" and MultiPlayerStatus is
// "Status". Both ends of an exchange must use the same text, so search for the value as well when
// changing one.
inline constexpr std::string_view RoomUserNum = "MaxUser";
inline constexpr std::string_view MultiPlayerStatus = "Status";
inline constexpr std::string_view CriticalQuesResult = "CriticalQuesResult";
inline constexpr std::string_view GameStarted = "GameStarted";
inline constexpr std::string_view GameResult = "GameResult";
inline constexpr std::string_view ResultPass = "ResultPass";
inline constexpr std::string_view ResultFail = "ResultFail";
inline constexpr std::string_view PM_AddUserName = "AddUserName";
// Set by a device at the end of its game, just before it leaves the room.
inline constexpr std::string_view GameFinished = "GameFinished";
}  // namespace NetworkKey

namespace Score {
// The fixed maximum score of a scenario; 0 for the menu and anything outside 1..8.
constexpr int MaxScore(Enums::Scene scene) {
    // Ceilings range from 130 to 200, so raw scores of two scenarios do not compare directly: 100
    // points are about 77% in NS1B but 50% in NS2B.
    switch (scene) {
        case Enums::Scene::NS1A: return 140;
        case Enums::Scene::NS1B: return 130;
        case Enums::Scene::NS2A: return 160;
        case Enums::Scene::NS2B: return 200;
        case Enums::Scene::NS3A: return 160;
        case Enums::Scene::NS3B: return 150;
        case Enums::Scene::NS5A: return 130;
        case Enums::Scene::NS5B: return 150;
        // A scene added to the enum without a case also lands here silently, as the default keeps
        // compilers from warning about the gap. Callers that divide by the maximum must check for
        // 0 first.
        default: return 0;
    }
}
}  // namespace Score

}  // namespace ward::Constants

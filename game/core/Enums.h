#pragma once
// The shared vocabulary. Scene, FlowEvent, Properties and QuizType names travel as text
// (scene names, event names, property keys, the quiz document's "Type"), so every enumeration
// has a name table; ToString gives the exact name, TryParse reads it back (case-sensitive).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ward {

namespace Enums {

enum class Scene : int { Menu = 0, NS1A = 1, NS1B = 2, NS2A = 3, NS2B = 4, NS3A = 5, NS3B = 6, NS5A = 7, NS5B = 8 };
// The scenarios played by two students on two devices.
constexpr bool IsTwoPlayer(Scene s) { return s == Scene::NS5A || s == Scene::NS5B; }
enum class FlowEvent : int {
    NextAction = 0, BackAction = 1, ActionDone = 2, CorrectAnswer = 3, WrongAnswer = 4,
    OpenCaseNote = 5, CameraLookAt = 6, SceneEventDone = 7, MultiPlayerMsg = 8
};
enum class DialogPortrait : int { Player = 0, Nurse = 1, Doctor = 2, Patient1 = 3, Patient2 = 4 };
enum class PresetDialogType : int { CorrectAnswer = 0, WrongAnswer = 1, PleaseTryAgain = 2 };
enum class Properties : int { CaseNoteInfo = 0, QuizInfo = 1, SceneAtlas = 2 };
enum class QuizType : int { MCQ = 0, MCQImage = 1, MCQReference = 2, DragAndDropImage = 3, MultiSelection = 4, MCQLong = 5 };
enum class NetworkMsg : int {
    LoginSuccess = 0, LoginFail = 1, CreateRoomSuccess = 2, CreateRoomFail = 3, JoinRoomSuccess = 4,
    JoinRoomFail = 5, UserEnterRoom = 6, UserExitRoom = 7, RoomVariableUpdate = 8, ConnectServerSuccess = 9,
    ConnectServerFail = 10, ConnectionLost = 11, PublicMsg = 12, UserVariableUpdate = 13, GameResult = 14
};

}  // namespace Enums

// The names of an enumeration's values, indexed by value (values are 0..N-1).
template <class E>
struct EnumNames;

template <> struct EnumNames<Enums::Scene> {
    static constexpr std::array<std::string_view, 9> names{"Menu", "NS1A", "NS1B", "NS2A", "NS2B", "NS3A", "NS3B", "NS5A", "NS5B"};
};
template <> struct EnumNames<Enums::FlowEvent> {
    static constexpr std::array<std::string_view, 9> names{"NextAction", "BackAction", "ActionDone", "CorrectAnswer",
        "WrongAnswer", "OpenCaseNote", "CameraLookAt", "SceneEventDone", "MultiPlayerMsg"};
};
template <> struct EnumNames<Enums::DialogPortrait> {
    static constexpr std::array<std::string_view, 5> names{"Player", "Nurse", "Doctor", "Patient1", "Patient2"};
};
template <> struct EnumNames<Enums::PresetDialogType> {
    static constexpr std::array<std::string_view, 3> names{"CorrectAnswer", "WrongAnswer", "PleaseTryAgain"};
};
template <> struct EnumNames<Enums::Properties> {
    static constexpr std::array<std::string_view, 3> names{"CaseNoteInfo", "QuizInfo", "SceneAtlas"};
};
template <> struct EnumNames<Enums::QuizType> {
    static constexpr std::array<std::string_view, 6> names{"MCQ", "MCQImage", "MCQReference", "DragAndDropImage", "MultiSelection", "MCQLong"};
};
template <> struct EnumNames<Enums::NetworkMsg> {
    static constexpr std::array<std::string_view, 15> names{"LoginSuccess", "LoginFail", "CreateRoomSuccess",
        "CreateRoomFail", "JoinRoomSuccess", "JoinRoomFail", "UserEnterRoom", "UserExitRoom", "RoomVariableUpdate",
        "ConnectServerSuccess", "ConnectServerFail", "ConnectionLost", "PublicMsg", "UserVariableUpdate", "GameResult"};
};

// The exact name; a value outside the table gives its number as text.
template <class E>
std::string ToString(E value) {
    auto i = static_cast<int>(value);
    const auto& n = EnumNames<E>::names;
    if (i >= 0 && i < static_cast<int>(n.size())) return std::string(n[static_cast<std::size_t>(i)]);
    return std::to_string(i);
}

template <class E>
constexpr int EnumCount() { return static_cast<int>(EnumNames<E>::names.size()); }

// Exact-case name to value; nothing for any other text.
template <class E>
std::optional<E> TryParseEnum(std::string_view name) {
    const auto& n = EnumNames<E>::names;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace ward

#pragma once
// What the records layer puts into an engine: the summary panel template the panel registry
// makes ("Prefabs/Panel_Summary"), the menu's score log and top-ten panels for the menu scene
// to place ("Prefabs/Panel_ScoreLog", "Prefabs/Panel_HighScores"; each has a
// "BackButton" for the menu to bind) with their row templates, and the panels' operations.
#include <memory>

namespace engine {
class Atlas;
class Engine;
}  // namespace engine

namespace ward {

inline constexpr const char* kScoreLogTemplate = "Prefabs/Panel_ScoreLog";
inline constexpr const char* kHighScoresTemplate = "Prefabs/Panel_HighScores";
// The debrief, made by the panel registry over the summary or the score log.
inline constexpr const char* kDebriefTemplate = "Prefabs/Panel_Debrief";

void RegisterRecordsContent(engine::Engine& engine);
// The record store and the summary, given to the hooks of the layers before this one.
void RegisterRecordsConnections(engine::Engine& engine);

// The records panels' own sprites (content "art/RecordsAtlas"); null (logged) when missing.
std::shared_ptr<const engine::Atlas> RecordsAtlas(engine::Engine& engine);

}  // namespace ward

#pragma once
// A patient's figure: the figure of Figure::Build in a gown, with bare feet, eyes with lids,
// hair by sex, and named anchor points on the body so hotspot markers and items attach where
// a nurse would look or touch. Anchors move with their joint (they are children of it).
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ward {

struct PatientFigure {
    enum class Sex { Female, Male };
    struct Look {
        Sex sex = Sex::Male;
        int skinTone = 0;  // an index of kSkinTones
        engine::Color gown{0.7f, 0.85f, 0.85f, 1};
        engine::Color hair{0.2f, 0.15f, 0.1f, 1};
    };
    // From light to dark; an index out of range takes the nearest.
    static constexpr engine::Color kSkinTones[] = {
        {0.92f, 0.78f, 0.68f, 1}, {0.87f, 0.72f, 0.6f, 1}, {0.68f, 0.5f, 0.36f, 1}, {0.45f, 0.31f, 0.22f, 1}};

    // The anchors, by name (FindAnchor): Face, Scalp, Mouth, EarL, EarR, Chest, Abdomen,
    // WristL, WristR, HandL, HandR, and per foot (L, R) FootL_Dorsum, FootL_ToeNail,
    // FootL_DorsalisPedis, FootL_Malleolus.
    static constexpr std::string_view kAnchors[] = {
        "Face",           "Scalp",          "Mouth",
        "EarL",           "EarR",           "Chest",
        "Abdomen",        "WristL",         "WristR",
        "HandL",          "HandR",          "FootL_Dorsum",
        "FootL_ToeNail",  "FootL_DorsalisPedis", "FootL_Malleolus",
        "FootR_Dorsum",   "FootR_ToeNail",  "FootR_DorsalisPedis",
        "FootR_Malleolus"};

    // The figure with its body Animation (no clips yet: see PatientPoses) and a second player
    // on "Body/Head/Eyes" for the lids, so the eyes close whatever pose the body holds.
    static engine::GameObject* Build(engine::Engine& engine, engine::GameObject* parent, const std::string& name, const Look& look);
    // The anchor object named `anchor` under `figure`; null (and a log line) when it has none.
    static engine::GameObject* FindAnchor(engine::GameObject& figure, std::string_view anchor);
};

}  // namespace ward

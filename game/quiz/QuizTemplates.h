#pragma once
// The quiz panels' templates, laid out for the 1280 x 720 design: a dimmed screen and a
// centred window of fixed size (1200 x 680 at most), so a root that fits width and height
// keeps the whole window on a portrait phone. Long texts wrap; question texts scroll.
namespace engine {
class Engine;
}

namespace ward {

void RegisterQuizTemplates(engine::Engine& engine);

}  // namespace ward

#pragma once
// The window front end: `wardsim` (or `wardsim run` without --headless). SDL2 gives the
// window, the GL context, input and sound; the engine is the same as headless. Each frame:
// events go into the engine's input queue, the engine ticks with the measured frame time
// (or --dt, fixed, when given), then the 3D scene and the UI are drawn and screenshots
// requested during the frame are written.
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace wardsim::sdl {

// No text on any supported window is smaller than this, in pixels, and no window is narrower
// or lower than kMinWindowSide (the content's fit test measures its texts at these).
inline constexpr float kMinTextPixels = 14;
inline constexpr int kMinWindowSide = 480;

struct WindowOptions {
    std::string scene;       // empty: the game's first scene
    std::string script;      // played first (fixed frame time), then the window goes on
    int frames = 0;          // 0: until the window is closed
    float dt = 0;            // 0: measured frame time
    std::string screenshot;  // a PNG of the last frame (frames defaults to 1)
    bool dumpUi = false;     // print the final state with the visible widgets, as headless does
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::function<int(engine::Engine&, const std::string& script, float dt, std::ostream& err)> playScript;
    std::function<void(engine::Engine&)> prepare;  // after content is registered, before the first scene (tests)
};

// Exit status: 0 ok, 1 a script failed or the window could not be made, 2 bad arguments.
int RunWindow(const WindowOptions& options, std::ostream& out, std::ostream& err);

// Writes the current back buffer (width × height pixels) as an opaque PNG; false on failure.
bool SaveFramebuffer(const std::string& path, int width, int height);

}  // namespace wardsim::sdl

/*
 * Runs the game in an SDL window: opens an OpenGL context, builds the engine with its sound, fonts
 * and art, loads a scene and then loops until it is closed, asked to quit or out of frames. In
 * each pass the event pump turns SDL events into engine input, the engine ticks, text input
 * follows the focus, and the scene and then the UI are drawn before the buffers swap. The engine's
 * screen size in pixels is shared by pointer conversion, drawing and screenshots, so each size
 * change must reach it. GL objects need the context, which is why everything that uses it lives in
 * a block inside the lifetime of the SDL state.
 */
#include "apps/wardsim/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <ostream>
#include <vector>

#include "apps/wardsim/AppContent.h"
#include "apps/wardsim/headless/HeadlessRunner.h"
#include "apps/wardsim/sdl/Art.h"
#include "apps/wardsim/sdl/Gl.h"
#include "apps/wardsim/sdl/SceneRenderer.h"
#include "apps/wardsim/sdl/TtfFonts.h"
#include "apps/wardsim/sdl/UiRenderer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/platform/Log.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UISystem.h"
#include "game/core/ManagerCenter.h"

namespace wardsim::sdl {
namespace {

// An environment variable that is set and not empty wins over the path built in by the macro of
// the same name.
std::filesystem::path GeneratedDir() {
    if (const char* d = std::getenv("WARDSIM_GENERATED_DIR"); d && *d) return d;
    return WARDSIM_GENERATED_DIR;
}

// Keys without an entry become Other and are still queued. Modifiers are not seen here, so Pump
// handles Ctrl+A and Alt+Enter itself; typed characters arrive separately as text events.
engine::Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Escape;  // the phone's back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        case SDLK_DELETE: return engine::Key::Delete;
        case SDLK_TAB: return engine::Key::Tab;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_HOME: return engine::Key::Home;
        case SDLK_END: return engine::Key::End;
        case SDLK_F11: return engine::Key::F11;
        default: return engine::Key::Other;
    }
}

// SDL state that outlives the engine: the library, the window and its context.
struct Sdl {
    // Both stay null until MakeWindow succeeds in creating them, so the destructor can clean up
    // after a start that failed halfway.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes before its window, and the libraries close last. TTF_Quit is called only if
    // SDL_ttf is running, since MakeWindow does not start it.
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// Returns false with a message on err when no window or context can be had. Whatever was created
// by then stays in sdl, whose destructor releases it.
bool MakeWindow(Sdl& sdl, const WindowOptions& o, std::ostream& err) {
    // Touch is handled as touch; no mouse events are made up from it, nor the other way round.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    // High-DPI is allowed, so the drawable may have more pixels than the window has points;
    // UpdateScreenSize and ToPixels bridge the two.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop GL 3.3 core first, then OpenGL ES 3 (phones, tablets, some embedded desktops).
    for (bool es : {false, true}) {
        // SDL reads these attributes when the window and context are created, so they are set
        // before each attempt.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        sdl.window = SDL_CreateWindow("wardsim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        // Only a failed context moves on to the next profile; if the window itself cannot be
        // created, the loop ends.
        if (!sdl.window) break;
        sdl.context = SDL_GL_CreateContext(sdl.window);
        if (sdl.context) {
            // Set here because the renderers, which build their shaders, are constructed only
            // after MakeWindow has returned.
            Program::es = es;
            break;
        }
        // The window was made for the profile that failed, so the next attempt needs a new one.
        // Clearing the pointer keeps the destructor from destroying it twice.
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
    }
    if (!sdl.window || !sdl.context) {
        err << "cannot open a window with OpenGL 3.3 or OpenGL ES 3: " << SDL_GetError() << "\n";
        return false;
    }
    // Which driver draws tells a slow window from a slow game (software rendering shows as llvmpipe).
    auto glText = [](GLenum what) {
        // glGetString may return null, and a std::string must not be built from null.
        const GLubyte* t = glGetString(what);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("?");
    };
    engine::Log::Info("window: OpenGL {} on {}", glText(GL_VERSION), glText(GL_RENDERER));
    // The smallest window whose text stays readable (kMinTextPixels) with the design kept whole.
    SDL_SetWindowMinimumSize(sdl.window, kMinWindowSide, kMinWindowSide);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
}

// Copies the drawable size, in pixels rather than window points, to the engine. A zero side is
// ignored, so the last usable size stays in force.
void UpdateScreenSize(SDL_Window* w, engine::Engine& e) {
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    if (pw > 0 && ph > 0) e.application().SetScreenSize(pw, ph);
}

// Window points to drawable pixels (they differ on high-DPI screens).
engine::Vec2 ToPixels(SDL_Window* w, const engine::Engine& e, float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    const engine::Application& app = const_cast<engine::Engine&>(e).application();
    // For example, with a window 800 points wide and a screen of 1600 pixels, x = 100 gives 100 *
    // 1600 / 800 = 200. The max keeps a window size of zero from dividing by zero.
    return {x * static_cast<float>(app.screenWidth()) / static_cast<float>(std::max(1, ww)),
            y * static_cast<float>(app.screenHeight()) / static_cast<float>(std::max(1, wh))};
}

// Call Pump before the tick, so that its input is there for that tick, and FollowFocus after it,
// so that a focus change made by the tick takes effect at once. The window and the engine are
// borrowed and must outlive the pump.
class EventPump {
public:
    EventPump(SDL_Window* w, engine::Engine& e) : window_(w), engine_(e) {}

    // False when the window was closed.
    bool Pump() {
        SDL_Event ev;
        engine::Input& in = engine_.input();
        while (SDL_PollEvent(&ev)) {
            // A fresh event for each SDL event, so fields that a case does not set keep their
            // defaults instead of values from the previous one.
            engine::InputEvent ie;
            switch (ev.type) {
                case SDL_QUIT: return false;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
                        UpdateScreenSize(window_, engine_);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Only the left button acts as a pointer. Events that SDL made up from touch
                    // are dropped, or one tap would press twice: as a finger and as the mouse.
                    if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) break;
                    ie.type = ev.type == SDL_MOUSEBUTTONDOWN ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
                    ie.position = ToPixels(window_, engine_, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                    in.Queue(ie);
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                    ie.type = engine::InputEvent::Type::PointerMove;
                    ie.position = ToPixels(window_, engine_, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                    in.Queue(ie);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    ie.type = ev.type == SDL_FINGERDOWN   ? engine::InputEvent::Type::PointerDown
                              : ev.type == SDL_FINGERUP ? engine::InputEvent::Type::PointerUp
                                                        : engine::InputEvent::Type::PointerMove;
                    const engine::Application& app = engine_.application();
                    // SDL gives finger positions as fractions of the window, so they are scaled
                    // straight to pixels without ToPixels: 0.5 on a screen 1080 wide is 540.
                    ie.position = {ev.tfinger.x * static_cast<float>(app.screenWidth()), ev.tfinger.y * static_cast<float>(app.screenHeight())};
                    ie.pointer = FingerId(ev.tfinger.fingerId, ev.type == SDL_FINGERUP);
                    in.Queue(ie);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    engine::Key k = KeyOf(ev.key.keysym.sym);
                    // Ctrl+A, or Command+A on a Mac, becomes SelectAll for both the press and the
                    // release.
                    if (ev.key.keysym.sym == SDLK_a && (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) k = engine::Key::SelectAll;
                    bool down = ev.type == SDL_KEYDOWN;
                    // Holding Escape or F11 must act once, or the window would flip in and out of
                    // fullscreen. Other keys keep their repeats, which lets a held Backspace go on
                    // deleting.
                    if (down && ev.key.repeat && (k == engine::Key::Escape || k == engine::Key::F11)) break;
                    bool altEnter = k == engine::Key::Enter && (ev.key.keysym.mod & KMOD_ALT);
                    if (down && (k == engine::Key::F11 || altEnter)) ToggleFullscreen();
                    // Alt+Enter is used up by the fullscreen switch, so the game does not also see
                    // an Enter. F11 switches too but is still queued.
                    if (altEnter) break;
                    ie.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
                    ie.key = k;
                    in.Queue(ie);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                    // With flipped ("natural") scrolling SDL reports the opposite sign; this
                    // undoes it, so the engine gets one direction on every system.
                    float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    int mx = 0, my = 0;
                    // The wheel position is taken from the mouse state, in window points, and
                    // converted like that of a click.
                    SDL_GetMouseState(&mx, &my);
                    ie.type = engine::InputEvent::Type::Scroll;
                    ie.position = ToPixels(window_, engine_, static_cast<float>(mx), static_cast<float>(my));
                    ie.scroll = {flip * static_cast<float>(ev.wheel.x), flip * static_cast<float>(ev.wheel.y)};
                    in.Queue(ie);
                    break;
                }
                case SDL_TEXTINPUT:
                    ie.type = engine::InputEvent::Type::Text;
                    ie.text = ev.text.text;
                    in.Queue(ie);
                    break;
                default: break;
            }
        }
        return true;
    }

    // The on-screen keyboard (and desktop text input) follows the keyboard focus.
    void FollowFocus() {
        bool want = engine_.Service<engine::UISystem>().focus() != nullptr;
        // Text input is started or stopped only when its state differs from what is wanted, so
        // calling this each frame does not restart it.
        if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
        else if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
    }

private:
    // Fingers as small pointer ids from 1 (0 is the mouse); an id is free again once lifted.
    int FingerId(SDL_FingerID id, bool lifted) {
        // A known finger keeps its number from touch to lift, so moves and the release carry the
        // same pointer as the press.
        auto it = fingers_.find(id);
        int n;
        if (it != fingers_.end()) {
            n = it->second;
        } else {
            n = 1;
            // Finds the lowest number no finger holds. With 1 and 3 held, n = 1 is taken, so n
            // becomes 2; that is free, and the break leaves before another increment.
            for (bool taken = true; taken; ++n) {
                taken = false;
                for (auto& [f, v] : fingers_) taken = taken || v == n;
                if (!taken) break;
            }
            fingers_[id] = n;
        }
        // Erased only after n has been read, so the release event still carries the finger's
        // number.
        if (lifted) fingers_.erase(id);
        return n;
    }
    void ToggleFullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Updates the size at once rather than waiting for the window event, so input later in the
        // same pump is scaled to the new screen.
        UpdateScreenSize(window_, engine_);
    }

    SDL_Window* window_;
    engine::Engine& engine_;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

// Reads the framebuffer just drawn, so call it after drawing and before the swap, when the back
// buffer's contents become undefined. Returns false for an empty size, or when the surface or the
// file cannot be made.
bool SaveFramebuffer(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // GL rows run bottom-up; a PNG's top-down. A screenshot is opaque whatever alpha blending left.
    for (int y = 0; y < height; ++y) {
        // The surface's rows may be padded, so its pitch gives the step, while the pixels read
        // from GL are packed at width * 4 bytes. With height 3, target row 0 comes from source row
        // 2.
        auto* dst = static_cast<unsigned char*>(s->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch);
        const unsigned char* src = pixels.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            dst[4 * x + 0] = src[4 * x + 0];
            dst[4 * x + 1] = src[4 * x + 1];
            dst[4 * x + 2] = src[4 * x + 2];
            dst[4 * x + 3] = 255;
        }
    }
    std::error_code ec;
    std::filesystem::path p(path);
    // An error here is not checked: if the folder is missing, saving the PNG fails and is logged
    // below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) engine::Log::Error("screenshot: cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// Returns 0 on success, 1 when the window, the shaders or the final screenshot fail, and 2 for bad
// options or an unknown scene; otherwise the script's status.
int RunWindow(const WindowOptions& options, std::ostream& out, std::ostream& err) {
    if (options.dt < 0 || options.dt > 1) {
        err << "--dt must be between 0 and 1 second\n";
        return 2;
    }
    if (options.frames < 0) {
        err << "--frames must not be negative\n";
        return 2;
    }
    Sdl sdl;
    if (!MakeWindow(sdl, options, err)) return 1;
    bool capture = !options.screenshot.empty();
    // Screenshots and scripted runs go as fast as they can; play waits for the display.
    SDL_GL_SetSwapInterval(capture ? 0 : 1);
    int status = 0;
    {
        // The inner block destroys the engine, art and renderers before sdl closes the context and
        // the libraries, on early returns as well.
        engine::Engine engine;
        UpdateScreenSize(sdl.window, engine);
        const std::filesystem::path content = engine.resources().Root(), generated = GeneratedDir();
        // The content folder is searched before the generated one, so a file in both comes from
        // content. An empty string means neither has it. The error code keeps a failing lookup
        // from throwing.
        auto locate = [content, generated](const std::string& path) -> std::string {
            std::error_code ec;
            for (const auto& dir : {content, generated})
                if (std::filesystem::is_regular_file(dir / path, ec)) return (dir / path).string();
            return {};
        };
        // Without an audio backend the game goes on and the audio system is left as it was.
        if (auto backend = engine::SdlAudioBackend::Open(engine.clock(), locate))
            engine.Service<engine::AudioSystem>().SetBackend(std::move(backend));
        if (engine.resources().Locate("sounds/Clips")) engine.Service<engine::AudioClipLibrary>().LoadList("sounds/Clips");
        std::shared_ptr<TtfFonts> fonts = TtfFonts::Open(content);
        if (fonts) engine.Service<engine::UISystem>().SetFontMetrics(fonts);
        engine.Service<engine::UISystem>().minTextPixels = kMinTextPixels;

        // Declared before the UI renderer, which keeps a reference to it and so must be destroyed
        // first.
        Art art({content / "art", generated / "art", content, generated});
        art.LoadAtlases();
        SceneRenderer scene;
        UiRenderer ui(art, fonts);
        if (!scene.ok() || !ui.ok()) {
            err << "the window's shaders did not build (see the log)\n";
            return 1;
        }

        // Scenes must be registered before the name is checked below; options.prepare runs in
        // between and can still add to the engine.
        RegisterAppContent(engine);
        if (options.prepare) options.prepare(engine);
        std::string first = options.scene.empty() ? FirstScene() : options.scene;
        if (!first.empty()) {
            if (!engine.scenes().IsRegistered(first)) {
                err << "no scene named \"" << first << "\"\n";
                return 2;
            }
            engine.scenes().LoadScene(first);
            ward::ManagerCenter::gameManager();
            ward::ManagerCenter::flowManager();
            // A tick of zero seconds lets the new scene run once before a script or the first
            // timed frame, without advancing game time.
            engine.Tick(0);
        }
        if (!options.script.empty()) {
            if (!options.playScript) {
                err << "this build cannot play scripts\n";
                return 2;
            }
            status = options.playScript(engine, options.script, options.dt > 0 ? options.dt : 1.0f / 60.0f, err);
            // Only status 2 ends the run here. Any other result is kept and returned after the
            // frames, so a failed script can still leave a screenshot and a state dump.
            if (status == 2) return status;
        }

        EventPump pump(sdl.window, engine);
        // Zero means no limit. A screenshot without a frame count needs just one frame; with
        // --frames 3 the loop ends after the frame numbered 2.
        int frames = options.frames > 0 ? options.frames : (capture ? 1 : 0);
        // Taken after all loading, so the first measured step does not include the loading time.
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int frame = 0;; ++frame) {
            if (!pump.Pump()) break;
            Uint64 now = SDL_GetPerformanceCounter();
            // A fixed step makes runs repeatable; zero means real time since the previous frame.
            float dt = options.dt > 0 ? options.dt : static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
            engine.Tick(dt);
            pump.FollowFocus();
            engine::Application& app = engine.application();
            int w = app.screenWidth(), h = app.screenHeight();
            // The scene is drawn first so that the UI lies on top of it.
            scene.Draw(engine, w, h);
            ui.Draw(engine, w, h);
            // Served after drawing and before the swap, so each picture shows the frame of the
            // tick that asked for it.
            for (const std::string& path : app.TakeScreenshotRequests()) SaveFramebuffer(path, w, h);
            for (const std::string& url : app.TakeOpenedURLs())
                if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warn("cannot open {}: {}", url, SDL_GetError());
            bool lastFrame = app.QuitRequested() || (frames > 0 && frame + 1 >= frames);
            // The same holds for the final screenshot: it must be read before the swap. A failed
            // save sets status to 1 even if the script passed.
            if (lastFrame && capture && !SaveFramebuffer(options.screenshot, w, h)) status = 1;
            SDL_GL_SwapWindow(sdl.window);
            if (lastFrame) break;
        }
        if (options.dumpUi || capture) {
            nlohmann::json state = HeadlessRunner::State(engine);
            // With the UI scale a reader can turn the widget rectangles into screenshot pixels.
            engine::UIRoot* root = engine.Service<engine::UISystem>().mainRoot();
            // The scale falls back to 1 when there is no main UI root.
            state["screen"] = {{"width", engine.application().screenWidth()}, {"height", engine.application().screenHeight()},
                               {"uiScale", root ? root->pixelSizeAdjustment() : 1.0f}};
            // Invalid UTF-8 in a string is written as a replacement character; by default the JSON
            // library would throw.
            out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        }
    }
    return status;
}

}  // namespace wardsim::sdl

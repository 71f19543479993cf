// The window as a student meets it: the real app on a virtual display, its screenshots read
// back and held against the widget layout it reports. Not pixel-exact: edges and ink only.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

// One Xvfb for the whole run.
const std::string& Display() {
    // A function-local static starts the display on the first call and keeps it until the test
    // process exits, so each run of the app shares it. The 1280x1280 screen is big enough for both
    // the 1280x720 and the 720x1280 window.
    static wardtest::VirtualDisplay d("1280x1280x24");
    return d.name();
}

// What one run of the app leaves behind. The status keeps -1 when the command did not exit
// normally, so it cannot be mistaken for success, and the raw text is kept because it is what a
// failure message can print when the JSON does not parse.
struct Result {
    int status = -1;
    nlohmann::json state;
    std::string stdoutText;
};

// Plays the window for some frames at a fixed frame time and reads the state it prints.
Result Window(const wardtest::TempDir& dir, const std::string& args, const std::string& env = "WARDSIM_COURSEWARE_URL=https://127.0.0.1:9/") {
    // Mesa and D-Bus keep a few allocations until exit; leaks of our own code are the
    // headless tests' business.
    std::string cmd = "DISPLAY=" + Display() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
                      " WARDSIM_DATA_DIR='" + dir.path().string() + "' WARDSIM_CONTENT_DIR='" WARDSIM_CONTENT_DIR "'"
                      " " + env + " " WARDSIM_BINARY " " + args + " 2>>'" +
                      (dir / "stderr.txt").string() + "'";
    Result r;
    // Only stdout comes through the pipe, so the JSON stays free of log lines. Stderr is appended
    // to a file in the test's directory, and a test that runs the app twice finds both logs there.
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.stdoutText.append(buf.data(), n);
    // The loop above reads to end of file first, so the child cannot block on a full pipe while
    // pclose waits for it.
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw, which lets the caller assert on the exit status first and print the logs.
    r.state = nlohmann::json::parse(r.stdoutText, nullptr, false);
    return r;
}

// Owns a screenshot's pixels. Except for the surface pointer itself, everything here dereferences
// the surface, so callers assert that it is not null before they measure anything.
struct Image {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    int w() const { return surface->w; }
    int h() const { return surface->h; }
    // Returns red, green and blue. Coordinates are clamped, so a sample taken just outside a
    // widget that touches the screen edge reads the border pixel instead of memory beyond the
    // image.
    std::array<int, 3> At(int x, int y) const {
        x = std::clamp(x, 0, w() - 1);
        y = std::clamp(y, 0, h() - 1);
        // Rows are stepped by pitch, which may be larger than width times 4. The 4 bytes per pixel
        // hold because Load converts every image to RGBA32.
        auto* p = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

// A missing or unreadable file yields an Image with a null surface, not an error.
Image Load(const std::filesystem::path& file) {
    Image img;
    if (SDL_Surface* s = IMG_Load(file.string().c_str())) {
        // RGBA32 means the byte order R, G, B, A on any endianness, which At relies on. The
        // conversion makes a new surface, so the loaded one is freed separately.
        img.surface.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(s);
    }
    return img;
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
// For example {204, 217, 224} against {200, 210, 220} gives 4 + 7 + 4 = 15.
int Diff(std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Looks at every third pixel in both directions, about a ninth of the image, and packs each colour
// into one int for the set. A 1280x720 screenshot gives 427 x 240 samples. A blank frame yields a
// single colour.
std::size_t DistinctColours(const Image& img) {
    std::set<int> seen;
    for (int y = 0; y < img.h(); y += 3)
        for (int x = 0; x < img.w(); x += 3) {
            auto c = img.At(x, y);
            seen.insert(c[0] << 16 | c[1] << 8 | c[2]);
        }
    return seen.size();
}

// Screen pixels with y growing downwards, so y0 is the top. The loops over a rectangle treat x1
// and y1 as exclusive.
struct PixelRect {
    int x0, y0, x1, y1;
};

// A widget's rectangle from the dump (UI units, origin at the centre, y up) in pixels.
PixelRect ToPixels(const nlohmann::json& state, const nlohmann::json& rect) {
    double s = state["screen"]["uiScale"], W = state["screen"]["width"], H = state["screen"]["height"];
    double x = rect["x"], y = rect["y"], w = rect["w"], h = rect["h"];
    // The scale is UI units per pixel, hence the division, and y is flipped, so the top edge comes
    // from y + h. With scale 1.5 on 1280x720, a rectangle at x -150, y -75, 300 wide and 150 high
    // becomes x 540 to 740 and y 310 to 410.
    return {int(std::lround(x / s + W / 2)), int(std::lround(H / 2 - (y + h) / s)), int(std::lround((x + w) / s + W / 2)),
            int(std::lround(H / 2 - y / s))};
}

// Finds a widget by its exact path in the dump, or returns null if it is not listed. The pointer
// refers into the given state, so that state must outlive it.
const nlohmann::json* Widget(const nlohmann::json& state, const std::string& path) {
    for (const auto& w : state["ui"])
        if (w["path"] == path) return &w;
    return nullptr;
}

// Each side of the rectangle, along its middle half: the colour a few pixels inside differs
// from the colour a few pixels outside. That is where the layout said the widget's edge is.
void ExpectEdges(const Image& img, PixelRect r, const std::string& what) {
    // The samples keep a few pixels away from the edge on both sides, so rounding in ToPixels or a
    // softened border does not decide the result.
    constexpr int kIn = 5, kOut = 3;
    struct Side {
        const char* name;
        int ax, ay, bx, by, nx, ny;  // along from a to b, normal pointing out
    } sides[] = {{"left", r.x0, r.y0, r.x0, r.y1, -1, 0},
                 {"right", r.x1, r.y0, r.x1, r.y1, 1, 0},
                 {"top", r.x0, r.y0, r.x1, r.y0, 0, -1},
                 {"bottom", r.x0, r.y1, r.x1, r.y1, 0, 1}};
    for (const Side& s : sides) {
        long total = 0;
        int n = 0;
        // Staying between a quarter and three quarters of the side avoids the corners. The samples
        // are counted in n because repeated addition of 0.05 in floating point may or may not
        // still reach 0.75.
        for (double t = 0.25; t <= 0.75; t += 0.05, ++n) {
            int x = int(s.ax + (s.bx - s.ax) * t), y = int(s.ay + (s.by - s.ay) * t);
            // The normal points outwards, so subtracting it goes inside. For a left edge at x 540
            // this compares x 545 with x 537, and for a right edge at x 740 it compares 735 with
            // 743.
            total += Diff(img.At(x - s.nx * kIn, y - s.ny * kIn), img.At(x + s.nx * kOut, y + s.ny * kOut));
        }
        // The average is tested, not each sample, so a few points where both sides happen to look
        // alike do not fail the side.
        EXPECT_GT(total / n, 40) << what << ": no edge on the " << s.name << " side where the layout puts it";
    }
}

// Pixels dark enough to be ink (luminance under 100 of 255) inside a rectangle.
int DarkInk(const Image& img, PixelRect r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            auto c = img.At(x, y);
            // The weights add up to 1000, which keeps the luminance in 0 to 255 with integer
            // arithmetic. A strong red such as (200, 40, 20) comes to 85 and counts as ink too.
            n += (c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000 < 100;
        }
    return n;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without Xvfb
        // reports skipped tests, not failures.
        if (Display().empty()) GTEST_SKIP() << "no virtual display (Xvfb) could be started";
    }
    // Each test gets its own directory for the app's data, its stderr log, scripts and
    // screenshots.
    wardtest::TempDir dir;
};

TEST_F(WindowTest, MenuAndMessagePopupLandWhereTheLayoutSaysInBothOrientations) {
    for (const char* size : {"1280x720", "720x1280"}) {
        SCOPED_TRACE(size);
        std::string menuPng = (dir / (std::string("menu-") + size + ".png")).string();
        std::string popupPng = (dir / (std::string("popup-") + size + ".png")).string();
        // No courseware server answers, so after a few seconds the menu reports it in a pop-up.
        Result menu = Window(dir, std::string("--size ") + size + " --dt 0.0166667 --frames 2 --dump-ui --screenshot " + menuPng);
        // 300 frames at 1/60 s are 5 s of app time, enough for the pop-up. The 2 frames of the run
        // before end well ahead of it.
        Result popup = Window(dir, std::string("--size ") + size + " --dt 0.0166667 --frames 300 --dump-ui --screenshot " + popupPng);
        ASSERT_EQ(menu.status, 0) << menu.stdoutText << dir.Read("stderr.txt");
        ASSERT_EQ(popup.status, 0) << popup.stdoutText << dir.Read("stderr.txt");
        ASSERT_FALSE(popup.state.is_discarded()) << popup.stdoutText;

        Image a = Load(menuPng), b = Load(popupPng);
        ASSERT_TRUE(a.surface && b.surface) << "screenshots not written";
        // ToPixels works from the reported screen size, so its rectangles only fit the picture if
        // the two sizes agree.
        EXPECT_EQ(b.w(), popup.state["screen"]["width"]);
        EXPECT_EQ(b.h(), popup.state["screen"]["height"]);
        EXPECT_GT(DistinctColours(a), 16u) << "the menu screenshot is blank";
        EXPECT_GT(DistinctColours(b), 16u) << "the pop-up screenshot is blank";
        // Compares every fourth pixel both ways. At 1280x720 that is 320 x 180 = 57600 samples, of
        // which more than 11520, a fifth, must differ clearly.
        long changed = 0;
        for (int y = 0; y < b.h(); y += 4)
            for (int x = 0; x < b.w(); x += 4) changed += Diff(a.At(x, y), b.At(x, y)) > 30;
        EXPECT_GT(changed, (b.w() / 4) * (b.h() / 4) / 5) << "the two screens look the same";

        const nlohmann::json* window = Widget(popup.state, "UIRoot/Panel_PopMsg/Window");
        const nlohmann::json* button = Widget(popup.state, "UIRoot/Panel_PopMsg/Window/OKButton");
        const nlohmann::json* text = Widget(popup.state, "UIRoot/Panel_PopMsg/Window/MsgLabel");
        ASSERT_TRUE(window && button && text) << popup.state["ui"].dump();
        ExpectEdges(b, ToPixels(popup.state, (*window)["rect"]), "pop-up window");
        ExpectEdges(b, ToPixels(popup.state, (*button)["rect"]), "pop-up button");

        // The button's caption is drawn inside its label, and nothing spills into the window
        // between the message and the button.
        const nlohmann::json* caption = Widget(popup.state, "UIRoot/Panel_PopMsg/Window/OKButton/Label");
        ASSERT_TRUE(caption);
        PixelRect t = ToPixels(popup.state, (*text)["rect"]), bt = ToPixels(popup.state, (*button)["rect"]);
        PixelRect c = ToPixels(popup.state, (*caption)["rect"]);
        // Two pixels in from the label's left edge, at half its height, is taken as plain button
        // colour. Caption pixels are then those that differ strongly from it, whether the
        // lettering is lighter or darker.
        auto buttonFill = b.At(c.x0 + 2, (c.y0 + c.y1) / 2);
        int ink = 0;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) ink += Diff(b.At(x, y), buttonFill) > 150;
        EXPECT_GT(ink, 100) << "no caption inside the button's label";
        EXPECT_GT(DarkInk(b, t), 200) << "the message is not dark ink on the pop-up's light paper";
        // The reference colour is the middle of the gap between the message and the button, so the
        // check needs no fixed paper colour.
        auto fill = b.At((t.x0 + t.x1) / 2, (t.y1 + bt.y0) / 2);
        int stray = 0;
        // Two pixels are left out at the top and bottom of the gap, so that the soft edges of the
        // message area and the button are not counted as stray drawing.
        for (int y = t.y1 + 2; y < bt.y0 - 2; ++y)
            for (int x = t.x0; x < t.x1; ++x) stray += Diff(b.At(x, y), fill) > 150;
        EXPECT_LT(stray, 20) << "something drawn between the message and the button";
    }
}

TEST_F(WindowTest, AsthmaSceneDrawsTheWardIn3D) {
    std::string png = (dir / "ns1a.png").string();
    Result ward = Window(dir, "--scene NS1A --dt 0.0166667 --frames 20 --dump-ui --screenshot " + png);
    ASSERT_EQ(ward.status, 0) << ward.stdoutText << dir.Read("stderr.txt");
    EXPECT_EQ(ward.state["scene"], "NS1A");
    Image img = Load(png);
    ASSERT_TRUE(img.surface);
    // Lit walls, floor, beds and curtains: many shades, and the frame is not the clear colour.
    EXPECT_GT(DistinctColours(img), 64u);
    // Samples every eighth pixel and asks that more than half of them differ from the background
    // colour, since a scene that failed to draw would leave it showing almost everywhere.
    int notClear = 0;
    for (int y = 0; y < img.h(); y += 8)
        for (int x = 0; x < img.w(); x += 8) notClear += Diff(img.At(x, y), {204, 217, 224}) > 20;
    EXPECT_GT(notClear, (img.w() / 8) * (img.h() / 8) / 2);
}

// Once the devices are on the patient the bedside monitor shows their readings and the ECG
// trace, over its screen in the 3D ward, and keeps showing them after the exercise.
TEST_F(WindowTest, TheBedsideMonitorShowsTheReadingsOfTheDevicesOnThePatient) {
    std::filesystem::path script = dir / "monitor.txt", png = dir / "monitor.png";
    std::ofstream out(script);
    // The script first gets past the briefing and waits for the dialog, then calls the scene's
    // methods directly to bring up the device exercise.
    out << "wait-visible UIRoot/Panel_PreBrief 900\n"
           "tap UIRoot/Panel_PreBrief/Window/StartButton\n"
           "wait-visible UIRoot/Panel_Dialog/Box/NextButton 900\n"
           "call SceneInitializer LookAt_ECG\n"
           "call ECGExercise ShowECGDragDrop\n";
    // The three devices are addressed by index, 0 to 2. Each drop brings up a dialog that has to
    // be tapped away before the next drag.
    for (int i = 0; i < 3; ++i)
        out << "drag UIRoot/ECGExercise/Devices/" << i << " UIRoot/ECGExercise/PatientDropArea\n"
            << "wait-visible UIRoot/Panel_Dialog/Box/NextButton 900\n"
            << "tap UIRoot/Panel_Dialog/Box/NextButton\n";
    out << "wait 1.5\n";
    // Closing flushes the script to disk. The app is a separate process and could otherwise read a
    // file that is still empty or cut short.
    out.close();
    Result r = Window(dir, "--scene NS1A --dt 0.0166667 --frames 2 --dump-ui --script " + script.string() + " --screenshot " + png.string());
    ASSERT_EQ(r.status, 0) << dir.Read("stderr.txt");
    const std::string display = "UIRoot/BedsideMonitorDisplay/Display";
    for (auto [path, text] : {std::pair{"/BP", "BP 120/70"}, std::pair{"/Pulse", "HR 90"}, std::pair{"/SpO2", "SpO2 94%"}}) {
        const nlohmann::json* label = Widget(r.state, display + path);
        ASSERT_TRUE(label) << path << " not shown: " << r.state["ui"].dump();
        EXPECT_EQ((*label)["text"], text);
    }
    const nlohmann::json* trace = Widget(r.state, display + "/EcgTrace");
    ASSERT_TRUE(trace);
    Image img = Load(png);
    ASSERT_TRUE(img.surface);
    // The trace is drawn: bright green on the dark face.
    PixelRect t = ToPixels(r.state, (*trace)["rect"]);
    int green = 0;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < t.x1; ++x) {
            auto c = img.At(x, y);
            // All three limits are needed: green alone would also accept white or pale grey, which
            // the red and blue limits rule out. For example (80, 255, 120) counts and (255, 255,
            // 255) does not.
            green += c[1] > 180 && c[0] < 150 && c[2] < 170;
        }
    EXPECT_GT(green, 20) << "no ECG trace where the layout puts it";
}

// Panels of light paper over the ward: their text must be dark ink, or it does not read.
TEST_F(WindowTest, TextOnThePanelsOverTheWardIsDarkInk) {
    // The steps continue a common opening that starts the scene, and each label listed must hold
    // dark ink once they are done.
    struct Case {
        const char* name;
        const char* steps;
        std::vector<const char*> labels;
    } cases[] = {
        {"quit confirmation", "back\nwait-visible UIRoot/Panel_Confirmation/Window 10\n", {"UIRoot/Panel_Confirmation/Window/MsgLabel"}},
        {"case notes", "tap UIRoot/Panel_BaseUI/CaseNoteButton\nwait-visible UIRoot/Panel_CaseNote/Folder 10\n",
         {"UIRoot/Panel_CaseNote/Folder/ClinicalPage/ScenarioLabel", "UIRoot/Panel_CaseNote/Folder/ClinicalPage/PastLabel",
          "UIRoot/Panel_CaseNote/Folder/TabBar/Tab_Clinical/Label"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path script = dir / "panel.txt", png = dir / "panel.png";
        // The temporary stream is destroyed at the end of this statement, so the script is
        // complete before the app starts. Opening it also truncates the script of the case before.
        std::ofstream(script) << "wait-visible UIRoot/Panel_PreBrief 900\ntap UIRoot/Panel_PreBrief/Window/StartButton\n"
                                 "wait-visible UIRoot/Panel_Dialog/Box/NextButton 900\n"
                              << c.steps;
        Result r = Window(dir, "--scene NS1A --dt 0.0166667 --frames 2 --dump-ui --script " + script.string() + " --screenshot " + png.string());
        ASSERT_EQ(r.status, 0) << dir.Read("stderr.txt");
        Image img = Load(png);
        ASSERT_TRUE(img.surface);
        for (const char* path : c.labels) {
            const nlohmann::json* label = Widget(r.state, path);
            ASSERT_TRUE(label) << path;
            EXPECT_GT(DarkInk(img, ToPixels(r.state, (*label)["rect"])), 100) << path << ": no dark ink on the light paper";
        }
    }
}

// A size without a height and an unknown scene must both end with status 2, and the second must
// leave no screenshot behind.
TEST_F(WindowTest, BadArgumentsAreRefusedBeforeAWindowOpens) {
    Result r = Window(dir, "--size 12 --frames 1");
    EXPECT_EQ(r.status, 2);
    r = Window(dir, "--scene NoSuchScene --frames 1 --screenshot " + (dir / "x.png").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

#ifdef WARDSIM_COURSEWARE_BINARY
// The real courseware server on a free loopback port with its own CA and one account.
class LocalCourseware {
public:
    explicit LocalCourseware(const std::filesystem::path& dir) : dir_(dir), server_(dir / "server.log") {
        std::string base = std::string(WARDSIM_COURSEWARE_BINARY) + " --data-dir '" + dir.string() + "'";
        // The account is added before the server starts, with the password fed through stdin. If
        // that fails the constructor returns early, the port stays empty and ok() is false.
        if (std::system(("printf 'window pass\\n' | " + base + " users add window.student@example.edu --family-name Lim >/dev/null 2>&1").c_str()) != 0)
            return;
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The real
        // number is then read from the server's own output.
        server_.Start({WARDSIM_COURSEWARE_BINARY, "--dev", "--data-dir", dir.string(), "--listen", "127.0.0.1:0", "--threads", "1"},
                      [this](const std::string& out) {
                          auto at = out.find("\"listening\"");
                          if (at == std::string::npos) return false;
                          auto colon = out.find("127.0.0.1:", at);
                          if (colon == std::string::npos) return false;
                          // The address prefix is 10 characters long. If it is found at 20 and the
                          // closing quote at 35, the port starts at 30 and is 35 - 20 - 10 = 5
                          // digits long.
                          port_ = out.substr(colon + 10, out.find('"', colon) - colon - 10);
                          return true;
                      },
                      10);
    }
    ~LocalCourseware() {
        server_.Signal(SIGTERM);
        server_.Wait(10);
    }
    bool ok() const { return !port_.empty(); }
    // Takes the place of Window's default environment, whose address has no server behind it, and
    // names the CA file in the server's data directory.
    std::string Env() const {
        return "WARDSIM_COURSEWARE_URL=https://127.0.0.1:" + port_ + "/ WARDSIM_CA_FILE='" + (dir_ / "dev-ca.pem").string() + "'";
    }

private:
    std::filesystem::path dir_;
    wardtest::ChildProcess server_;
    std::string port_;
};

TEST_F(WindowTest, TapsThroughTheMenuReachTheAsthmaScene) {
    // Declared before the server, so it is destroyed after it: the process is told to stop before
    // its data directory goes away.
    wardtest::TempDir serverDir;
    LocalCourseware server(serverDir.path());
    ASSERT_TRUE(server.ok()) << "the courseware server did not start";
    std::string png = (dir / "asthma.png").string();
    Result r = Window(dir, "--dt 0.0166667 --frames 5 --dump-ui --script " WARDSIM_SOURCE_DIR "/tests/apps/sdl/reach_asthma.txt --screenshot " + png,
                      server.Env());
    ASSERT_EQ(r.status, 0) << dir.Read("stderr.txt");
    EXPECT_EQ(r.state["scene"], "NS1A");
    // The family name is the one given to the account, so this shows that the profile came through
    // the sign-in on the local server.
    EXPECT_EQ(r.state["playerName"], "Ana Lim");
    Image img = Load(png);
    ASSERT_TRUE(img.surface);
    EXPECT_GT(DistinctColours(img), 64u);
    const nlohmann::json* box = Widget(r.state, "UIRoot/Panel_Dialog/Box");
    ASSERT_TRUE(box) << r.state["ui"].dump();
    ExpectEdges(img, ToPixels(r.state, (*box)["rect"]), "dialog box");
}
#endif

}  // namespace

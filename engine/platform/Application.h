#pragma once
// What the game asks of the platform: quit, open an address, take a screenshot, keep the screen
// awake. Requests are recorded; the front end decides how to carry them out.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Application {
public:
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    void OpenURL(std::string url) { openedURLs_.push_back(std::move(url)); }
    const std::vector<std::string>& OpenedURLs() const { return openedURLs_; }
    std::vector<std::string> TakeOpenedURLs() { return std::exchange(openedURLs_, {}); }

    void CaptureScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }
    std::vector<std::string> TakeScreenshotRequests() { return std::exchange(screenshots_, {}); }
    const std::vector<std::string>& ScreenshotRequests() const { return screenshots_; }

    void SetNeverSleep(bool on) { neverSleep_ = on; }
    bool NeverSleep() const { return neverSleep_; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int w, int h) { width_ = w; height_ = h; }

private:
    bool quitRequested_ = false;
    bool neverSleep_ = false;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> screenshots_;
    int width_ = 1280, height_ = 720;
};

}  // namespace engine

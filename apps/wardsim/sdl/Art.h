#pragma once
// The pictures the UI draws, as GL textures: the atlas pages rendered at build time
// (generated/art/<X>Atlas.png with its placement table, found by the atlas name in the table)
// and whole images for texture widgets. Missing art is not an error: the renderer draws the
// widget as a flat rectangle in its colour.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/wardsim/sdl/Gl.h"

namespace wardsim::sdl {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Picture {
    GLuint texture = 0;
    int width = 1, height = 1;
};

struct AtlasPage {
    Picture picture;
    std::map<std::string, PixelRect, std::less<>> sprites;
};

class Art {
public:
    // Folders searched for atlas pages and images, in order.
    explicit Art(std::vector<std::filesystem::path> folders);
    ~Art();
    Art(const Art&) = delete;
    Art& operator=(const Art&) = delete;

    // Loads every atlas page found. Call with a current GL context.
    void LoadAtlases();
    const AtlasPage* Atlas(std::string_view atlasName) const;
    // An image by resource path ("Textures/ChestXray"): .png or .jpg in a folder; cached.
    const Picture* Image(const std::string& path);
    GLuint white() const { return white_; }

    // An RGBA texture from an image file; 0 (and a log line) when it cannot be read.
    static Picture Upload(const std::filesystem::path& file);

private:
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, AtlasPage, std::less<>> atlases_;
    std::map<std::string, Picture> images_;  // texture 0: not found
    GLuint white_ = 0;
};

}  // namespace wardsim::sdl

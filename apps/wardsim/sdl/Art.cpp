/*
 * Loads image files into GL textures and owns them until the Art object is destroyed. LoadAtlases
 * reads each layout table together with the picture beside it, while Image finds single pictures
 * on demand and remembers both hits and misses. Both go through Upload and search the folders in
 * the given order. The constructor, the destructor and every upload make GL calls, so they need
 * the context to be current.
 */
#include "apps/wardsim/sdl/Art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace wardsim::sdl {

Art::Art(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete; a filter without mipmaps has to be set here and in Upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Art::~Art() {
    for (auto& [n, a] : atlases_)
        if (a.picture.texture) glDeleteTextures(1, &a.picture.texture);
    // Remembered misses are stored with texture 0 and own nothing to delete.
    for (auto& [n, p] : images_)
        if (p.texture) glDeleteTextures(1, &p.texture);
    glDeleteTextures(1, &white_);
}

Picture Art::Upload(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        engine::Log::Error("window: cannot read image {}: {}", file.string(), IMG_GetError());
        return {};
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any platform, which is what GL_RGBA
    // with unsigned bytes reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, and GL counts the row length in pixels: a pitch of 416 bytes is 104
    // pixels even if the image is 100 wide. Without this the rows would shear. It is set back to 0
    // afterwards because the setting is global and would spoil later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return p;
}

void Art::LoadAtlases() {
    std::error_code ec;
    for (const auto& folder : folders_) {
        // With the error code, a folder that does not exist gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string file = entry.path().filename().string();
            const std::string suffix = ".layout.json";
            if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
            // The picture has the same name with the suffix swapped: "WardAtlas.layout.json" goes
            // with "WardAtlas.png" in the same folder.
            std::filesystem::path png = entry.path().parent_path() / (file.substr(0, file.size() - suffix.size()) + ".png");
            nlohmann::json layout;
            try {
                std::ifstream in(entry.path());
                layout = nlohmann::json::parse(in);
                std::string name = layout.at("name").get<std::string>();
                if (atlases_.count(name)) continue;  // an earlier folder wins
                AtlasPage page;
                // A missing or mistyped member throws here, before the picture is uploaded and the
                // page stored, so a malformed table leaves neither a partial atlas nor a stray
                // texture.
                for (auto& [sprite, r] : layout.at("sprites").items())
                    page.sprites[sprite] = {r.at("x").get<int>(), r.at("y").get<int>(), r.at("width").get<int>(), r.at("height").get<int>()};
                page.picture = Upload(png);
                // The name stays free when the picture cannot be read, so a later folder can still
                // supply this atlas.
                if (!page.picture.texture) continue;
                atlases_[name] = std::move(page);
            } catch (const std::exception& e) {
                engine::Log::Error("window: atlas layout {} is malformed ({}); its sprites draw flat", entry.path().string(), e.what());
            }
        }
    }
}

const AtlasPage* Art::Atlas(std::string_view atlasName) const {
    auto it = atlases_.find(atlasName);
    return it == atlases_.end() ? nullptr : &it->second;
}

const Picture* Art::Image(const std::string& path) {
    if (path.empty()) return nullptr;
    // A miss found earlier returns null at once, without searching the disk or writing the warning
    // again.
    if (auto it = images_.find(path); it != images_.end()) return it->second.texture ? &it->second : nullptr;
    Picture found;
    std::error_code ec;
    for (const auto& folder : folders_) {
        // The bare path is tried first, so a path that already has its extension works too;
        // "Textures/ChestXray" goes on to try .png and then .jpg.
        for (const char* ext : {"", ".png", ".jpg"}) {
            std::filesystem::path f = folder / (path + ext);
            if (std::filesystem::is_regular_file(f, ec)) {
                found = Upload(f);
                // Leaves only the extension loop. If the file could not be read, the search goes
                // on in the next folder.
                break;
            }
        }
        if (found.texture) break;
    }
    if (!found.texture) engine::Log::Warn("window: no image \"{}\"; it draws flat", path);
    // Stored even when nothing was found, which makes the miss stick. Map elements do not move
    // when others are added, so the returned pointer stays valid as long as this Art lives.
    auto& slot = images_[path] = found;
    return slot.texture ? &slot : nullptr;
}

}  // namespace wardsim::sdl

/*
 * Checks the pictures named in a scene's quiz XML against the sprites of that scene's atlas. Names
 * are gathered first with their quiz id and line, so a document without pictures needs no atlas.
 * The result is empty when the document is absent, does not parse or names no picture.
 */
#include "apps/wardsim/tools/SpriteCheck.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"
#include "engine/widgets/Atlas.h"

namespace wardsim {

namespace {

int LineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::vector<SpriteProblem> CheckDocumentSprites(const engine::Resources& resources, const std::string& scene,
                                                const std::string& file) {
    std::vector<SpriteProblem> problems;
    auto text = resources.LoadText("XML/" + scene + "_Quiz");
    if (!text) return problems;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) return problems;  // reported by the document checks

    // Every <Image> under a <Quiz>, with its line: option pictures and reference pictures alike.
    struct Named {
        std::string sprite, quiz;
        int line;
    };
    std::vector<Named> named;
    for (pugi::xml_node quiz : doc.document_element().children("Quiz")) {
        std::string id = quiz.child_value("ID");
        auto add = [&](pugi::xml_node image) {
            named.push_back({image.text().get(), id, LineAt(*text, image.offset_debug())});
        };
        for (pugi::xml_node image : quiz.children("Image")) add(image);
        for (pugi::xml_node option : quiz.child("OptionList").children("Option"))
            for (pugi::xml_node image : option.children("Image")) add(image);
    }
    if (named.empty()) return problems;

    std::string atlasPath = "art/" + scene + "Atlas";
    std::shared_ptr<engine::Atlas> atlas;
    {
        // Quiet during the load, since a failure is reported below as a problem of its own.
        engine::Log::SetStderr(false);
        atlas = engine::Atlas::Load(resources, atlasPath);
        engine::Log::SetStderr(true);
    }
    if (!atlas) {
        // One problem at the first picture's line stands for them all, since without an atlas each
        // name would fail for the same reason.
        problems.push_back({file + ":" + std::to_string(named.front().line),
                            "the quizzes name pictures, but the scene atlas " + atlasPath +
                                " is missing or malformed; add content/" + atlasPath + ".json with these sprites"});
        return problems;
    }
    for (const Named& n : named)
        if (!atlas->Has(n.sprite))
            problems.push_back({file + ":" + std::to_string(n.line), "quiz " + n.quiz + " names the picture \"" + n.sprite +
                                                                         "\", which the scene atlas " + atlasPath +
                                                                         " does not have; add it there or correct the name"});
    return problems;
}

}  // namespace wardsim

// Build tool: packs the SVG sources of one atlas into a single SVG page (rsvg-convert renders
// it to the atlas PNG) and writes where each sprite landed.
//   wardsim-artpack TABLE.json SRC_DIR OUT.svg OUT.layout.json [GENERATED_DIR]
// The sprite table gives each sprite's size; SRC_DIR/<sprite>.svg is drawn into that box, or
// GENERATED_DIR/<sprite>.svg when the atlas has no source of its own (the rhythm strips).
// A sprite without a source is left out of the layout, and the window draws it flat.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace {

struct Item {
    std::string name;
    int w = 0, h = 0, x = 0, y = 0;
};

constexpr int kPadding = 2;  // keeps filtering from bleeding a neighbour into an edge

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: wardsim-artpack TABLE.json SRC_DIR OUT.svg OUT.layout.json [GENERATED_DIR]\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": not valid JSON: " << e.what() << "\n";
        return 1;
    }
    if (!table.is_object() || !table.contains("sprites") || !table["sprites"].is_object()) {
        std::cerr << argv[1] << ": expected an object with \"sprites\"\n";
        return 1;
    }
    std::string srcDir = argv[2];
    std::vector<Item> items;
    std::vector<pugi::xml_document> docs;
    docs.reserve(table["sprites"].size());
    for (auto& [name, v] : table["sprites"].items()) {
        std::string file = srcDir + "/" + name + ".svg";
        if (!std::ifstream(file) && argc == 6) file = std::string(argv[5]) + "/" + name + ".svg";
        if (!std::ifstream(file)) continue;
        Item it{name, v.value("width", 0), v.value("height", 0)};
        if (it.w <= 0 || it.h <= 0) continue;
        pugi::xml_document doc;
        pugi::xml_parse_result r = doc.load_file(file.c_str());
        if (!r) {
            std::cerr << file << ": " << r.description() << " at byte " << r.offset << "\n";
            return 1;
        }
        if (std::string(doc.document_element().name()) != "svg") {
            std::cerr << file << ": the root element must be <svg>\n";
            return 1;
        }
        items.push_back(it);
        docs.push_back(std::move(doc));
    }
    // Shelves, tallest first: good enough for a few dozen sprites.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return items[a].h > items[b].h; });
    int pageW = 1024;
    for (auto& it : items) pageW = std::max(pageW, it.w + 2 * kPadding);
    int x = kPadding, y = kPadding, shelf = 0;
    for (auto i : order) {
        Item& it = items[i];
        if (x + it.w + kPadding > pageW) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        it.x = x;
        it.y = y;
        x += it.w + kPadding;
        shelf = std::max(shelf, it.h);
    }
    int pageH = std::max(1, y + shelf + kPadding);

    pugi::xml_document page;
    pugi::xml_node svg = page.append_child("svg");
    svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    svg.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    svg.append_attribute("width") = pageW;
    svg.append_attribute("height") = pageH;
    nlohmann::json layout = {{"name", table.value("name", std::string())}, {"width", pageW}, {"height", pageH},
                             {"sprites", nlohmann::json::object()}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        pugi::xml_node src = docs[i].document_element();
        pugi::xml_node box = svg.append_copy(src);
        if (!src.attribute("viewBox")) {
            std::ostringstream vb;
            vb << "0 0 " << src.attribute("width").as_int(it.w) << " " << src.attribute("height").as_int(it.h);
            box.append_attribute("viewBox") = vb.str().c_str();
        }
        for (const char* a : {"x", "y", "width", "height", "preserveAspectRatio", "xmlns"}) box.remove_attribute(a);
        box.append_attribute("x") = it.x;
        box.append_attribute("y") = it.y;
        box.append_attribute("width") = it.w;
        box.append_attribute("height") = it.h;
        box.append_attribute("preserveAspectRatio") = "none";
        layout["sprites"][it.name] = {{"x", it.x}, {"y", it.y}, {"width", it.w}, {"height", it.h}};
    }
    if (!page.save_file(argv[3], "  ")) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    std::ofstream out(argv[4]);
    out << layout.dump(1) << "\n";
    if (!out) {
        std::cerr << argv[4] << ": cannot write\n";
        return 1;
    }
    return 0;
}

// Build tool: writes the rhythm strips and 12-lead pages as SVG sources for the atlases.
//   wardsim-rhythmgen OUT_DIR
// A scene atlas that lists one of these sprite names (content/art/<X>Atlas.json) gets it;
// the art step looks for sources in content/art/src/<X>/ first, then in OUT_DIR.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "apps/wardsim/sdl/tools/RhythmStrip.h"

using namespace ward::rhythm;

namespace {

bool Write(const std::filesystem::path& dir, const std::string& name, const std::string& svg) {
    std::ofstream f(dir / (name + ".svg"));
    f << svg;
    if (!f) std::cerr << (dir / (name + ".svg")).string() << ": cannot write\n";
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wardsim-rhythmgen OUT_DIR\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    // The textbook strips, one per rhythm: rhythm_sinus, rhythm_af, ...
    for (Rhythm r : {Rhythm::Sinus, Rhythm::SinusTachycardia, Rhythm::AF, Rhythm::VF, Rhythm::VT, Rhythm::Asystole,
                     Rhythm::PEA})
        ok &= Write(dir, SpriteName(r), StripSvg(Defaults(r)));
    // 12-lead pages.
    ok &= Write(dir, "ecg_12lead_normal", TwelveLeadSvg(TwelveLead::Normal, 75));
    ok &= Write(dir, "ecg_12lead_inferior_stemi", TwelveLeadSvg(TwelveLead::InferiorStemiRightVentricle, 95));
    return ok ? 0 : 1;
}

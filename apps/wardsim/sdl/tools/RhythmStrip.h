// Rhythm strips drawn as SVG: a monitor strip of one rhythm (lead II) and a 12-lead page, on
// standard ECG paper (25 mm/s, 10 mm/mV). The traces are synthesised beat by beat from
// smooth waves, deterministic, so the same strip comes out on every build.
// wardsim-rhythmgen writes the strips the scene atlases name (rhythm_*, ecg_12lead_*).
#pragma once

#include <string>
#include <vector>

namespace ward::rhythm {

enum class Rhythm { Sinus, SinusTachycardia, AF, VF, VT, Asystole, PEA };

// The features that make a rhythm what it is; Defaults(r) gives the textbook form, and a
// scenario may change the rate to match its patient's monitor.
struct RhythmParams {
    Rhythm rhythm = Rhythm::Sinus;
    double rateBpm = 75;      // mean ventricular rate; ignored for VF and asystole
    double seconds = 6;       // length of the strip
    unsigned seed = 1;        // AF's irregularity and VF's chaos
};
RhythmParams Defaults(Rhythm r);

// Millivolts at `sampleHz` for the whole strip, lead II.
std::vector<double> Trace(const RhythmParams& p, double sampleHz = 250);

// Paper geometry shared by the drawing and whoever reads a strip back.
struct Paper {
    static constexpr double kPxPerMm = 6;
    static constexpr double kMmPerSecond = 25;
    static constexpr double kMmPerMillivolt = 10;
    static constexpr double PxPerSecond() { return kPxPerMm * kMmPerSecond; }
    static constexpr double PxPerMillivolt() { return kPxPerMm * kMmPerMillivolt; }
};

// One strip: grid, calibration pulse, "II" and the paper speed. The trace is the polyline
// with id "trace"; its points are (x px, y px) with y growing downwards from the baseline at
// half height. Width follows the length (150 px a second) plus the margin for the pulse.
std::string StripSvg(const RhythmParams& p);
inline constexpr double kStripHeight = 240;
inline constexpr double kStripMargin = 48;  // left of the trace: the 1 mV calibration pulse

// A 12-lead page in the usual layout: three rows of four 2.5 s columns (I aVR V1 V4 / II aVL
// V2 V5 / III aVF V3 V6) over a 10 s lead II rhythm strip. Each lead's trace is the polyline
// with id "lead-<name>", its baseline given by its attribute data-baseline (px).
enum class TwelveLead { Normal, InferiorStemiRightVentricle };
std::string TwelveLeadSvg(TwelveLead kind, double rateBpm);

// The lead names in drawing order (the rhythm strip is "II" again, id "lead-II-rhythm").
const std::vector<std::string>& TwelveLeadNames();

// "rhythm_sinus", "rhythm_af", ...: the sprite name of a strip of that rhythm.
std::string SpriteName(Rhythm r);

}  // namespace ward::rhythm

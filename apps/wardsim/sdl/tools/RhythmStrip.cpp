/*
 * Builds ECG traces in millivolts by adding Gaussian waves, and writes them as SVG text on a paper
 * grid. Beats places the R peaks, Sample adds up what beats, oscillations and noise give at one
 * moment, and TraceOf runs Sample over the strip in time order. StripSvg and TwelveLeadSvg paint
 * background and grid first, then labels and traces on top. Randomness comes from Lcg generators
 * seeded from the parameters, so equal parameters give equal text.
 */
#include "apps/wardsim/sdl/tools/RhythmStrip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace ward::rhythm {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Deterministic noise, so a strip is the same on every build.
struct Lcg {
    unsigned state;
    double Uniform() {  // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
};

struct Wave {
    double at;     // seconds from the R peak
    double mv;     // height
    double sigma;  // width
};

// Bell curve around w.at: {0, 1.2, 0.010} gives 1.2 at the R peak and about 0.73 at 0.01 s from
// it. sigma must not be zero, as it divides.
double Gauss(double t, const Wave& w) {
    double d = (t - w.at) / w.sigma;
    return w.mv * std::exp(-0.5 * d * d);
}

// One lead's shape of a normal beat; st raises the segment from J to the end of T.
struct LeadShape {
    // Heights in millivolts, negative for a downward wave. The order matters, since the tables
    // below fill the fields by position and leave st at 0.
    double p, q, r, s, t, st = 0;
};

// A beat around its R peak; rr stretches the T wave as the QT does with rate.
struct Beat {
    double rPeak;
    // The interval before this beat, in seconds.
    double rr;
};

// Sums the P, Q, R, S and T waves around one R peak; qrsScale moves Q and S outwards and widens
// the QRS without changing the wave heights.
double SupraventricularBeat(double t, const Beat& b, const LeadShape& l, bool withP, double qrsScale = 1) {
    // An rr of 0.8 s (75 a minute) gives k = 1. At 118 a minute rr is 0.51 s and k about 0.80,
    // which brings the T peak from 0.30 s to 0.24 s after R.
    double k = std::sqrt(std::clamp(b.rr, 0.3, 2.0) / 0.8);
    double dt = t - b.rPeak;
    if (dt < -0.4 || dt > 0.7) return 0;
    double pr = b.rr < 0.6 ? 0.13 : 0.17;
    double v = 0;
    if (withP) v += Gauss(dt, {-pr, l.p, 0.022});
    v += Gauss(dt, {-0.025 * qrsScale, l.q, 0.008 * qrsScale});
    v += Gauss(dt, {0, l.r, 0.010 * qrsScale});
    v += Gauss(dt, {0.025 * qrsScale, l.s, 0.009 * qrsScale});
    double tAt = 0.30 * k, tSigma = 0.045 * k;
    v += Gauss(dt, {tAt, l.t, tSigma});
    if (l.st != 0) {
        // A plateau from the J point to the end of T, smooth at both edges.
        auto rise = [](double x) { return 1 / (1 + std::exp(-x)); };
        // Product of two logistic steps: with k = 1 the plateau passes half height at 0.04 s and
        // again at 0.30 + 2 * 0.045 = 0.39 s.
        v += l.st * rise((dt - 0.04) / 0.008) * rise((tAt + 2 * tSigma - dt) / 0.02);
    }
    return v;
}

// Monomorphic VT: broad complexes with a discordant T.
double VentricularBeat(double t, const Beat& b) {
    double dt = t - b.rPeak;
    if (dt < -0.3 || dt > 0.5) return 0;
    return Gauss(dt, {0, 1.4, 0.040}) + Gauss(dt, {0.10, -0.5, 0.035}) + Gauss(dt, {0.22, -0.35, 0.05});
}

std::vector<Beat> Beats(const RhythmParams& p, double seconds, double firstAt) {
    std::vector<Beat> beats;
    // The floor of 10 keeps the zero rate of VF and asystole from dividing by zero; rr is then 6
    // s.
    double rr = 60.0 / std::max(p.rateBpm, 10.0);
    // A generator of its own, so the noise drawn for the samples does not shift the beats.
    Lcg rng{p.seed * 2654435761u + 7u};
    double t = firstAt;
    double prev = rr;
    // Goes one second past the end, so a beat just after the strip still adds its P wave inside
    // it.
    while (t < seconds + 1) {
        // The beat keeps the interval that led up to it; the first has none and gets the mean.
        beats.push_back({t, prev});
        double next = rr;
        // AF: irregularly irregular, between 0.6 and 1.4 times the mean interval.
        if (p.rhythm == Rhythm::AF) next = rr * (0.6 + 0.8 * rng.Uniform());
        prev = next;
        t += next;
    }
    return beats;
}

// One noise value is drawn per call, before the rhythm is looked at, so the results depend on
// calling it in sample order.
double Sample(const RhythmParams& p, const std::vector<Beat>& beats, const LeadShape& lead, double t, Lcg& noise,
              double phase) {
    double n = (noise.Uniform() - 0.5) * 0.012;
    switch (p.rhythm) {
        case Rhythm::Asystole:
            return 0.03 * std::sin(kTau * 0.25 * t + phase) + n;
        case Rhythm::VF: {
            // Coarse VF: several 4-7 Hz oscillations whose sum waxes and wanes.
            double env = 0.45 + 0.25 * std::sin(kTau * 0.35 * t + phase) + 0.1 * std::sin(kTau * 0.9 * t);
            // phase enters the sines with different factors, so another seed changes how they line
            // up and not just where the trace starts. env stays between 0.10 and 0.80, so the
            // envelope never reaches zero.
            double w = std::sin(kTau * 4.3 * t + phase) + 0.7 * std::sin(kTau * 5.9 * t + 1.3 * phase + 0.5) +
                       0.5 * std::sin(kTau * 7.1 * t + 2.1);
            return env * w * 0.6 + n;
        }
        default:
            break;
    }
    double v = n;
    if (p.rhythm == Rhythm::AF)  // fine fibrillatory waves instead of P waves
        v += 0.04 * std::sin(kTau * 6.1 * t + phase) + 0.03 * std::sin(kTau * 7.9 * t + 0.7);
    for (const Beat& b : beats) {
        // Only saves work: both beat shapes are already zero this far out.
        if (std::abs(t - b.rPeak) > 0.8) continue;
        switch (p.rhythm) {
            case Rhythm::VT:
                v += VentricularBeat(t, b);
                break;
            case Rhythm::AF:
                v += SupraventricularBeat(t, b, lead, false);
                break;
            case Rhythm::PEA:
                // Organised but slow and a little broad; small complexes.
                v += 0.85 * SupraventricularBeat(t, b, lead, true, 1.8);
                break;
            default:
                v += SupraventricularBeat(t, b, lead, true);
        }
    }
    return v;
}

const LeadShape kLeadII{0.16, -0.10, 1.20, -0.25, 0.30};

// Beats, noise and phase do not depend on the lead, so leads drawn from equal parameters have
// their R peaks at the same instants and differ by shape.
std::vector<double> TraceOf(const RhythmParams& p, const LeadShape& lead, double sampleHz, double firstAt) {
    auto beats = Beats(p, p.seconds, firstAt);
    Lcg noise{p.seed + 99u};
    double phase = 0.37 * p.seed;
    std::vector<double> out(static_cast<std::size_t>(p.seconds * sampleHz));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = Sample(p, beats, lead, static_cast<double>(i) / sampleHz, noise, phase);
    return out;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// ECG paper: 1 mm lines and heavier 5 mm lines over a w x h box at (x, y).
void Grid(std::ostringstream& svg, double x, double y, double w, double h) {
    constexpr double mm = Paper::kPxPerMm;
    std::ostringstream minor, major;
    // The 0.01 keeps a line on the far edge from being lost to rounding: a 948 px width takes i
    // from 0 to 158, and multiples of 5 go to the heavy path.
    for (int i = 0; i * mm <= w + 0.01; ++i) (i % 5 ? minor : major) << "M" << Num(x + i * mm) << " " << Num(y) << "v" << Num(h);
    for (int i = 0; i * mm <= h + 0.01; ++i) (i % 5 ? minor : major) << "M" << Num(x) << " " << Num(y + i * mm) << "h" << Num(w);
    svg << "<path d=\"" << minor.str() << "\" stroke=\"#f6cccc\" stroke-width=\"0.6\" fill=\"none\"/>\n";
    svg << "<path d=\"" << major.str() << "\" stroke=\"#e59a9a\" stroke-width=\"1.1\" fill=\"none\"/>\n";
}

void Polyline(std::ostringstream& svg, const std::string& id, const std::vector<double>& mv, double sampleHz, double x0,
              double baseline, const std::string& extra = "") {
    svg << "<polyline id=\"" << id << "\"" << extra << " fill=\"none\" stroke=\"#1a1a1a\" stroke-width=\"1.6\" "
        << "stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < mv.size(); ++i) {
        if (i) svg << ' ';
        // SVG y grows downwards, so the voltage is subtracted: 1.2 mV over a baseline of 132 lands
        // at 60.
        svg << Num(x0 + static_cast<double>(i) / sampleHz * Paper::PxPerSecond()) << ','
            << Num(baseline - mv[i] * Paper::PxPerMillivolt());
    }
    svg << "\"/>\n";
}

// The 1 mV, 0.2 s calibration pulse ending at x.
void Calibration(std::ostringstream& svg, double x, double baseline) {
    // The pulse is 30 px wide and 60 px high with 6 px feet, 42 px in all, so with x = 48 it
    // starts at 6.
    double w = 0.2 * Paper::PxPerSecond(), h = Paper::PxPerMillivolt();
    svg << "<path d=\"M" << Num(x - w - 12) << " " << Num(baseline) << "h6v" << Num(-h) << "h" << Num(w) << "v" << Num(h)
        << "h6\" fill=\"none\" stroke=\"#1a1a1a\" stroke-width=\"1.6\"/>\n";
}

void Text(std::ostringstream& svg, double x, double y, double size, const std::string& s, const char* anchor = "start") {
    svg << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\""
        << Num(size) << "\" text-anchor=\"" << anchor << "\" fill=\"#333333\">" << s << "</text>\n";
}

}  // namespace

RhythmParams Defaults(Rhythm r) {
    RhythmParams p;
    p.rhythm = r;
    switch (r) {
        case Rhythm::Sinus: p.rateBpm = 75; break;
        case Rhythm::SinusTachycardia: p.rateBpm = 118; break;
        case Rhythm::AF: p.rateBpm = 110; break;
        case Rhythm::VT: p.rateBpm = 180; break;
        case Rhythm::PEA: p.rateBpm = 40; break;
        case Rhythm::VF:
        case Rhythm::Asystole: p.rateBpm = 0; break;
    }
    return p;
}

// The first R peak at 0.35 s leaves room for its P wave, centred at 0.18 s or later.
std::vector<double> Trace(const RhythmParams& p, double sampleHz) {
    return TraceOf(p, kLeadII, sampleHz, 0.35);
}

std::string StripSvg(const RhythmParams& p) {
    constexpr double sampleHz = 250;
    double w = kStripMargin + p.seconds * Paper::PxPerSecond();
    // 12 px below the middle: at 240 px high this is 132, leaving 2.2 mV above and 1.8 mV below.
    double baseline = kStripHeight / 2 + 12;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(w) << "\" height=\"" << Num(kStripHeight)
        << "\" viewBox=\"0 0 " << Num(w) << " " << Num(kStripHeight) << "\">\n";
    svg << "<rect width=\"" << Num(w) << "\" height=\"" << Num(kStripHeight) << "\" fill=\"#fff7f5\"/>\n";
    Grid(svg, 0, 0, w, kStripHeight);
    Calibration(svg, kStripMargin, baseline);
    Text(svg, 6, 20, 16, "II");
    Text(svg, w - 8, kStripHeight - 8, 13, "25 mm/s   10 mm/mV", "end");
    Polyline(svg, "trace", Trace(p, sampleHz), sampleHz, kStripMargin, baseline);
    svg << "</svg>\n";
    return svg.str();
}

// Row by row, four to a row; the shapes table, the lookup in set and the row and column maths in
// TwelveLeadSvg depend on this order.
const std::vector<std::string>& TwelveLeadNames() {
    static const std::vector<std::string> names{"I", "aVR", "V1", "V4", "II", "aVL", "V2", "V5", "III", "aVF", "V3", "V6"};
    return names;
}

std::string TwelveLeadSvg(TwelveLead kind, double rateBpm) {
    // Four columns of 2.5 s use up the 10 s exactly; raising colSeconds alone would cut past the
    // end of the trace.
    constexpr double sampleHz = 250, colSeconds = 2.5, rowH = 150, rhythmSeconds = 10;
    // Normal axis and R-wave progression; the same order as TwelveLeadNames.
    std::vector<LeadShape> shapes{
        {0.10, -0.05, 0.80, -0.10, 0.25},  {-0.10, 0.0, 0.15, -0.70, -0.20}, {0.08, 0.0, 0.25, -1.00, 0.10},
        {0.10, 0.0, 1.40, -0.40, 0.45},    kLeadII,                           {0.05, 0.0, 0.40, -0.30, 0.10},
        {0.10, 0.0, 0.50, -1.30, 0.40},    {0.10, -0.05, 1.50, -0.20, 0.40}, {0.07, -0.05, 0.50, -0.20, 0.10},
        {0.10, -0.05, 0.80, -0.20, 0.20},  {0.10, 0.0, 0.90, -0.90, 0.45},   {0.10, -0.05, 1.10, -0.10, 0.30},
    };
    if (kind == TwelveLead::InferiorStemiRightVentricle) {
        // Right coronary occlusion: ST elevation in III above II, aVF; reciprocal depression in
        // I and aVL; the right ventricle's injury lifts V1 a little.
        auto set = [&](const char* lead, double st, double t, double q) {
            // lead must be one of the listed names, as its position is used directly as the index.
            // A q of 0 keeps the normal Q.
            auto& names = TwelveLeadNames();
            auto i = static_cast<std::size_t>(std::find(names.begin(), names.end(), lead) - names.begin());
            shapes[i].st = st;
            shapes[i].t = t;
            if (q != 0) shapes[i].q = q;
        };
        set("II", 0.25, 0.45, -0.12);
        set("III", 0.35, 0.50, -0.20);
        set("aVF", 0.30, 0.45, -0.15);
        set("I", -0.10, 0.05, 0);
        set("aVL", -0.20, -0.10, 0);
        set("V1", 0.10, 0.15, 0);
    }
    RhythmParams p = Defaults(Rhythm::Sinus);
    p.rateBpm = rateBpm;
    double colW = colSeconds * Paper::PxPerSecond();
    double w = kStripMargin + 4 * colW + 12;
    double h = 4 * rowH + 16;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(w) << "\" height=\"" << Num(h) << "\" viewBox=\"0 0 "
        << Num(w) << " " << Num(h) << "\">\n";
    svg << "<rect width=\"" << Num(w) << "\" height=\"" << Num(h) << "\" fill=\"#fff7f5\"/>\n";
    Grid(svg, 0, 0, w, h);
    auto& names = TwelveLeadNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Index 5, aVL, gives row 1, column 1 and a baseline of 8 + 150 + 90 = 248.
        std::size_t row = i / 4, col = i % 4;
        double baseline = 8 + row * rowH + rowH * 0.6;
        double x0 = kStripMargin + col * colW;
        if (col == 0) Calibration(svg, kStripMargin, baseline);
        // Every lead is cut from the same 10 s of beats, as the machine records them at once.
        RhythmParams whole = p;
        whole.seconds = rhythmSeconds;
        auto all = TraceOf(whole, shapes[i], sampleHz, 0.35);
        // Column 2 starts at sample 1250 and takes 625, so time runs on from the column before.
        auto from = static_cast<std::ptrdiff_t>(col * colSeconds * sampleHz);
        std::vector<double> part(all.begin() + from, all.begin() + from + static_cast<std::ptrdiff_t>(colSeconds * sampleHz));
        Text(svg, x0 + 6, baseline - rowH * 0.45, 15, names[i]);
        Polyline(svg, "lead-" + names[i], part, sampleHz, x0, baseline, " data-baseline=\"" + Num(baseline) + "\"");
        if (col > 0)
            svg << "<path d=\"M" << Num(x0) << " " << Num(baseline - 10) << "v20\" stroke=\"#1a1a1a\" stroke-width=\"1.4\"/>\n";
    }
    double baseline = 8 + 3 * rowH + rowH * 0.6;
    Calibration(svg, kStripMargin, baseline);
    Text(svg, 6, baseline - rowH * 0.45, 15, "II");
    RhythmParams whole = p;
    whole.seconds = rhythmSeconds;
    // Index 4 is II, with any ST changes made above, so it opens with the same beats as the II
    // column.
    Polyline(svg, "lead-II-rhythm", TraceOf(whole, shapes[4], sampleHz, 0.35), sampleHz, kStripMargin, baseline,
             " data-baseline=\"" + Num(baseline) + "\"");
    Text(svg, w - 8, h - 6, 13, "25 mm/s   10 mm/mV", "end");
    svg << "</svg>\n";
    return svg.str();
}

std::string SpriteName(Rhythm r) {
    switch (r) {
        case Rhythm::Sinus: return "rhythm_sinus";
        case Rhythm::SinusTachycardia: return "rhythm_sinus_tachycardia";
        case Rhythm::AF: return "rhythm_af";
        case Rhythm::VF: return "rhythm_vf";
        case Rhythm::VT: return "rhythm_vt";
        case Rhythm::Asystole: return "rhythm_asystole";
        case Rhythm::PEA: return "rhythm_pea";
    }
    return "rhythm_unknown";
}

}  // namespace ward::rhythm

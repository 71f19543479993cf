// The strips are read back from their SVG as a student reads a monitor: R waves, their
// spacing, their width, the P waves before them, the baseline between them.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

#include "apps/wardsim/sdl/tools/RhythmStrip.h"

using namespace ward::rhythm;

namespace {

constexpr double kHz = 250;  // one point per 4 ms, as drawn

// The millivolts of a polyline, one per point.
std::vector<double> ReadTrace(const pugi::xml_node& line, double baseline) {
    // SVG y grows downwards, so subtracting y from the baseline makes an upward deflection
    // positive. A missing points attribute reads as an empty string and gives an empty trace.
    std::vector<double> mv;
    std::istringstream in(line.attribute("points").value());
    double x = 0, y = 0;
    char comma = 0;
    while (in >> x >> comma >> y) mv.push_back((baseline - y) / Paper::PxPerMillivolt());
    return mv;
}

// Gives a null node when no id matches; its attributes read as empty, so the miss shows up later
// as a trace of the wrong length.
pugi::xml_node FindById(const pugi::xml_document& doc, const std::string& id) {
    return doc.find_node([&](pugi::xml_node n) { return id == n.attribute("id").value(); });
}

std::vector<double> StripTrace(Rhythm r) {
    pugi::xml_document doc;
    std::string svg = StripSvg(Defaults(r));
    EXPECT_TRUE(doc.load_string(svg.c_str()));
    EXPECT_STREQ(doc.document_element().name(), "svg");
    // This baseline must be the height at which StripSvg draws 0 mV; a difference would shift
    // every sample by the same amount.
    return ReadTrace(FindById(doc, "trace"), kStripHeight / 2 + 12);
}

// R peaks: local maxima above `share` of the tallest deflection, at least 200 ms apart.
std::vector<std::size_t> RPeaks(const std::vector<double>& v, double share = 0.5) {
    // The trace must not be empty: max_element would then return end(), which may not be
    // dereferenced.
    double top = *std::max_element(v.begin(), v.end());
    std::vector<std::size_t> peaks;
    // The threshold is relative, so without this floor the small wander of a flat line would count
    // as beats: a top of 0.08 mV would accept anything above 0.04.
    if (top < 0.3) return peaks;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        // Equal neighbours pass, so a flat-topped peak yields several candidates, which the
        // spacing rule below merges.
        if (v[i] < share * top || v[i] < v[i - 1] || v[i] < v[i + 1]) continue;
        // 0.2 s is 50 samples. Of two candidates closer than that the taller is kept, the earlier
        // on a tie, and the next distance is measured from the one kept.
        if (!peaks.empty() && i - peaks.back() < 0.2 * kHz) {
            if (v[i] > v[peaks.back()]) peaks.back() = i;
            continue;
        }
        peaks.push_back(i);
    }
    return peaks;
}

std::vector<double> Intervals(const std::vector<std::size_t>& peaks) {
    std::vector<double> rr;
    // n peaks give n - 1 intervals, none for fewer than two. Peaks at 200 and 388 give 188 / 250 =
    // 0.752 s.
    for (std::size_t i = 1; i < peaks.size(); ++i) rr.push_back((peaks[i] - peaks[i - 1]) / kHz);
    return rr;
}

double MeanRate(const std::vector<double>& rr) {
    // Beats over total time, not the mean of the single rates: intervals of 0.5 and 1.0 s give 120
    // / 1.5 = 80, where averaging 120 and 60 would give 90. Needs at least one interval.
    return 60.0 * rr.size() / std::accumulate(rr.begin(), rr.end(), 0.0);
}

// Standard deviation over mean, without a unit, so it serves for both intervals and heights.
// Values 0.6 and 1.0 have mean 0.8 and deviation 0.2, giving 0.25.
double Variation(const std::vector<double>& rr) {
    double mean = std::accumulate(rr.begin(), rr.end(), 0.0) / rr.size();
    double sq = 0;
    for (double x : rr) sq += (x - mean) * (x - mean);
    return std::sqrt(sq / rr.size()) / mean;
}

// Width of the R wave at half its height, in seconds.
double HalfWidth(const std::vector<double>& v, std::size_t peak) {
    std::size_t a = peak, b = peak;
    while (a > 0 && v[a] > v[peak] / 2) --a;
    while (b + 1 < v.size() && v[b] > v[peak] / 2) ++b;
    // Each side stops at the first sample at or below half height, or at the trace's end, so
    // widths come in steps of 4 ms: 3 samples either side give 6 / 250 = 0.024 s.
    return (b - a) / kHz;
}

// Highest value in a window given in seconds relative to the peak, negative meaning before it.
// Samples outside the trace are skipped; if none is inside, -10 comes back.
double MaxIn(const std::vector<double>& v, std::size_t peak, double from, double to) {
    double m = -10;
    for (double t = from; t <= to; t += 1 / kHz) {
        // Signed arithmetic, as an offset before the peak could wrap an unsigned index; rounding
        // absorbs the error that builds up in t.
        auto i = static_cast<std::ptrdiff_t>(peak) + static_cast<std::ptrdiff_t>(std::lround(t * kHz));
        if (i >= 0 && i < static_cast<std::ptrdiff_t>(v.size())) m = std::max(m, v[static_cast<std::size_t>(i)]);
    }
    return m;
}

enum class Qrs { Narrow, Broad, None };

// With Qrs::None the test reads only the rhythm; the rates, regularity and P wave fields are
// ignored.
struct Case {
    Rhythm rhythm;
    double minRate, maxRate;
    bool regular;
    Qrs qrs;
    bool pWaves;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << SpriteName(c.rhythm); }

class RhythmStrips : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(RhythmStrips, HaveTheFeaturesThatIdentifyThem) {
    const Case& c = GetParam();
    auto v = StripTrace(c.rhythm);
    // Fatal, because RPeaks cannot take an empty trace.
    ASSERT_EQ(v.size(), static_cast<std::size_t>(6 * kHz));
    auto peaks = RPeaks(v);
    if (c.qrs == Qrs::None) {
        if (c.rhythm == Rhythm::Asystole) {
            double most = 0;
            for (double x : v) most = std::max(most, std::abs(x));
            EXPECT_LT(most, 0.1) << "asystole is a flat line";
        } else {
            // VF: no isoelectric line anywhere, and deflections of changing size and spacing.
            std::size_t nearZero = 0;
            // Counts points that are both near zero and nearly level: 0.5 mV/s is a step of 0.002
            // mV between samples, so a steep crossing of zero is not taken for baseline.
            for (std::size_t i = 1; i < v.size(); ++i)
                nearZero += std::abs(v[i]) < 0.05 && std::abs(v[i] - v[i - 1]) * kHz < 0.5;
            EXPECT_LT(nearZero, v.size() / 20) << "VF has no flat baseline between complexes";
            ASSERT_GE(peaks.size(), 6u);
            EXPECT_GT(Variation(Intervals(peaks)), 0.1);
            std::vector<double> heights;
            for (auto p : peaks) heights.push_back(v[p]);
            EXPECT_GT(Variation(heights), 0.15) << "chaotic deflections, not one repeated complex";
            for (auto p : peaks) EXPECT_GT(HalfWidth(v, p), 0.05) << "no narrow QRS in VF";
        }
        return;
    }
    // Three peaks give two intervals, the fewest that can differ; a single one would always have a
    // variation of 0.
    ASSERT_GE(peaks.size(), 3u);
    auto rr = Intervals(peaks);
    double rate = MeanRate(rr);
    EXPECT_GE(rate, c.minRate);
    EXPECT_LE(rate, c.maxRate);
    if (c.regular) {
        EXPECT_LT(Variation(rr), 0.03) << "regular R-R";
    } else {
        EXPECT_GT(Variation(rr), 0.12) << "irregularly irregular R-R";
    }
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        double w = HalfWidth(v, peaks[i]);
        if (c.qrs == Qrs::Narrow) {
            EXPECT_LT(w, 0.05) << "beat " << i;
        } else {
            EXPECT_GT(w, 0.07) << "beat " << i;
        }
        // A P wave 100-180 ms before R; judged only where the last T wave is out of the way.
        bool clear = i > 0 ? rr[i - 1] >= 0.45 : peaks[i] > 0.3 * kHz;
        if (!clear || peaks[i] < 0.2 * kHz) continue;
        // After an R-R of 0.45 s this window lies 0.27 to 0.35 s past the previous R.
        double p = MaxIn(v, peaks[i], -0.18, -0.10);
        if (c.pWaves) {
            EXPECT_GT(p, 0.12) << "P wave before beat " << i;
        } else if (i == 0 || rr[i - 1] >= 0.8) {
            // Absence is judged only after a longer gap than presence, since the end of a T wave
            // in the window would read as a P wave.
            EXPECT_LT(p, 0.1) << "no P wave before beat " << i;
        }
    }
}

// The sprite names become test name suffixes, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(AllRhythms, RhythmStrips,
                         ::testing::Values(Case{Rhythm::Sinus, 70, 80, true, Qrs::Narrow, true},
                                           Case{Rhythm::SinusTachycardia, 115, 135, true, Qrs::Narrow, true},
                                           Case{Rhythm::AF, 90, 130, false, Qrs::Narrow, false},
                                           Case{Rhythm::VT, 165, 195, true, Qrs::Broad, false},
                                           Case{Rhythm::PEA, 35, 45, true, Qrs::Narrow, true},
                                           Case{Rhythm::VF, 0, 0, false, Qrs::None, false},
                                           Case{Rhythm::Asystole, 0, 0, false, Qrs::None, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return SpriteName(info.param.rhythm); });

TEST(RhythmStrips, RateFollowsTheParameterAndSpritesHaveDistinctNames) {
    RhythmParams p = Defaults(Rhythm::SinusTachycardia);
    p.rateBpm = 118;
    auto rr = Intervals(RPeaks(Trace(p, kHz)));
    // Peaks fall on whole samples while a beat at 118 lasts about 127.1 of them, hence a
    // tolerance.
    EXPECT_NEAR(MeanRate(rr), 118, 2);
    std::vector<std::string> names;
    for (Rhythm r : {Rhythm::Sinus, Rhythm::SinusTachycardia, Rhythm::AF, Rhythm::VF, Rhythm::VT, Rhythm::Asystole,
                     Rhythm::PEA})
        names.push_back(SpriteName(r));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

// ST level 80 ms after R against the PR segment, per lead, read from the 12-lead page.
std::map<std::string, double> StLevels(TwelveLead kind) {
    pugi::xml_document doc;
    std::string svg = TwelveLeadSvg(kind, 80);
    EXPECT_TRUE(doc.load_string(svg.c_str()));
    auto rhythmLine = FindById(doc, "lead-II-rhythm");
    auto rhythm = ReadTrace(rhythmLine, rhythmLine.attribute("data-baseline").as_double());
    EXPECT_EQ(rhythm.size(), static_cast<std::size_t>(10 * kHz));
    // Above the raised T waves of an infarct.
    auto peaks = RPeaks(rhythm, 0.75);
    EXPECT_EQ(peaks.size(), 13u) << "80 a minute for 10 s";
    std::map<std::string, double> st;
    const auto& names = TwelveLeadNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto line = FindById(doc, "lead-" + names[i]);
        EXPECT_TRUE(line) << names[i];
        auto v = ReadTrace(line, line.attribute("data-baseline").as_double());
        EXPECT_EQ(v.size(), static_cast<std::size_t>(2.5 * kHz)) << names[i];
        // Index modulo 4 is the column, so the names must run along the rows: index 5 is in column
        // 1, which starts at sample 625.
        auto from = static_cast<std::size_t>((i % 4) * 2.5 * kHz);
        // The column's beats, found on the rhythm strip recorded at the same time.
        std::vector<double> levels;
        for (auto p : peaks) {
            // Keeps 25 samples clear at each end, enough for the reads at r + 20 and r - 17, and
            // stops p - from from wrapping below zero. In the column from 625, a peak at 640 is
            // dropped and one at 700 gives r = 75.
            if (p < from + 0.1 * kHz || p + 0.1 * kHz >= from + v.size()) continue;
            std::size_t r = p - from;
            levels.push_back(v[r + static_cast<std::size_t>(0.08 * kHz)] - v[r - static_cast<std::size_t>(0.07 * kHz)]);
        }
        EXPECT_FALSE(levels.empty()) << names[i];
        st[names[i]] = levels.empty() ? 0 : std::accumulate(levels.begin(), levels.end(), 0.0) / levels.size();
    }
    return st;
}

TEST(TwelveLead, NormalHasNoStShiftAndInferiorStemiHasItsPattern) {
    for (auto& [lead, level] : StLevels(TwelveLead::Normal)) EXPECT_LT(std::abs(level), 0.05) << lead;

    auto st = StLevels(TwelveLead::InferiorStemiRightVentricle);
    for (const char* lead : {"II", "III", "aVF"}) EXPECT_GE(st[lead], 0.1) << lead << ": at least 1 mm elevation";
    EXPECT_GT(st["III"], st["II"]) << "right coronary: III above II";
    for (const char* lead : {"I", "aVL"}) EXPECT_LE(st[lead], -0.05) << lead << ": reciprocal depression";
    // V1 is not held to any level here.
    for (const char* lead : {"V2", "V3", "V4", "V5", "V6", "aVR"}) EXPECT_LT(std::abs(st[lead]), 0.05) << lead;
}

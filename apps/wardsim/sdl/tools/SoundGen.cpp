// Build tool: synthesises the game's short sounds as 16-bit mono WAV files, so no recording
// has to be committed. content/sounds/Clips.xml names them with their lengths.
//   wardsim-soundgen OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

// Deterministic noise: the same files on every build.
struct Noise {
    std::uint32_t state = 0x12345678u;
    double low = 0;  // a one-pole low-pass over the noise
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    }
};

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (double s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000))));
    return static_cast<bool>(f);
}

std::vector<double> Make(double seconds, const std::function<double(double t, Noise&)>& f) {
    std::vector<double> out(static_cast<std::size_t>(seconds * kRate));
    Noise n;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kRate, n);
    return out;
}

// Rises and falls over `len`, without clicks at either end.
double Envelope(double t, double len, double attack, double release) {
    if (t < attack) return t / attack;
    if (t > len - release) return std::max(0.0, (len - t) / release);
    return 1;
}

// One gurgle heard through the stethoscope: a burst of low bubbling (a wobbling tone in
// 150-500 Hz, broken into bubbles about 12 a second) over filtered noise.
struct Gurgle {
    double start, length, pitch, loudness;
};

double BowelSound(double t, Noise& n, const std::vector<Gurgle>& gurgles) {
    // The chest piece on the belly: a faint low rumble under everything.
    n.low = n.low * 0.97 + n.Next() * 0.03;
    double out = 0.15 * n.low;
    for (const Gurgle& g : gurgles) {
        double dt = t - g.start;
        if (dt < 0 || dt > g.length) continue;
        double env = std::sin(std::numbers::pi * dt / g.length);
        double bubbles = 0.5 + 0.5 * std::sin(kTau * 12 * dt + 3 * std::sin(kTau * 2.3 * dt));
        double f = g.pitch * (1 + 0.25 * std::sin(kTau * 5 * dt));
        out += g.loudness * env * bubbles * (std::sin(kTau * f * dt) + 0.3 * std::sin(kTau * 1.5 * f * dt) + 0.4 * n.low);
    }
    return 0.6 * out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wardsim-soundgen OUT_DIR\n";
        return 2;
    }
    std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    struct Out {
        const char* file;
        std::vector<double> samples;
    };
    std::vector<Out> outs;
    // An expiratory wheeze: a musical tone that wavers, over breathy noise, on the out-breath.
    outs.push_back({"wheeze.wav", Make(1.5, [](double t, Noise& n) {
                        double lowpass = n.low = n.low * 0.85 + n.Next() * 0.15;
                        double pitch = 420 + 30 * std::sin(kTau * 3 * t);
                        double tone = std::sin(kTau * pitch * t) + 0.4 * std::sin(kTau * 2 * pitch * t);
                        double breath = std::sin(std::numbers::pi * t / 1.5);
                        return breath * breath * (0.25 * tone + 0.9 * lowpass) * 0.8;
                    })});
    // A quiet normal breath: noise only.
    outs.push_back({"breath_normal.wav", Make(2.0, [](double t, Noise& n) {
                        n.low = n.low * 0.9 + n.Next() * 0.1;
                        double breath = std::sin(std::numbers::pi * t / 2.0);
                        return breath * n.low * 2.0;
                    })});
    // "Lub-dub" once a second, so it loops as a heartbeat.
    outs.push_back({"heartbeat.wav", Make(1.0, [](double t, Noise&) {
                        auto thump = [](double dt, double f) {
                            return dt < 0 || dt > 0.12 ? 0.0 : std::sin(kTau * f * dt) * std::exp(-dt * 35);
                        };
                        return 0.9 * thump(t - 0.05, 55) + 0.7 * thump(t - 0.33, 70);
                    })});
    outs.push_back({"monitor_beep.wav", Make(0.15, [](double t, Noise&) {
                        return 0.5 * std::sin(kTau * 1000 * t) * Envelope(t, 0.15, 0.005, 0.03);
                    })});
    outs.push_back({"click.wav", Make(0.05, [](double t, Noise& n) {
                        return (0.5 * std::sin(kTau * 1800 * t) + 0.3 * n.Next()) * std::exp(-t * 120);
                    })});
    outs.push_back({"correct.wav", Make(0.4, [](double t, Noise&) {
                        double f = t < 0.12 ? 660 : 990;
                        return 0.4 * std::sin(kTau * f * t) * Envelope(t, 0.4, 0.005, 0.2);
                    })});
    outs.push_back({"wrong.wav", Make(0.4, [](double t, Noise&) {
                        double sq = std::sin(kTau * 150 * t) > 0 ? 1 : -1;
                        return 0.25 * sq * Envelope(t, 0.4, 0.005, 0.1);
                    })});
    // Bowel sounds, four seconds each. Normal: irregular gurgles, a few every few seconds
    // (about 5 to 30 a minute). Hypoactive: one faint, short gurgle. Hyperactive: loud,
    // frequent, long rushes (borborygmi). Absent: the rumble alone; a student listens for
    // minutes before calling them absent, which the exercise text says.
    outs.push_back({"bowel_normal.wav", Make(4.0, [](double t, Noise& n) {
                        return BowelSound(t, n, {{0.3, 0.45, 260, 0.5}, {1.6, 0.3, 340, 0.35}, {2.9, 0.6, 220, 0.45}});
                    })});
    outs.push_back({"bowel_hypoactive.wav", Make(4.0, [](double t, Noise& n) {
                        return BowelSound(t, n, {{2.2, 0.25, 240, 0.18}});
                    })});
    outs.push_back({"bowel_hyperactive.wav", Make(4.0, [](double t, Noise& n) {
                        return BowelSound(t, n, {{0.1, 0.9, 300, 0.8}, {0.8, 0.5, 420, 0.6}, {1.3, 1.1, 250, 0.9},
                                                 {2.2, 0.4, 460, 0.6}, {2.5, 1.0, 330, 0.85}, {3.3, 0.6, 280, 0.7}});
                    })});
    outs.push_back({"bowel_absent.wav", Make(4.0, [](double t, Noise& n) { return BowelSound(t, n, {}); })});
    for (auto& o : outs)
        if (!WriteWav(dir + "/" + o.file, o.samples)) {
            std::cerr << dir << "/" << o.file << ": cannot write\n";
            return 1;
        }
    return 0;
}

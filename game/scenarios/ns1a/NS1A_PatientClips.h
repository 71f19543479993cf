#pragma once
// The asthma patient's clips: "asthma_laydown" (lying flat, fast shallow breaths), "asthma"
// (upright, leaning forward, shoulders rising with each breath) and "normal" (upright,
// resting against the backrest, calm breathing). All loops; "asthma_laydown" plays first.
namespace engine {
class Animation;
}

namespace ward {

struct NS1A_PatientClips {
    static void Add(engine::Animation& player);
};

}  // namespace ward

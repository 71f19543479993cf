#pragma once
// One sound: a name and a length, and for a real mixer either decoded samples or a content file
// to decode. The null backend needs only the length.
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds at pitch 1
    std::string file;  // content path of the encoded sound, if any
    int frequency = 0;  // samples per second per channel
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

}  // namespace engine

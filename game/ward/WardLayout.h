#pragma once
// Where the ward's fixed things stand, in metres (y up; the back wall, where the bed heads
// are, lies towards -z). Scenarios place their own beds, patients and waypoints from these.
#include "engine/math/Vec.h"

namespace ward {

struct WardLayout {
    static constexpr int kBedSpaces = 4;
    static constexpr float kRoomWidth = 14, kRoomDepth = 9, kRoomHeight = 3;
    static constexpr float kBackWallZ = -kRoomDepth / 2;
    static constexpr float kBedLength = 2.0f, kBedWidth = 0.95f;
    static constexpr float kMattressTop = 0.62f;  // the height a patient lies at
    // Centre of bed space n (1 to 4) on the floor; the bed's head touches the back wall.
    static constexpr engine::Vec3 BedSpace(int n) {
        return {-5.25f + 3.5f * static_cast<float>(n - 1), 0, kBackWallZ + 0.2f + kBedLength / 2};
    }
    static constexpr engine::Vec3 StationCentre() { return {0, 0, 3.2f}; }
    static constexpr engine::Vec3 DoorCentre() { return {kRoomWidth / 2, 0, 2.5f}; }
};

}  // namespace ward

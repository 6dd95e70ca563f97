// Feeds arbitrary bytes to the skeleton JSON reader, then poses and plays what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

// Parses the input with no atlas and drives the skeleton and its animation state directly, without
// a node or renderer between them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto data = engine::SkeletonData::parse(text, nullptr, "fuzz.json", error);
    if (!data) return 0;

    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    int track = 0;
    for (const engine::SkeletonAnimation& animation : data->animations()) {
        // Track numbers wrap at three: the fourth animation (track 3) shares track 0 with the
        // first, but is set without looping.
        state.setAnimation(track % 3, animation.name(), track % 2 == 0);
        state.addAnimation(track % 3, animation.name(), false, 0);
        ++track;
    }
    for (int frame = 0; frame < 4; ++frame) {
        // Time advances before the pose is applied, and world transforms are rebuilt before bounds
        // are read; four steps cover 1.48 seconds.
        state.update(0.37);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        (void)skeleton.getBoundingBox();
    }
    skeleton.setToSetupPose();
    return 0;
}

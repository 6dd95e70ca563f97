// Skeleton JSON read with an atlas attached: the input is atlas text, a NUL byte, then the JSON.
// What both readers accept is posed, played, bounded and drawn.
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "io/FileUtils.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "scene/SkeletonNode.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

// Cuts the input in two and parses the atlas first, because the JSON reader is handed the result.
// An accepted skeleton gets its animations spread over a node's tracks, then alternates updates
// with bounds and drawing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace engine;
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    // Only the first NUL splits, so later ones stay in the JSON. For "ab", NUL, "cd" the split is
    // 2, giving "ab" and "cd".
    const std::size_t split = input.find('\0');
    if (split == std::string::npos) return 0;
    std::string error;
    std::shared_ptr<const Atlas> atlas = Atlas::parse(input.substr(0, split), "fuzz/fuzz.atlas", error);
    if (!atlas) return 0;
    auto data = SkeletonData::parse(input.substr(split + 1), atlas, "fuzz/fuzz.json", error);
    if (data) {
        RefPtr<SkeletonNode> node = SkeletonNode::createWithData(data);
        int track = 0;
        for (const SkeletonAnimation& animation : data->animations()) {
            node->setAnimation(track % 3, animation.name(), track % 2 == 0);
            node->addAnimation(track % 3, animation.name(), false, 0);
            ++track;
        }
        SoftwareRenderer renderer(32, 32);
        for (int frame = 0; frame < 4; ++frame) {
            node->update(0.37f);
            (void)node->getBoundingBox();
            renderer.renderNode(node.get(), AffineTransform::IDENTITY);
        }
        node->setToSetupPose();
    }
    // The node's RefPtr has left scope by now, so draining drops what the pool still holds before
    // the texture cache is reset, and one input's state does not reach the next.
    ReleasePool::current().drain();
    TextureCache::getInstance()->reset();
    FileUtils::getInstance()->clearMissingAssets();
    LogCapture::instance().clear();
    return 0;
}

// Particle descriptions: any property list builds a particle system (its embedded picture
// inflated and decoded), which then emits, moves and draws without fault.
#include <cstdint>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "io/PlistReader.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    std::string error;
    if (auto description = PlistReader::readData(data, size, "fuzz.plist", &error)) {
        RefPtr<ParticleSystem> system = ParticleSystem::createWithDictionary(*description, "fuzz.plist");
        SoftwareRenderer renderer(32, 32);
        for (int frame = 0; frame < 3; ++frame) {
            system->update(0.25f);
            renderer.renderNode(system.get(), AffineTransform::IDENTITY);
        }
    }
    // Each input decodes its own picture and is said afresh.
    ReleasePool::current().drain();
    TextureCache::getInstance()->reset();
    ParticleSystem::forgetFailedFiles();
    LogCapture::instance().clear();
    return 0;
}

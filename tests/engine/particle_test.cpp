// Particle systems from property-list descriptions: emission, duration, stop and reset,
// auto-remove, textures (embedded or by file), drawing, and bad descriptions.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/Random.h"
#include "io/Image.h"
#include "io/Value.h"
#include "render/SoftwareRenderer.h"
#include "render_fixture.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace engine::picturetest {
namespace {

using Keys = std::map<std::string, std::string>;  // key -> value element, e.g. "<real>2</real>"

// Turns key maps into property-list files in a temporary asset folder, creates particle systems
// from them and checks what they do as frames pass. A test usually starts from stillBurst and
// overrides single entries; plist then builds the text, which must be on disk before
// ParticleSystem::create reads it. Time advances through frames() in steps of a sixtieth of a
// second, so expected counts are emission rate times elapsed time. Drawing is checked by rendering
// into small software canvases and reading pixels back.
std::string real(double v) { return "<real>" + Value::formatDouble(v) + "</real>"; }
std::string text(const std::string& s) { return "<string>" + s + "</string>"; }

// Values go in exactly as given, with no escaping, so a test can pass a whole dict or array
// element where a number belongs. The map keeps keys unique and sorted, which makes the text the
// same on every run; tests that cut it at a fixed length rely on that.
std::string plist(const Keys& keys) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) out += "  <key>" + key + "</key>" + value + "\n";
    return out + "</dict>\n</plist>\n";
}

// A still burst: particles stay where they are born, white, 10 points wide.
Keys stillBurst(double maxParticles, double life, double duration) {
    // The emission rate follows from the first two values: 100 particles with a lifespan of 2 s
    // give 50 births per second. A duration of -1 means endless emission. Speed, gravity and the
    // variances are left out, so the tests lean on their defaults to keep particles in place and
    // equally long-lived.
    return {{"maxParticles", real(maxParticles)},
            {"particleLifespan", real(life)},
            {"duration", real(duration)},
            {"startParticleSize", real(10)},
            {"finishParticleSize", real(10)},
            {"startColorRed", real(1)},
            {"startColorGreen", real(1)},
            {"startColorBlue", real(1)},
            {"startColorAlpha", real(1)},
            {"finishColorRed", real(1)},
            {"finishColorGreen", real(1)},
            {"finishColorBlue", real(1)},
            {"finishColorAlpha", real(1)},
            {"blendFuncSource", "<integer>1</integer>"},
            {"blendFuncDestination", "<integer>771</integer>"}};
}

// Encodes three bytes at a time as four characters of six bits each. A last group of one or two
// bytes is filled up with zero bits and marked with two or one '=' characters: the single byte
// 0x1f gives indexes 7 and 48, so the result is "Hw==". Empty input gives an empty string.
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& bytes) {
    // The zeroed struct leaves zlib's allocator pointers null, which selects its default
    // allocator; deflateInit2 reads them, so they must be set before it runs.
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // Adding 16 to the window size of 15 makes zlib write a gzip header and trailer instead of its
    // own. EXPECT is used because ASSERT returns without a value and cannot compile in a function
    // that returns a vector.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // A single deflate call with Z_FINISH reaches the end of the stream only if the output has
    // room for all of it. deflateBound gives the upper limit for this input, and 32 bytes are
    // added as slack.
    std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    // zlib declares the input pointer without const but does not write through it when
    // compressing.
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case; total_out is the real length, and without this cut
    // the encoded data would end in stray zero bytes.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Adds a fixed random seed and a write-then-create helper to the shared picture set-up. The base
// SetUp has to run first because it makes the temporary folder that make() writes into. Seeding
// before each test keeps particle behaviour repeatable whatever tests ran earlier.
class ParticleSystemTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Random::instance().seed(7);
    }
    /// Writes the description `name` and creates a system from it.
    ParticleSystem* make(const std::string& name, const Keys& keys) {
        // The name may contain a subfolder such as fx/stars.plist; writeFile creates the folders.
        // Reusing a name within a test overwrites the earlier description.
        writeFile(name, plist(keys));
        return ParticleSystem::create(name);
    }
};

TEST_F(ParticleSystemTest, EmitsMaxParticlesOverLifespanPerSecond) {
    ParticleSystem* system = make("steady.plist", stillBurst(100, 2, -1));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50);
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(system->getFileName(), "steady.plist");

    // Not in a running scene: nothing happens.
    RefPtr<ParticleSystem> keep(system);
    // The system has no parent yet, so the handle above holds a reference to it while frames pass.
    frames(30);
    EXPECT_EQ(system->getParticleCount(), 0);

    Layer* layer = runLayerScene();
    layer->addChild(system);
    // 60 frames are one second, so 50 births are due. The tolerance of one allows for a birth that
    // falls just before or after a frame boundary.
    frames(60);
    EXPECT_NEAR(system->getParticleCount(), 50, 1);
    frames(60);
    EXPECT_NEAR(system->getParticleCount(), 99, 1);
    // Two more seconds bring 100 further births, but each particle lives only 2 s, so the count
    // has to stay near the limit of 100 instead of doubling.
    frames(120);
    EXPECT_NEAR(system->getParticleCount(), 99, 1) << "births and deaths balance at the cap";
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, FiniteDurationThenAutoRemoveOnceTheLastParticleDied) {
    Layer* layer = runLayerScene();
    ParticleSystem* kept = make("burst.plist", stillBurst(20, 1, 0.5));
    // Reads the file that make() has just written, so the two systems differ in nothing but the
    // auto-remove flag.
    ParticleSystem* removed = ParticleSystem::create("burst.plist");
    removed->setAutoRemoveOnFinish(true);
    layer->addChild(kept);
    layer->addChild(removed);

    // The rate is 20 per second for 0.5 s, so about ten particles are born. The last ones appear
    // near 0.5 s and die near 1.5 s, which is why the system must still be attached at 1.2 s and
    // gone by 1.7 s.
    frames(36);  // 0.6 s: emission is over, particles live on
    EXPECT_FALSE(removed->isActive());
    EXPECT_GT(removed->getParticleCount(), 0);
    EXPECT_EQ(removed->getParent(), layer);
    frames(36);  // 1.2 s: the first ones have died
    EXPECT_EQ(removed->getParent(), layer);
    frames(30);  // 1.7 s: all dead
    // The removal is checked through the layer's child count. The layer may have held the last
    // reference, so the removed pointer is not used again after these frames.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(kept->getParent(), layer);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_FALSE(kept->isActive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOutAndResetStartsAgain) {
    Layer* layer = runLayerScene();
    ParticleSystem* system = make("smoke.plist", stillBurst(60, 1, -1));
    layer->addChild(system);
    frames(30);
    // The rate is 60 per second, so half a second gives about 30 particles, none of them older
    // than its 1 s lifespan.
    const int live = system->getParticleCount();
    EXPECT_NEAR(live, 30, 1);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    frames(1);
    EXPECT_LE(system->getParticleCount(), live) << "no new particles";
    // With the single frame above this makes 62 frames, just over the 1 s lifespan, so even a
    // particle born right before the stop has died.
    frames(61);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), layer) << "auto-remove is off by default";

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    frames(30);
    EXPECT_NEAR(system->getParticleCount(), 30, 1);
    // A reset in the middle of emission drops the living particles at once, without waiting for a
    // frame.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);

    system->setDuration(0.25f);
    system->resetSystem();
    // 20 frames are a third of a second, past the new duration of 0.25 s.
    frames(20);
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleSystemTest, EmbeddedTextureDataIsInflatedAndDecoded) {
    Image dot;
    // Width and height differ so that a swap of the two while decoding would show.
    ASSERT_TRUE(dot.initWithColor(4, 6, Color4B(255, 0, 0, 255)));
    Keys keys = stillBurst(10, 1, -1);
    keys["textureFileName"] = text("embedded_only.png");
    // The loader has to undo these steps in reverse: base64, then gzip, then PNG. The file named
    // in textureFileName is never written, so a lookup by name would show up in missingAssets.
    keys["textureImageData"] = text(base64(gzip(dot.encodePng(false))));
    ParticleSystem* system = make("embedded.plist", keys);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getContentSize(), Size(4, 6));
    EXPECT_EQ(system->getTexture()->getPixel(1, 1), Color4B(255, 0, 0, 255));
    EXPECT_TRUE(files()->missingAssets().empty()) << "the embedded picture stands in for the file";

    // Damaged data: a white dot and an error naming the description.
    keys["textureImageData"] = text(base64(std::vector<std::uint8_t>{0x1f, 0x8b, 8, 0, 1, 2, 3}));
    // This file is not written either. The seven data bytes are shorter than the ten-byte header
    // of a gzip stream, so nothing can be inflated and the built-in dot is expected.
    keys["textureFileName"] = text("other.png");
    ParticleSystem* damaged = make("damaged.plist", keys);
    EXPECT_TRUE(logged("damaged.plist"));
    ASSERT_NE(damaged->getTexture(), nullptr);
    EXPECT_EQ(damaged->getTexture()->getPixelsWide(), ParticleSystem::DEFAULT_DOT_SIZE);
}

TEST_F(ParticleSystemTest, TextureByFileBesideTheDescriptionOrMissing) {
    writePng("fx/star.png", 5, 5, Color4B(0, 255, 0, 255));
    Keys keys = stillBurst(10, 1, -1);
    keys["textureFileName"] = text("star.png");
    // The search path holds only the temporary folder itself, so the bare name star.png can be
    // found only by looking in fx, the folder of the description.
    ParticleSystem* system = make("fx/stars.plist", keys);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 5);

    keys["textureFileName"] = text("nowhere.png");
    ParticleSystem* missing = make("lost.plist", keys);
    EXPECT_TRUE(logged("missing asset: nowhere.png"));
    ASSERT_NE(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getTexture()->getPixelsWide(), ParticleSystem::DEFAULT_DOT_SIZE);
}

TEST_F(ParticleSystemTest, ATextureNameThatLeavesTheAssetFoldersIsRefused) {
    // A picture in a folder beside the asset folder, named from a description in a subfolder.
    const std::string escaping = folderBeside() + "/star.png";
    writePng(escaping, 5, 5, Color4B(0, 255, 0, 255));
    // The folder must exist before the check below, because the file system resolves "fx/.." only
    // if fx is really there.
    std::filesystem::create_directories(path("fx"));
    // Proves that the picture can be reached by this path, so the dot seen later comes from the
    // refusal and not from a file that was absent.
    ASSERT_TRUE(std::filesystem::exists(path("fx/../" + escaping)));

    Keys keys = stillBurst(10, 1, -1);
    // The escaping path already starts with "../" as seen from the temporary folder. The
    // description lies one level deeper in fx, so it needs one more step up.
    keys["textureFileName"] = text("../" + escaping);
    ParticleSystem* system = make("fx/stars.plist", keys);
    EXPECT_TRUE(logged("fx/stars.plist: the file name \"../" + escaping + "\" leaves the asset folders; refused"));
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), ParticleSystem::DEFAULT_DOT_SIZE) << "the white dot stands in";
    EXPECT_TRUE(system->isActive());
    EXPECT_TRUE(files()->missingAssets().empty()) << "refused, not missing";
}

TEST_F(ParticleSystemTest, DrawnAsQuadsUnderTheirParentsTransform) {
    Layer* layer = runLayerScene();
    // The holder is fully transparent and adds no colour of its own. It is 20 points wide and
    // centred on (100, 100), so its lower left corner, the origin for its children, is at (90,
    // 90).
    Sprite* holder = Sprite::createWithTexture(Texture2D::createFilled(20, 20, Color4B(0, 0, 0, 0)));
    holder->setPosition(100, 100);
    layer->addChild(holder);
    Keys keys = stillBurst(5, 1, -1);
    // Green and blue are zero at both the start and the finish, so the particle is pure red at
    // whatever age it is drawn.
    keys["startColorGreen"] = real(0);
    keys["startColorBlue"] = real(0);
    keys["finishColorGreen"] = real(0);
    keys["finishColorBlue"] = real(0);
    ParticleSystem* system = make("red.plist", keys);
    system->setPosition(0, 0);  // the lower left corner of the holder
    system->setScale(-2, 2);    // negative scales mirror, they do not hide
    system->setRotation(-40);
    holder->addChild(system);
    frames(30);
    ASSERT_GT(system->getParticleCount(), 0);

    SoftwareRenderer screen(200, 200);
    screen.renderScene(director()->getRunningScene());
    // The quad's centre is at (90, 90). Scaled by 2 it reaches 10 points to each side, which takes
    // in (80, 90); unscaled it would reach only 5. The point (120, 120) is about 42 points away,
    // beyond the corners at any rotation.
    EXPECT_EQ(screen.pixelAt(90, 90), Color4B(255, 0, 0, 255));
    EXPECT_EQ(screen.pixelAt(80, 90), Color4B(255, 0, 0, 255)) << "20 points wide at scale 2";
    EXPECT_EQ(screen.pixelAt(120, 120), Color4B(0, 0, 0, 255));

    system->setVisible(false);
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(screen.pixelAt(90, 90), Color4B(0, 0, 0, 255));
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBorn) {
    Layer* layer = runLayerScene();
    // One particle of 2 s: the emission rate is 0.5 per second, so it is born after 2 s.
    ParticleSystem* system = make("one.plist", stillBurst(1, 2, -1));
    system->setPosition(50, 50);
    layer->addChild(system);
    // Birth is due after 120 frames; five more make sure that the particle exists, and it still
    // has most of its 2 s to live.
    frames(125);
    ASSERT_EQ(system->getParticleCount(), 1);
    system->setPosition(150, 150);

    SoftwareRenderer screen(200, 200);
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(screen.pixelAt(50, 50), Color4B(255, 255, 255, 255));
    EXPECT_EQ(screen.pixelAt(150, 150), Color4B(0, 0, 0, 255));

    // No frame passes between the two renderings, so the position type has to take effect when
    // drawing, even for a particle that is already alive.
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(screen.pixelAt(150, 150), Color4B(255, 255, 255, 255));
}

TEST_F(ParticleSystemTest, MovesByGravityAndAroundARadius) {
    Layer* layer = runLayerScene();
    Keys falling = stillBurst(1, 2, -1);
    // After about half a second the fall is 0.5 * 100 * 0.25 = 12.5 points. Drawn around y = 5,
    // the particle's centre is near -7.5 and its upper edge near -2.5, below the canvas.
    falling["gravityy"] = real(-100);
    ParticleSystem* gravity = make("fall.plist", falling);
    layer->addChild(gravity);

    Keys circling = stillBurst(1, 2, -1);
    circling["emitterType"] = "<integer>1</integer>";
    // Equal maximum and minimum radius keep the distance at 40 throughout the particle's life, so
    // only the angle changes.
    circling["maxRadius"] = real(40);
    circling["minRadius"] = real(40);
    circling["rotatePerSecond"] = real(90);
    ParticleSystem* radius = make("circle.plist", circling);
    EXPECT_EQ(radius->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    layer->addChild(radius);

    frames(150);  // born after 2 s, about half a second old
    ASSERT_EQ(gravity->getParticleCount(), 1);
    ASSERT_EQ(radius->getParticleCount(), 1);
    // Rendered at the origin, the falling particle has left the canvas below.
    SoftwareRenderer screen(10, 10);
    screen.renderNode(gravity, AffineTransform::translation(5, 5));
    EXPECT_EQ(screen.pixelAt(5, 5), Color4B(0, 0, 0, 0));
    // The circling one sits 40 points from its centre, not at it.
    SoftwareRenderer around(100, 100);
    around.renderNode(radius, AffineTransform::translation(50, 50));
    EXPECT_EQ(around.pixelAt(50, 50), Color4B(0, 0, 0, 0));
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (around.pixelAt(x, y).a) {
                // Distances are measured from pixel centres, hence the half. A 10-point square
                // reaches about 7.1 points from its centre to a corner, so lit pixels may lie that
                // far from the circle; the tolerance of 8 covers this.
                float dx = x + 0.5f - 50, dy = y + 0.5f - 50;
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 40, 8);
                ++lit;
            }
    // Without this check the loop would also pass on an empty canvas.
    EXPECT_GT(lit, 0);
}

TEST_F(ParticleSystemTest, BadDescriptionsGiveEmptyInactiveSystems) {
    // Covers text that does not parse and well-formed lists whose root is not a dictionary. The
    // cut at 120 characters falls inside the closing tag of the first entry, so the dictionary is
    // never closed.
    const struct {
        const char* name;
        std::string content;
    } broken[] = {
        {"empty.plist", ""},
        {"not-xml.plist", "maxParticles = 5"},
        {"truncated.plist", plist(stillBurst(5, 1, -1)).substr(0, 120)},
        {"array.plist", "<plist version=\"1.0\"><array><real>1</real></array></plist>"},
        {"string.plist", "<plist version=\"1.0\"><string>particles</string></plist>"},
    };
    Layer* layer = runLayerScene();
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        // Clearing the log per case ensures that the message found below belongs to this
        // description.
        LogCapture::instance().clear();
        writeFile(c.name, c.content);
        // The handle keeps the system alive after auto-remove has detached it, so its count and
        // parent can still be read.
        RefPtr<ParticleSystem> system = ParticleSystem::create(c.name);
        ASSERT_NE(system.get(), nullptr);
        EXPECT_TRUE(logged(c.name));
        EXPECT_FALSE(system->isActive());
        system->setScale(2);
        system->setAutoRemoveOnFinish(true);
        layer->addChild(system.get());
        frames(2);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_EQ(system->getParent(), nullptr) << "an empty system with auto-remove leaves at once";
    }

    LogCapture::instance().clear();
    ParticleSystem* missing = ParticleSystem::create("NoSuchParticle.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(logged("missing asset: NoSuchParticle.plist"));
    EXPECT_FALSE(missing->isActive());
    // A reset must not bring a system without a description to life: the count still has to be
    // zero after five frames.
    missing->resetSystem();
    layer->addChild(missing);
    frames(5);
    EXPECT_EQ(missing->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AFailedDescriptionOrEmbeddedPictureIsReportedOnceForTheRun) {
    writeFile("damaged.plist", plist(stillBurst(5, 1, -1)).substr(0, 120));
    Keys keys = stillBurst(10, 1, -1);
    keys["textureImageData"] = text(base64(std::vector<std::uint8_t>{0x1f, 0x8b, 8, 0, 1, 2, 3}));
    writeFile("refused.plist", plist(keys));
    // The two failures differ in effect: a damaged description gives an inactive system, while a
    // bad embedded picture only replaces the texture and leaves the system emitting. In both cases
    // the later rounds must repeat the result without repeating the message.
    for (int burst = 0; burst < 5; ++burst) {
        EXPECT_FALSE(ParticleSystem::create("damaged.plist")->isActive());
        ParticleSystem* refused = ParticleSystem::create("refused.plist");
        EXPECT_TRUE(refused->isActive());
        EXPECT_EQ(refused->getTexture()->getPixelsWide(), ParticleSystem::DEFAULT_DOT_SIZE);
        ParticleSystem::create("NoSuchParticle.plist");
    }
    EXPECT_EQ(files()->readCount("damaged.plist"), 1) << "not read again at every burst";
    EXPECT_EQ(loggedTimes("damaged.plist"), 1);
    EXPECT_EQ(loggedTimes("refused.plist: textureImageData is not a usable picture"), 1);
    EXPECT_EQ(files()->missingAssets().size(), 1u);

    // Clearing the remembered failures makes the next create read the file again, which raises the
    // read count from 1 to 2. The fixture does the same before each test, so failures do not carry
    // over.
    ParticleSystem::forgetFailedFiles();  // a new run
    ParticleSystem::create("damaged.plist");
    EXPECT_EQ(files()->readCount("damaged.plist"), 2);
}

TEST_F(ParticleSystemTest, OddValuesAreClampedNotFatal) {
    // The order matters, because the checks at the end address cases 1, 2 and 6 by index. The
    // cases mix wrong types, non-finite words, negative values and numbers such as 1e300 that no
    // integer can hold.
    const Keys odd[] = {
        {{"maxParticles", text("lots")}, {"particleLifespan", real(1)}},
        {{"maxParticles", real(1e300)}, {"particleLifespan", real(1e-30)}, {"duration", real(0.05)}},
        {{"maxParticles", real(-5)}, {"particleLifespan", real(-1)}},
        {{"maxParticles", real(50)}, {"particleLifespan", text("nan")}, {"startParticleSize", text("inf")}},
        {{"maxParticles", "<dict><key>a</key><real>1</real></dict>"}, {"duration", "<array/>"}},
        {{"maxParticles", real(20)}, {"particleLifespan", real(0.5)}, {"particleLifespanVariance", real(10)},
         {"startParticleSize", real(-100)}, {"blendFuncSource", "<integer>12345</integer>"},
         {"emitterType", "<integer>7</integer>"}, {"unknownKey", text("ignored")},
         {"startColorRed", real(40)}, {"finishColorAlpha", real(-3)}},
        {{"maxParticles", real(5)}, {"particleLifespan", real(1)}, {"blendFuncSource", real(1e30)},
         {"blendFuncDestination", real(-1e30)}},
    };
    Layer* layer = runLayerScene();
    std::vector<ParticleSystem*> systems;
    for (const Keys& keys : odd) {
        SCOPED_TRACE(systems.size());
        ParticleSystem* system = make("odd" + std::to_string(systems.size()) + ".plist", keys);
        ASSERT_NE(system, nullptr);
        EXPECT_LE(system->getTotalParticles(), ParticleSystem::MAX_TOTAL_PARTICLES);
        EXPECT_GE(system->getTotalParticles(), 0);
        layer->addChild(system);
        systems.push_back(system);
    }
    frames(30);
    SoftwareRenderer screen(64, 64);
    // No pixels are compared here; drawing only has to get through systems with odd sizes, colours
    // and blend factors.
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(systems[1]->getTotalParticles(), ParticleSystem::MAX_TOTAL_PARTICLES);
    // The duration of 0.05 s is three frames, long past after 30.
    EXPECT_FALSE(systems[1]->isActive()) << "its short duration is over";
    EXPECT_EQ(systems[2]->getParticleCount(), 0) << "nothing to emit";
    EXPECT_EQ(systems[6]->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED) << "factors past any GL enum";
}

}  // namespace
}  // namespace engine::picturetest

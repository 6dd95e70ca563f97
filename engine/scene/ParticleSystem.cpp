/*
 * Emits, moves and draws particles as set up by a property-list description. Initialisation first
 * empties the system, then reads numbers with fallbacks and finds a texture, so a description that
 * fails leaves a system that emits nothing. Each frame update adds the particles that are due,
 * ages and moves the live ones, and can take the finished system out of its parent; draw turns
 * each particle into one textured quad. A particle stores its offset from the emitter and the
 * emitter's place at birth, and draw combines the two according to the position type. Failed
 * description files are remembered in a set shared by all systems, so they are not tried and
 * reported again.
 */
#include "scene/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "base/Log.h"
#include "base/Random.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "io/PlistReader.h"
#include "io/Value.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

namespace engine {

namespace {

// Embedded pictures are small; anything that inflates beyond this is not one.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;

// A uniform value from -1 to 1 from the one random source.
float random11() { return static_cast<float>(random32() / 4294967295.0 * 2.0 - 1.0); }

// A number under `key`; `fallback` when absent or not a finite number.
float number(const Value& dict, const char* key, float fallback = 0) {
    const Value* v = dict.find(key);
    // Containers, raw data and null count as absent; other kinds, strings included, go through
    // asDouble.
    if (!v || v->isNull() || v->isArray() || v->isDict() || v->isData()) return fallback;
    double d = v->asDouble();
    if (!std::isfinite(d)) return fallback;
    // Keep what a float can hold; absurd magnitudes become the largest float of that sign.
    d = std::clamp(d, -3.0e38, 3.0e38);
    return static_cast<float>(d);
}

// The list is narrower than what GL defines: GL_SRC_ALPHA_SATURATE and the constant-colour factors
// are rejected and so end up as the fallback.
bool knownBlendFactor(int value) {
    switch (value) {
        case GL_ZERO: case GL_ONE: case GL_SRC_COLOR: case GL_ONE_MINUS_SRC_COLOR: case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA: case GL_DST_ALPHA: case GL_ONE_MINUS_DST_ALPHA: case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
            return true;
        default:
            return false;
    }
}

// A GL blend factor under `key`; `fallback` when absent, not a whole number or not a factor.
int blendFactorOf(const Value& dict, const char* key, int fallback) {
    // The fallback passes through a float unharmed, since whole numbers of this size are exact
    // there. A value such as 1.5 is in range but fails the floor test and gives the fallback.
    const float value = number(dict, key, static_cast<float>(fallback));
    // Checked before the cast: a float past the int range does not convert.
    if (!(value >= 0 && value <= 0xFFFF) || value != std::floor(value)) return fallback;
    const int factor = static_cast<int>(value);
    return knownBlendFactor(factor) ? factor : fallback;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Inflates gzip or zlib data; false when it is neither or is damaged.
bool inflateBytes(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    z_stream stream;
    // zlib reads the allocator fields during initialisation; null there selects its default
    // allocator.
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;  // +32: detect gzip or zlib headers
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    std::uint8_t buffer[16384];
    int status = Z_OK;
    // Each pass hands over at most one buffer of output. After a failure `out` may hold a partial
    // result, so callers must look at the return value.
    while (status == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
        // Checked after every chunk, so `out` can pass the limit by less than one buffer before a
        // small input that unpacks to a huge one is given up.
        if (out.size() > kMaxInflatedBytes) {
            status = Z_DATA_ERROR;
            break;
        }
        // Unused room in the output buffer means zlib had nothing more to write. With a full
        // buffer and no input left, output may still be pending, so the loop goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // the input ended before the stream did
            break;
        }
    }
    inflateEnd(&stream);
    // Only a stream that reached its own end marker counts; bytes after that marker are ignored.
    return status == Z_STREAM_END;
}

bool startsWithPngSignature(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

// The picture embedded in a description (PNG bytes, maybe gzip or zlib packed, as base64 text or
// data), cached under `key`; null when it is not a usable picture.
Texture2D* embeddedTexture(const Value& embedded, const std::string& name, const std::string& key) {
    std::vector<std::uint8_t> packed;
    bool decoded = embedded.isData() ? (packed = embedded.asData(), true)
                                     : PlistReader::decodeBase64(embedded.asString(), packed);
    std::vector<std::uint8_t> png;
    if (decoded) {
        // Decides between a bare PNG and a packed one; whatever lacks the signature is taken as
        // compressed.
        if (startsWithPngSignature(packed))
            png = std::move(packed);
        else
            decoded = inflateBytes(packed, png);
    }
    Image image;
    if (!decoded || !image.initWithImageData(png.data(), png.size(), name + " (textureImageData)")) return nullptr;
    return TextureCache::getInstance()->addImage(image, key);
}

// The description files that failed this run.
std::set<std::string>& failedFiles() {
    // Built on first use and kept until the program ends, so the entries outlive the systems that
    // added them. forgetFailedFiles empties it.
    static std::set<std::string> failed;
    return failed;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem& system) {
        system.initWithFile(plistFile);  // a bad file leaves an empty, inactive system
        return true;
    });
}

ParticleSystem* ParticleSystem::createWithDictionary(const Value& description, const std::string& name) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem& system) {
        system.initWithDictionary(description, name);  // a bad description leaves an empty system too
        return true;
    });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem& system) {
        system.initWithTotalParticles(count);
        return true;
    });
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

// Paints a hard-edged white disc on a transparent square, testing pixel centres. For a size of 8
// the radius is 4: pixel (0, 0) has its centre 3.5 away on both axes, 24.5 > 16, and stays clear,
// while (3, 0) gives 0.25 + 12.25 = 12.5 and is filled. Null when the texture cannot be made; draw
// then shows nothing.
Texture2D* ParticleSystem::createDotTexture() {
    Texture2D* dot = Texture2D::createFilled(DEFAULT_DOT_SIZE, DEFAULT_DOT_SIZE, Color4B(0, 0, 0, 0));
    if (!dot) return nullptr;
    const float r = DEFAULT_DOT_SIZE / 2.0f;
    std::uint8_t* px = dot->getMutablePixels();
    for (int y = 0; y < DEFAULT_DOT_SIZE; ++y)
        for (int x = 0; x < DEFAULT_DOT_SIZE; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) std::memset(px + (y * DEFAULT_DOT_SIZE + x) * 4, 255, 4);
        }
    dot->setName("<particle dot>");
    return dot;
}

// Clears what makes a system emit: live particles, capacity, rate, duration and the active flag.
// Texture, colours and motion settings keep their old values.
void ParticleSystem::makeEmpty() {
    particles_.clear();
    totalParticles_ = 0;
    active_ = false;
    duration_ = 0;
    emissionRate_ = 0;
}

// Sets the capacity and the dot texture, but the system stays inactive with a rate of 0, so update
// emits nothing until both are changed.
bool ParticleSystem::initWithTotalParticles(int count) {
    makeEmpty();
    setTotalParticles(count);
    texture_ = createDotTexture();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Set before the dictionary is read, because initWithDictionary fills in the name only when it
    // is still empty.
    fileName_ = plistFile;
    makeEmpty();
    // A file that failed before returns here, without touching the disk or logging, and leaves the
    // system empty.
    if (failedFiles().count(plistFile)) return false;  // said once already
    FileUtils* files = FileUtils::getInstance();
    bool ok = false;
    if (plistFile.empty() || !files->isFileExist(plistFile)) {
        files->reportMissingAsset(plistFile);
    } else {
        std::string error;
        std::optional<Value> description = PlistReader::readFile(plistFile, &error);  // logs its own error
        ok = description && initWithDictionary(*description, plistFile);
    }
    // Covers a missing file, one that cannot be parsed and one whose root is not a dictionary.
    // Later attempts fail at once until forgetFailedFiles is called.
    if (!ok) failedFiles().insert(plistFile);
    return ok;
}

void ParticleSystem::forgetFailedFiles() { failedFiles().clear(); }

bool ParticleSystem::initWithDictionary(const Value& d, const std::string& name) {
    makeEmpty();
    // "<memory>" marks a description that came from no file, so it is not kept as a file name.
    if (fileName_.empty() && name != "<memory>") fileName_ = name;
    if (!d.isDict()) {
        engineLog("particle description " + name + " is not a dictionary; the system stays empty");
        return false;
    }

    float maxParticles = number(d, "maxParticles");
    // The upper limit is compared as a float before the cast, since a float beyond the int range
    // has no defined conversion. Fractions are cut off, so 12.9 gives 12, and negative counts
    // become 0.
    setTotalParticles(maxParticles > MAX_TOTAL_PARTICLES ? MAX_TOTAL_PARTICLES : static_cast<int>(std::max(0.0f, maxParticles)));
    if (maxParticles > MAX_TOTAL_PARTICLES)
        engineLog(formatString("particle description %s asks for %g particles; %d are kept", name.c_str(),
                               static_cast<double>(maxParticles), MAX_TOTAL_PARTICLES));

    duration_ = number(d, "duration", DURATION_INFINITY);
    // Folds all negative durations into one value; update and stopSystem take a negative duration
    // as endless.
    if (duration_ < 0) duration_ = DURATION_INFINITY;
    life_ = std::max(0.0f, number(d, "particleLifespan"));
    lifeVar_ = number(d, "particleLifespanVariance");
    // Emits one full load per lifespan: 100 particles living 2 seconds give 50 per second, which
    // keeps the system about full. A lifespan of 0 gives a rate of 0 instead of a division by
    // zero, and nothing is emitted.
    emissionRate_ = life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0;

    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    // Moves the node itself, to (0, 0) if the keys are absent, so a caller who wants another place
    // must set it after initialisation.
    setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));

    startSize_ = number(d, "startParticleSize");
    startSizeVar_ = number(d, "startParticleSizeVariance");
    // An absent finish size selects the marker that makes addParticle keep the start size for
    // life.
    endSize_ = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    endSizeVar_ = number(d, "finishParticleSizeVariance");
    startSpin_ = number(d, "rotationStart");
    startSpinVar_ = number(d, "rotationStartVariance");
    endSpin_ = number(d, "rotationEnd");
    endSpinVar_ = number(d, "rotationEndVariance");

    // Reads four channels by appending the channel name to the prefix, as in "startColor" + "Red".
    // Missing colour channels default to 1, opaque white, and missing variances to 0.
    auto color = [&](const char* prefix, float fallback) {
        std::string p(prefix);
        return Color4F(number(d, (p + "Red").c_str(), fallback), number(d, (p + "Green").c_str(), fallback),
                       number(d, (p + "Blue").c_str(), fallback), number(d, (p + "Alpha").c_str(), fallback));
    };
    startColor_ = color("startColor", 1);
    startColorVar_ = color("startColorVariance", 0);
    endColor_ = color("finishColor", 1);
    endColorVar_ = color("finishColorVariance", 0);

    // Every value but 1 means gravity mode. The settings of both modes are read either way, and
    // addParticle picks those it needs.
    mode_ = number(d, "emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    radialAccel_ = number(d, "radialAcceleration");
    radialAccelVar_ = number(d, "radialAccelVariance");
    tangentialAccel_ = number(d, "tangentialAcceleration");
    tangentialAccelVar_ = number(d, "tangentialAccelVariance");
    // The larger radius is the start and the smaller one the end, so with the usual values
    // particles travel inwards.
    startRadius_ = number(d, "maxRadius");
    startRadiusVar_ = number(d, "maxRadiusVariance");
    endRadius_ = number(d, "minRadius");
    endRadiusVar_ = number(d, "minRadiusVariance");
    rotatePerSecond_ = number(d, "rotatePerSecond");
    rotatePerSecondVar_ = number(d, "rotatePerSecondVariance");

    int src = blendFactorOf(d, "blendFuncSource", GL_ONE);
    int dst = blendFactorOf(d, "blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA);
    // Textures hold premultiplied colour, so "source alpha" factors written for straight colour
    // would darken the edges twice: the premultiplied equivalent is GL_ONE.
    if (src == static_cast<int>(GL_SRC_ALPHA) &&
        (dst == static_cast<int>(GL_ONE_MINUS_SRC_ALPHA) || dst == static_cast<int>(GL_ONE)))
        src = GL_ONE;
    blend_ = BlendFunc{static_cast<unsigned>(src), static_cast<unsigned>(dst)};

    loadTexture(d, name);
    // Emission begins with the next update; no separate start call is needed.
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

// Tries the texture cache, then the files, then the embedded picture, and finally the generated
// dot. The first success returns, so the dot is reached only when the rest gave nothing.
void ParticleSystem::loadTexture(const Value& d, const std::string& name) {
    TextureCache* cache = TextureCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    const std::string file = d["textureFileName"].asString();
    const Value& embedded = d["textureImageData"];
    const bool hasEmbedded = (embedded.isString() && !embedded.asString().empty()) ||
                             (embedded.isData() && !embedded.asData().empty());
    // Drops the texture of an earlier initialisation, so that it cannot survive when the new
    // description has none.
    texture_.reset();

    // Beside the description first, then through the asset folders; none for a refused name.
    const std::vector<std::string> names = FileUtils::namesWrittenIn(name, file);
    // All candidate names are looked up in the cache before the file system is asked about any of
    // them.
    for (const std::string& candidate : names) {
        if (Texture2D* cached = cache->getTextureForKey(candidate)) {
            texture_ = cached;
            return;
        }
    }
    // Tells a missing file from one that exists but does not load; only the missing one is
    // reported below, and only when there is no embedded picture to use instead.
    bool present = false;
    for (const std::string& candidate : names) {
        if (!files->isFileExist(candidate)) continue;
        present = true;
        if (Texture2D* loaded = cache->addImage(candidate)) {
            texture_ = loaded;
            return;
        }
        break;  // present but unreadable: the embedded copy may still serve
    }

    if (hasEmbedded) {
        // A refused embedded picture is said once, not inflated again at every burst.
        const std::string failureKey = name + "#textureImageData";
        if (!cache->hasFailed(failureKey)) {
            texture_ = embeddedTexture(embedded, name, file.empty() ? failureKey : file);
            if (texture_) return;
            engineLog("particle description " + name + ": textureImageData is not a usable picture; a white dot is drawn");
            // Later systems with the same description name skip the decoding and the log line and
            // go straight to the dot.
            cache->rememberFailure(failureKey);
        }
    } else if (!names.empty() && !present) {
        files->reportMissingAsset(file);
    }
    texture_ = createDotTexture();
}

// Lowering the limit drops the surplus from the end of the list at once. The emission rate is not
// recomputed from the new limit.
void ParticleSystem::setTotalParticles(int count) {
    totalParticles_ = std::clamp(count, 0, MAX_TOTAL_PARTICLES);
    if (particleCount() > totalParticles_) particles_.resize(static_cast<std::size_t>(totalParticles_));
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Comes after Node::onEnter because scheduleUpdate registers the update as paused while the
    // node is not running.
    scheduleUpdate();
}

// Ends emission only; particles already alive keep moving and fading in update until their time
// runs out. With a finite duration the elapsed time is set to the full duration.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_ < 0 ? elapsed_ : duration_;
    emitCounter_ = 0;
}

// Starts over from nothing: live particles vanish at once and a stopped system emits again.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The emitter's place in the space its particles stay fixed to: world space for FREE, the parent's
// space for RELATIVE. GROUPED particles travel with the node, so their reference is zero.
// addParticle stores this at birth and draw compares it with the current value, so both must use
// the same space.
Vec2 ParticleSystem::emitterPlace() const {
    switch (positionType_) {
        case PositionType::FREE: return getNodeToWorldTransform().apply(Vec2::ZERO);
        case PositionType::RELATIVE: return getPosition();
        case PositionType::GROUPED: return Vec2::ZERO;
    }
    return Vec2::ZERO;
}

// Each varied property is its base value plus its variance times a random factor from -1 to 1: a
// size of 20 with variance 5 lies between 15 and 25. Changes over life are stored as rates per
// second, so advanceParticles has just to multiply by the frame time.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    const float ttl = p.timeToLive;
    // A size going from 10 to 30 over 2 seconds changes by 10 per second. A lifetime of 0 gives a
    // rate of 0 rather than a division by zero.
    auto perSecond = [ttl](float change) { return ttl > 0 ? change / ttl : 0.0f; };

    p.pos = Vec2(posVar_.x * random11(), posVar_.y * random11());
    p.origin = p.pos;
    p.startPos = emitterPlace();

    // Start and end are clamped before the difference is taken, so the rate leads to a colour that
    // can be shown.
    Color4F start(clamp01(startColor_.r + startColorVar_.r * random11()),
                  clamp01(startColor_.g + startColorVar_.g * random11()),
                  clamp01(startColor_.b + startColorVar_.b * random11()),
                  clamp01(startColor_.a + startColorVar_.a * random11()));
    Color4F end(clamp01(endColor_.r + endColorVar_.r * random11()), clamp01(endColor_.g + endColorVar_.g * random11()),
                clamp01(endColor_.b + endColorVar_.b * random11()), clamp01(endColor_.a + endColorVar_.a * random11()));
    p.color = start;
    p.deltaColor = Color4F(perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                           perSecond(end.a - start.a));

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    // With the marker value deltaSize is left untouched.
    if (endSize_ != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = perSecond(endSize - startSize);
    }

    float startSpin = startSpin_ + startSpinVar_ * random11();
    float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);

    float direction = degreesToRadians(angle_ + angleVar_ * random11());
    if (mode_ == Mode::GRAVITY) {
        float speed = speed_ + speedVar_ * random11();
        // Holds a velocity, not a unit direction: the speed is already multiplied in.
        p.dir = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * random11();
        p.radius = startRadius;
        if (endRadius_ != START_RADIUS_EQUAL_TO_END_RADIUS)
            p.deltaRadius = perSecond(endRadius_ + endRadiusVar_ * random11() - startRadius);
        p.angle = direction;
        // Despite its name the field holds radians per second, matching `angle`, which
        // advanceParticles adds it to.
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * random11());
    }
    particles_.push_back(p);
}

// Ages each particle first and removes it when its time is up, so an expired one is neither moved
// nor drawn again.
void ParticleSystem::advanceParticles(float dt) {
    std::size_t i = 0;
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for drawing additive or same-picture quads: swap out.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put because the slot now holds the former last particle, which has
            // not been advanced in this frame.
            continue;
        }
        if (mode_ == Mode::GRAVITY) {
            // Positions are offsets from the emitter, so the normalised position points away from
            // it. The tangent is that vector turned a quarter counter-clockwise: (1, 0) becomes
            // (0, 1).
            Vec2 radial = p.pos.getNormalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // Velocity is updated before position, so the acceleration of this frame already
            // affects this frame's move.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put the particle opposite its angle: angle 0 and radius 50 place it
            // at (-50, 0) from its origin.
            p.pos = p.origin + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Clamped at each step, since a long frame could carry a channel past its end value and
        // out of 0 to 1.
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dt > 0)) return;
    if (active_) {
        if (emissionRate_ > 0 && particleCount() < totalParticles_) {
            const float interval = 1.0f / emissionRate_;
            emitCounter_ += dt;
            // At 50 per second the interval is 0.02. A frame of 0.05 adds two particles and leaves
            // 0.01 in the counter for the next frame, so the rate holds whatever the frame length.
            // A frame that starts with a full system adds no time to the counter, so waiting for a
            // free place builds up no burst.
            while (particleCount() < totalParticles_ && emitCounter_ > interval) {
                addParticle();
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // Tested after emission, so the frame in which the duration runs out still emits.
        if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
    }
    // Runs for stopped systems too, so that the last particles can die out. Particles added just
    // above are advanced by the whole frame time as well.
    advanceParticles(dt);

    // Waits for the last particle, not just for the end of emission, and does nothing for a system
    // without a parent.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        RefPtr<Node> keep(this);  // the parent may hold the last reference
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || particles_.empty()) return;
    // Particles born elsewhere keep their place in their own space: shift them back by how far
    // the emitter has moved since, expressed in the emitter's axes.
    AffineTransform placeToNode;
    bool shifted = positionType_ != PositionType::GROUPED;
    if (positionType_ == PositionType::FREE) placeToNode = getNodeToWorldTransform().inverse();
    else if (positionType_ == PositionType::RELATIVE) placeToNode = getNodeToParentTransform().inverse();
    // Computed once, since it is the same for all particles in this frame.
    const Vec2 here = emitterPlace();

    const Size texSize = texture_->getContentSize();
    const Rect source(Vec2::ZERO, texSize);
    const Color3B tint = getColor();
    const float opacity = getOpacity() / 255.0f;
    for (const Particle& p : particles_) {
        // Skips particles that have shrunk to nothing.
        if (!(p.size > 0)) continue;
        Vec2 centre = p.pos;
        if (shifted) {
            // If the emitter went from (0, 0) to (30, 0), this is (-30, 0): an unrotated, unscaled
            // node draws the particle 30 to the left of itself, which is where it was born. The
            // difference between two places has no position of its own, so just the linear part of
            // the inverse is applied, without its translation.
            Vec2 moved = p.startPos - here;
            centre += Vec2(placeToNode.a * moved.x + placeToNode.c * moved.y,
                           placeToNode.b * moved.x + placeToNode.d * moved.y);
        }
        const float rad = degreesToRadians(p.rotation);
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float half = p.size / 2;
        AffineTransform local{cs, -sn, sn, cs, 0, 0};
        // Chosen so that the middle of the quad, (half, half), lands on the particle's centre at
        // any rotation. Unrotated, a size of 10 centred on (50, 50) starts at (45, 45).
        local.tx = centre.x - (cs * half + sn * half);
        local.ty = centre.y - (-sn * half + cs * half);
        // Scales a channel from 0 to 1 by the tint and rounds: 0.5 with a tint of 200 gives 100.
        // Clamping first keeps the result within a byte.
        auto channel = [](float v, float k) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * k)); };
        Color4B color(channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                      channel(p.color.a * opacity, 255));
        renderer.drawTexture(texture_.get(), source, Size(p.size, p.size), local.concat(nodeToWorld), color, blend_,
                             false, false);
    }
}

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class Value;

/// A particle emitter read from a property-list description (keys as the particle designer tools
/// write them). It emits maxParticles / particleLifespan particles per second for `duration`
/// seconds (-1 = for ever), moves them by gravity or around a radius, and draws each as a
/// textured quad. It advances through the per-frame update, so only while in a running scene.
///
/// A missing or malformed description never fails creation: the error is logged (a missing file
/// is reported as a missing asset) and the system is empty and inactive, so callers may place,
/// scale and add it as usual. A file that failed is remembered for the run, as is an embedded
/// picture that was refused: each is reported once.
class ParticleSystem : public Node {
public:
    /// How particles move.
    enum class Mode { GRAVITY, RADIUS };
    /// Which space emitted particles live in: the world (they stay where they were emitted when
    /// the emitter moves), the parent's space (they follow the parent), or the emitter's own.
    enum class PositionType { FREE, RELATIVE, GROUPED };

    /// `duration` of a system that emits for ever.
    static constexpr float DURATION_INFINITY = -1;
    /// `endSize` (and end radius) meaning "the same as at the start".
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;
    /// The most particles one system may hold, whatever the description asks for.
    static constexpr int MAX_TOTAL_PARTICLES = 10000;
    /// The side of the white dot drawn when the description has no usable texture.
    static constexpr int DEFAULT_DOT_SIZE = 8;

    /// A system from the description `plistFile` (never null on a bad file, see the class note).
    static ParticleSystem* create(const std::string& plistFile);
    /// The same as create().
    static ParticleSystem* createWithFile(const std::string& plistFile) { return create(plistFile); }
    /// A system from an already read description; `name` names it in errors.
    static ParticleSystem* createWithDictionary(const Value& description, const std::string& name = "<memory>");
    /// An inactive system of room for `count` particles and default settings.
    static ParticleSystem* createWithTotalParticles(int count);

    ParticleSystem();
    ~ParticleSystem() override;
    using Node::init;
    /// Set-up from a description file; false (with an empty inactive system) when it cannot be used.
    bool initWithFile(const std::string& plistFile);
    /// Set-up from a description; false (empty, inactive) when it is not a dictionary.
    bool initWithDictionary(const Value& description, const std::string& name);
    /// Set-up of an empty inactive system with room for `count` particles.
    bool initWithTotalParticles(int count);

    void onEnter() override;
    /// Emits, moves and retires particles; leaves the parent when auto-remove is on and all is over.
    void update(float dt) override;
    /// Draws every live particle as a textured quad.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // --- control ---------------------------------------------------------------------------
    /// Stops emitting; live particles run out their lives.
    void stopSystem();
    /// Drops every particle and starts emitting again from the start of the duration.
    void resetSystem();
    /// Whether the system is still emitting.
    bool isActive() const { return active_; }
    /// Whether the system holds as many particles as it may.
    bool isFull() const { return particleCount() >= totalParticles_; }
    /// Live particles.
    int getParticleCount() const { return particleCount(); }
    /// Leave the parent once emission is over and the last particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// The description file ("" when made in memory), for tree dumps.
    const std::string& getFileName() const { return fileName_; }
    /// Seconds since emission started.
    float getElapsed() const { return elapsed_; }

    // --- emitter settings --------------------------------------------------------------------
    /// Emission time in seconds; negative means for ever.
    void setDuration(float seconds) { duration_ = seconds < 0 ? DURATION_INFINITY : seconds; }
    float getDuration() const { return duration_; }
    /// The most live particles (capped at MAX_TOTAL_PARTICLES).
    void setTotalParticles(int count);
    int getTotalParticles() const { return totalParticles_; }
    /// Particles emitted per second.
    void setEmissionRate(float rate) { emissionRate_ = rate > 0 ? rate : 0; }
    float getEmissionRate() const { return emissionRate_; }
    /// Lifespan of a particle and its variance, in seconds.
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    /// Direction of emission in degrees (counter-clockwise from +x) and its variance.
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    /// Where particles are emitted around the emitter's origin (variance per axis).
    void setPosVar(const Vec2& variance) { posVar_ = variance; }
    const Vec2& getPosVar() const { return posVar_; }
    /// Size at birth and at death, with variances (-1 at death: unchanged).
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    /// Spin at birth and at death in degrees, with variances.
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    /// Colour at birth and at death (0 to 1), with variances.
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }

    /// Gravity or radius mode.
    void setEmitterMode(Mode mode) { mode_ = mode; }
    Mode getEmitterMode() const { return mode_; }
    /// Gravity mode: constant acceleration, speed, radial and tangential acceleration.
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    void setRadialAccel(float accel) { radialAccel_ = accel; }
    void setRadialAccelVar(float accel) { radialAccelVar_ = accel; }
    void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    void setTangentialAccelVar(float accel) { tangentialAccelVar_ = accel; }
    /// Radius mode: radius at birth and at death (-1: unchanged), and turning speed in degrees per second.
    void setStartRadius(float radius) { startRadius_ = radius; }
    void setStartRadiusVar(float radius) { startRadiusVar_ = radius; }
    void setEndRadius(float radius) { endRadius_ = radius; }
    void setEndRadiusVar(float radius) { endRadiusVar_ = radius; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }

    /// The space particles live in (FREE by default).
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    /// The picture of one particle (null draws nothing).
    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    /// How particles combine with what lies below.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// A new white dot texture of DEFAULT_DOT_SIZE (autoreleased).
    static Texture2D* createDotTexture();
    /// Forgets the description files that failed this run (each is reported once, then every
    /// system made from it is empty without reading it again).
    static void forgetFailedFiles();

private:
    struct Particle {
        Vec2 pos;       // in the emitter's space, relative to its origin
        Vec2 origin;    // radius mode: where the particle was born
        Vec2 startPos;  // the emitter's place at birth (world or parent space)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    int particleCount() const { return static_cast<int>(particles_.size()); }
    void addParticle();
    void advanceParticles(float dt);
    Vec2 emitterPlace() const;
    void makeEmpty();
    void loadTexture(const Value& description, const std::string& name);

    std::vector<Particle> particles_;
    std::string fileName_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    PositionType positionType_ = PositionType::FREE;
    Mode mode_ = Mode::GRAVITY;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    int totalParticles_ = 0;
    float duration_ = 0;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float emissionRate_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Vec2 posVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
};

/// The name the game uses for the quad-drawn particle system.
using ParticleSystemQuad = ParticleSystem;

}  // namespace engine

#include "scene/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Log.h"
#include "io/FileUtils.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonLoader.h"

namespace engine {

namespace {

SkeletonNode::DataProvider& currentProvider() {
    static SkeletonNode::DataProvider provider;
    return provider;
}

// Data without bones, slots or animations; named so that later log lines still say which file it stands for.
SkeletonDataHandle makeEmptyData(const std::string& name) {
    std::string error;
    SkeletonDataHandle data = SkeletonData::parse("{}", nullptr, name, error);
    if (!data) engineLog(name + ": cannot build empty skeleton data: " + error);
    return data;
}

const SkeletonDataHandle& sharedEmptyData() {
    static const SkeletonDataHandle data = makeEmptyData("<empty skeleton>");
    return data;
}

float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN gives 0
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Bone basis (x' = a x + b y + wx, y' = c x + d y + wy) in the renderer's transform layout.
AffineTransform boneTransform(const Bone& bone) {
    return {bone.getA(), bone.getC(), bone.getB(), bone.getD(), bone.getWorldX(), bone.getWorldY()};
}

}  // namespace

void SkeletonNode::setDataProvider(DataProvider provider) { currentProvider() = std::move(provider); }

void SkeletonNode::resetDataProvider() { currentProvider() = nullptr; }

SkeletonDataHandle SkeletonNode::loadFromFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return loadSkeletonData(jsonFile, atlasFile, scale);
}

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return createAutoreleasedWith<SkeletonNode>([&](SkeletonNode& node) {
        node.init();
        node.initWithJsonFile(jsonFile, atlasFile, scale);  // a failed load leaves the empty node callers get
        return true;
    });
}

SkeletonNode* SkeletonNode::createWithData(SkeletonDataHandle data, bool ownsData) {
    return createAutoreleasedWith<SkeletonNode>([&](SkeletonNode& node) {
        node.init();
        node.initWithData(std::move(data), ownsData);
        return true;
    });
}

SkeletonNode::SkeletonNode() { setData(nullptr, ""); }

SkeletonNode::~SkeletonNode() {
    state_.reset();  // its entries point into the data's animations
    skeleton_.reset();
}

bool SkeletonNode::init() { return Node::init(); }

bool SkeletonNode::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    SkeletonDataHandle data;
    try {
        const DataProvider& provider = currentProvider();
        data = provider ? provider(jsonFile, atlasFile, scale) : loadFromFiles(jsonFile, atlasFile, scale);
    } catch (const std::exception& e) {
        engineLog(jsonFile + ": skeleton data provider failed: " + e.what());
        data = nullptr;
    }
    setData(data, jsonFile);
    return !empty_;
}

bool SkeletonNode::initWithData(SkeletonDataHandle data, bool /*ownsData*/) {
    // Who owns the data is decided by who else holds the handle (a cache, the caller).
    setData(std::move(data), "<empty skeleton>");
    return !empty_;
}

void SkeletonNode::setData(SkeletonDataHandle data, const std::string& name) {
    empty_ = data == nullptr;
    if (empty_) data = name.empty() || name == "<empty skeleton>" ? sharedEmptyData() : makeEmptyData(name);
    if (!data) data = sharedEmptyData();
    state_.reset();
    skeleton_.reset();
    pages_.clear();
    data_ = std::move(data);
    if (!data_) return;  // only if even empty data cannot be built; every caller checks
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    loadPages();
}

void SkeletonNode::loadPages() {
    const std::shared_ptr<const Atlas>& atlas = data_->atlas();
    if (!atlas) return;
    FileUtils* files = FileUtils::getInstance();
    for (const AtlasPage& page : atlas->pages()) {
        // Beside the atlas first, then by the bare name; when neither exists the report names
        // the place beside the atlas. A name that leaves the asset folders is refused: no page.
        const std::vector<std::string> names = FileUtils::namesWrittenIn(atlas->name(), page.name);
        auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return files->isFileExist(n); });
        const std::string file = found != names.end() ? *found : names.empty() ? std::string() : names.front();
        pages_.emplace_back(file.empty() ? nullptr : TextureCache::getInstance()->addImage(file));
    }
}

TrackEntry* SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return state_ ? state_->setAnimation(trackIndex, name, loop) : nullptr;
}

TrackEntry* SkeletonNode::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    return state_ ? state_->addAnimation(trackIndex, name, loop, delay) : nullptr;
}

void SkeletonNode::clearTracks() {
    if (state_) state_->clearTracks();
}

void SkeletonNode::clearTrack(int trackIndex) {
    if (state_) state_->clearTrack(trackIndex);
}

TrackEntry* SkeletonNode::getCurrent(int trackIndex) const { return state_ ? state_->getCurrent(trackIndex) : nullptr; }

Bone* SkeletonNode::findBone(const std::string& name) const { return skeleton_ ? skeleton_->findBone(name) : nullptr; }

Slot* SkeletonNode::findSlot(const std::string& name) const { return skeleton_ ? skeleton_->findSlot(name) : nullptr; }

void SkeletonNode::setToSetupPose() {
    if (skeleton_) skeleton_->setToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
    if (skeleton_) skeleton_->setBonesToSetupPose();
}

void SkeletonNode::setSlotsToSetupPose() {
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

void SkeletonNode::updateWorldTransform() {
    if (skeleton_) skeleton_->updateWorldTransform();
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Scheduled here rather than at creation: clean-up on removal drops the timer, and a node
    // added again must still animate.
    scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    if (!skeleton_ || !state_) return;
    RefPtr<Node> keep(this);  // a state listener may remove the node
    state_->update(double(dt) * double(std::max(timeScale_, 0.0f)));
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

Rect SkeletonNode::getBoundingBox() const {
    const Rect box = skeleton_ ? skeleton_->getBoundingBox() : Rect::ZERO;
    return getNodeToParentTransform().apply(box);
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!skeleton_ || !data_->atlas()) return;
    const Atlas& atlas = *data_->atlas();
    const Color3B nodeColor = getColor();
    const float nodeAlpha = getOpacity() / 255.0f;

    for (const Slot& slot : skeleton_->slots()) {
        const Attachment* attachment = slot.getAttachment();
        if (!attachment || attachment->type != Attachment::Type::Region || !attachment->region) continue;
        const AtlasRegion& region = *attachment->region;
        if (region.page < 0 || std::size_t(region.page) >= pages_.size() || !pages_[std::size_t(region.page)]) continue;
        const Texture2D* texture = pages_[std::size_t(region.page)].get();

        const Color4F& sc = slot.getColor();
        const Color4F& ac = attachment->color;
        const float alpha = clamp01(sc.a) * clamp01(ac.a) * nodeAlpha;
        if (alpha <= 0) continue;
        const Color4B tint(toByte(nodeColor.r / 255.0f * sc.r * ac.r), toByte(nodeColor.g / 255.0f * sc.g * ac.g),
                           toByte(nodeColor.b / 255.0f * sc.b * ac.b), toByte(alpha));

        // Region size upright (as the picture is shown) and as stored in the page.
        const float w = float(region.width), h = float(region.height);
        if (!(w > 0) || !(h > 0)) continue;
        const int degrees = ((region.degrees % 360) + 360) % 360;
        const bool turned = degrees == 90 || degrees == 270;
        const float packedW = turned ? h : w, packedH = turned ? w : h;

        // Page texels; a picture of another size than the atlas says is stretched to fit.
        Rect source(float(region.x), float(region.y), packedW, packedH);
        const AtlasPage& page = atlas.pages()[std::size_t(region.page)];
        if (page.width > 0 && page.height > 0) {
            const float kx = texture->getPixelsWide() / float(page.width), ky = texture->getPixelsHigh() / float(page.height);
            source = Rect(source.origin.x * kx, source.origin.y * ky, packedW * kx, packedH * ky);
        }

        // Quad (the stored picture, y up) -> upright region texels. A turned region is stored
        // rotated 90 degrees counter-clockwise (rotate: true), or by the degrees the atlas gives.
        AffineTransform upright = AffineTransform::IDENTITY;
        if (degrees == 90)
            upright = {0, -1, 1, 0, 0, h};
        else if (degrees == 180)
            upright = {-1, 0, 0, -1, w, h};
        else if (degrees == 270)
            upright = {0, 1, -1, 0, w, 0};

        // Region texels -> attachment space: the attachment's box, trimmed by the region's offset.
        const float sx = region.originalWidth > 0 ? attachment->width / float(region.originalWidth) : attachment->width / w;
        const float sy =
            region.originalHeight > 0 ? attachment->height / float(region.originalHeight) : attachment->height / h;
        const AffineTransform toAttachment{sx, 0, 0, sy, -attachment->width / 2 + float(region.offsetX) * sx,
                                           -attachment->height / 2 + float(region.offsetY) * sy};

        // Attachment space -> bone space: scale, rotate (counter-clockwise), then place.
        const double radians = double(attachment->rotation) * 3.14159265358979323846 / 180.0;
        const float cosR = float(std::cos(radians)), sinR = float(std::sin(radians));
        const AffineTransform toBone{cosR * attachment->scaleX, sinR * attachment->scaleX, -sinR * attachment->scaleY,
                                     cosR * attachment->scaleY, attachment->x, attachment->y};

        const AffineTransform quadToWorld =
            upright.concat(toAttachment).concat(toBone).concat(boneTransform(slot.getBone())).concat(nodeToWorld);
        renderer.drawTexture(texture, source, Size(packedW, packedH), quadToWorld, tint, BlendFunc::ALPHA_PREMULTIPLIED,
                             false, false);
    }
}

}  // namespace engine

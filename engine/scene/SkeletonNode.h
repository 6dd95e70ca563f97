#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "render/Texture2D.h"
#include "scene/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace engine {

/// Parsed skeleton data as the node and its providers pass it around. The data holds its atlas,
/// so the handle alone keeps everything the node draws from alive; whoever else holds a copy
/// (a cache, another node) shares the data.
using SkeletonDataHandle = std::shared_ptr<const SkeletonData>;

/// A node that shows and animates a skeleton: one live pose and one animation state over shared,
/// immutable data. The node's position is the skeleton's origin; bone world positions are in the
/// node's own space. It advances its animations every frame while it is running.
///
/// A skeleton that cannot be loaded leaves an empty node (no bones, slots or animations) that
/// draws nothing and ignores animation requests, so scenes keep working.
class SkeletonNode : public Node {
public:
    /// Loads the data of a JSON file and an atlas file at a scale; null when it cannot be loaded.
    using DataProvider = std::function<SkeletonDataHandle(const std::string& json, const std::string& atlas, float scale)>;

    /// Replaces the process-wide loader used by createWithJsonFile (an empty function restores the default).
    static void setDataProvider(DataProvider provider);
    /// Restores the default loader: loadFromFiles.
    static void resetDataProvider();
    /// Reads `atlasFile` and `jsonFile` with loadSkeletonData (through the asset folders unless its
    /// reader was replaced) and parses them, `scale` applied to lengths and positions. On failure
    /// reports "Error reading atlas file." or the skeleton reader's error (else "Error reading
    /// skeleton data file.") through the assertion report, and returns null.
    static SkeletonDataHandle loadFromFiles(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);

    /// A node loaded through the data provider; never null: an empty node when loading fails.
    static SkeletonNode* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    /// A node on `data` (an empty node for null). `ownsData` has no effect: whoever else holds the
    /// handle (a cache, the caller) shares the data, and the last holder frees it.
    static SkeletonNode* createWithData(SkeletonDataHandle data, bool ownsData = false);

    /// An empty node; use the create functions.
    SkeletonNode();
    /// Drops the pose and the state before the data they point into.
    ~SkeletonNode() override;
    /// Set-up of an empty node.
    bool init() override;
    /// Loads through the data provider; false (leaving an empty node) when it fails.
    virtual bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    /// Builds the pose and an empty animation state over `data`; false (empty node) for null. `ownsData` as above.
    virtual bool initWithData(SkeletonDataHandle data, bool ownsData = false);

    // --- animation -------------------------------------------------------------------------
    /// Plays `name` on `trackIndex` now, dropping what played there; null (a log line, nothing changed) when unknown.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    /// Queues `name` after the last entry of `trackIndex` (delay 0: after one full pass of it); null when unknown.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    /// Empties every track.
    void clearTracks();
    /// Empties one track.
    void clearTrack(int trackIndex = 0);
    /// The current entry of `trackIndex`, or null.
    TrackEntry* getCurrent(int trackIndex = 0) const;
    /// The animation state (never null).
    AnimationState* getState() const { return state_.get(); }
    /// Multiplies the time that animations advance by (1 by default; negative counts as 0).
    void setTimeScale(float scale) { timeScale_ = scale; }
    /// The time scale.
    float getTimeScale() const { return timeScale_; }

    // --- pose ------------------------------------------------------------------------------
    /// The live pose (never null).
    Skeleton* getSkeleton() const { return skeleton_.get(); }
    /// The shared data (never null; empty for an empty node).
    const SkeletonData* getSkeletonData() const { return data_.get(); }
    /// The shared data as a handle.
    const SkeletonDataHandle& getSkeletonDataHandle() const { return data_; }
    /// Whether the node has no data: loading failed or it was made without any.
    bool isEmpty() const { return empty_; }
    /// The first bone called `name`, or null.
    Bone* findBone(const std::string& name) const;
    /// The first slot called `name`, or null.
    Slot* findSlot(const std::string& name) const;
    /// Puts bones and slots back to the set-up pose (world transforms follow at the next update).
    void setToSetupPose();
    /// Puts the bones back to the set-up pose.
    void setBonesToSetupPose();
    /// Puts slot colours and attachments back to the set-up state.
    void setSlotsToSetupPose();
    /// Recomputes the bones' world transforms from their local values now.
    void updateWorldTransform();

    // --- node ------------------------------------------------------------------------------
    /// Starts the node's per-frame update along with its other services.
    void onEnter() override;
    /// Advances the animations by `dt` x the time scale, applies them and updates the world transforms.
    void update(float dt) override;
    /// The axis-aligned box, in the parent's space, of the current pose's attachments (slot colour
    /// not considered); with no attachment, an empty box at the node's position.
    Rect getBoundingBox() const override;
    /// Draws the region attachments in slot order, tinted by slot colour, node colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// Installs `data` (or empty data named after `name`) with a fresh pose and state.
    void setData(SkeletonDataHandle data, const std::string& name);
    /// Loads the atlas pages' pictures, each looked for beside the atlas first.
    void loadPages();

    SkeletonDataHandle data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<RefPtr<Texture2D>> pages_;  // by atlas page index; null where the picture is missing
    float timeScale_ = 1;
    bool empty_ = true;
};

}  // namespace engine

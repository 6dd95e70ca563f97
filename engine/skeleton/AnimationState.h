#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

/// What happened to a track entry, as told to an AnimationState listener.
struct TrackEvent {
    enum class Type { Start, Complete, End };
    Type type = Type::Start;
    int track = 0;
    std::string animation;
    bool loop = false;
};

/// Plays animations on numbered tracks: one current entry per track and a queue behind it.
/// Tracks are applied in index order; a later track's keys replace an earlier one's.
class AnimationState {
public:
    /// A state with no tracks, over `data` (must not be null).
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    /// Drops every entry without telling the listener.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Plays `name` on `track` now, dropping the current entry and its queue; null when unknown
    /// (with a log line the first time a name is asked for).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the last entry of `track`: with `delay` <= 0 when that entry ends its pass
    /// (at once on an empty track), else `delay` seconds after it starts. Null when unknown, as for setAnimation.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    /// Empties `track`.
    void clearTrack(int track);
    /// Empties every track.
    void clearTracks();
    /// The current entry of `track`, or null.
    TrackEntry* getCurrent(int track) const;
    /// The number of track slots (some may be empty).
    int trackCount() const { return int(tracks_.size()); }

    /// Advances every track by `dt` seconds (ignored unless positive), starting queued entries when due.
    void update(double dt);
    /// Writes every track's pose into `skeleton`, in track order; world transforms are not updated.
    void apply(Skeleton& skeleton) const;

    /// Calls `listener` when entries start, complete a pass, or end (null removes it). Events are
    /// delivered at the end of update(), so the listener may change this state freely.
    void setListener(std::function<void(const TrackEvent&)> listener) { listener_ = std::move(listener); }

private:
    /// The entry for `name`, or null (logged once per name).
    std::unique_ptr<TrackEntry> makeEntry(int track, const std::string& name, bool loop, double delay);
    /// Whether `track` may be used; grows the track list as needed.
    bool prepareTrack(int track);
    void replaceCurrent(int track, std::unique_ptr<TrackEntry> entry);
    void queue(TrackEvent::Type type, const TrackEntry& entry);
    void countCompletions(const TrackEntry& entry, double from, double to);
    void dispatch();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    std::function<void(const TrackEvent&)> listener_;
    std::vector<TrackEvent> pending_;
    bool dispatching_ = false;
    std::set<std::string> missing_;  // unknown names already logged: an idle chain asks every frame
};

}  // namespace engine

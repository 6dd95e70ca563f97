/*
 * Reads skeleton JSON into a SkeletonData and answers lookups by name on the result.
 * SkeletonData::parse checks the nesting depth, parses the text and hands the tree to
 * SkeletonJsonReader, which fills the data section by section and uses the bones and slots already
 * read to resolve names in later sections. Small helpers validate each value and carry a path
 * through the tree for error messages. Bad content is thrown as ReadFailure, and parse turns it
 * into an error string and a null result, so callers never receive half-read data.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "base/Log.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Far deeper than any skeleton file nests; stops hostile input from building huge trees.
constexpr int kMaxDepth = 64;

// Thrown by fail and caught in SkeletonData::parse, which puts the skeleton's name in front of the
// message.
struct ReadFailure {
    std::string message;
};

// Whether `text` nests arrays and objects more than `limit` deep: one pass over the bytes,
// strings skipped. Where the text is not JSON the parser stops at the fault, never deeper than
// counted here.
bool nestsDeeperThan(std::string_view text, int limit) {
    // Counts the containers open at the current byte. With a limit of 2, the text [[1]] passes,
    // while [[[ is reported at its third bracket.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are still treated as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// An empty path stands for the document's root, where the message goes out without a prefix.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw ReadFailure{path.empty() ? what : path + ": " + what};
}

// Together with item this builds paths such as bones[2].parent, which lead a reader of the error
// straight to the faulty value.
std::string member(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string item(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

double number(const Json& value, const std::string& path) {
    if (!value.is_number()) fail(path, "expected a number");
    const double v = value.get<double>();
    // The limit is that of float, because callers narrow the result: 1e39 is a fine double but
    // does not fit in a float.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) fail(path, "number out of range");
    return v;
}

// An optional float member; absent or null gives `fallback`.
float numberOr(const Json& object, const char* key, float fallback, const std::string& path) {
    auto it = object.find(key);
    // Only an absent or null member takes the fallback; a value of the wrong type goes on to
    // number and fails there.
    if (it == object.end() || it->is_null()) return fallback;
    return float(number(*it, member(path, key)));
}

// Follows the same rule as numberOr: absent and null mean the fallback, and a value of another
// type is an error rather than being ignored.
std::string stringOr(const Json& object, const char* key, const std::string& fallback, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_string()) fail(member(path, key), "expected a string");
    return it->get<std::string>();
}

const std::string& requiredString(const Json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    // Unlike stringOr, null counts as an error here, since callers use this for names they cannot
    // do without.
    if (it == object.end() || !it->is_string()) fail(member(path, key), "expected a string");
    // The reference points into the JSON tree and is valid only while that tree lives; parse keeps
    // the root alive for the whole read.
    return it->get_ref<const std::string&>();
}

// Hands its argument back so that a check and the use of the value fit in one expression.
const Json& requireObject(const Json& value, const std::string& path) {
    if (!value.is_object()) fail(path, "expected an object");
    return value;
}

// Accepts both letter cases; -1 marks a character that is not a hex digit and lets colour reject
// the whole text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RRGGBBAA (or RRGGBB, opaque) hex.
Color4F colour(const std::string& text, const std::string& path) {
    if (text.size() != 8 && text.size() != 6) fail(path, "bad colour '" + text + "'");
    // All parts start at 1, so six digits leave alpha opaque.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) fail(path, "bad colour '" + text + "'");
        // Each pair of digits becomes a fraction of 255: FF8000 gives 1, about 0.502, 0 and the
        // preset alpha of 1.
        parts[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Color4F colourOr(const Json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    // An absent or null colour gives a default-constructed Color4F.
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) fail(member(path, key), "expected a colour string");
    return colour(it->get<std::string>(), member(path, key));
}

// The largest "time" anywhere below `value`: timelines we only measure (events, draw order, ik...).
void scanTimes(const Json& value, float& maxTime) {
    if (value.is_object()) {
        auto it = value.find("time");
        if (it != value.end() && it->is_number()) {
            const double t = it->get<double>();
            // Odd times are skipped rather than reported, because these parts of the file are
            // measured but not otherwise read. The maximum only grows, so a negative time cannot
            // shorten the duration.
            if (std::isfinite(t) && t <= double(FLT_MAX)) maxTime = std::max(maxTime, float(t));
        }
    }
    if (!value.is_structured()) return;
    // Descends through arrays and objects alike, so times are found whatever the layout of the
    // section. The depth check made before parsing also bounds this recursion.
    for (const auto& child : value)
        if (child.is_structured()) scanTimes(child, maxTime);
}

// Accepts the spellings a key may use: no curve or null for linear, a word, an array of control
// points, or a number with the rest in separate members.
Curve curveOf(const Json& key, const std::string& path) {
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return Curve::linear();
    const std::string curvePath = member(path, "curve");
    if (it->is_string()) {
        const std::string& kind = it->get_ref<const std::string&>();
        if (kind == "stepped") return Curve::stepped();
        if (kind == "linear") return Curve::linear();
        fail(curvePath, "unknown curve '" + kind + "'");
    }
    if (it->is_array()) {
        // At least four entries are needed; further ones are ignored.
        if (it->size() < 4) fail(curvePath, "a Bezier curve needs four numbers");
        float c[4];
        for (std::size_t i = 0; i < 4; ++i) c[i] = float(number((*it)[i], item(curvePath, i)));
        return Curve::bezier(c[0], c[1], c[2], c[3]);
    }
    if (it->is_number()) {
        // The split form: curve = cx1, then c2 = cy1, c3 = cx2, c4 = cy2.
        const float cx1 = float(number(*it, curvePath));
        // Missing controls default to 0, 1 and 1, so a lone curve of 0.25 becomes the controls
        // (0.25, 0) and (1, 1).
        return Curve::bezier(cx1, numberOr(key, "c2", 0, path), numberOr(key, "c3", 1, path),
                             numberOr(key, "c4", 1, path));
    }
    fail(curvePath, "expected \"stepped\", four numbers or a number");
}

}  // namespace

/// Builds a SkeletonData from a parsed JSON document; throws ReadFailure on bad content.
class SkeletonJsonReader {
public:
    // Keeps a reference to the data, so the reader must not outlive it. The scale is applied to
    // lengths and positions, while angles, scale factors and colours stay as written.
    SkeletonJsonReader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

    // The order of the sections matters: slots look up bones, skins look up slots and check bone
    // indices against the bone count, and animations look up both. It is fixed here and does not
    // depend on the order in the file. An absent or null section is simply left empty.
    void read(const Json& root) {
        requireObject(root, "");
        if (auto it = root.find("skeleton"); it != root.end() && !it->is_null()) {
            requireObject(*it, "skeleton");
            data_.version_ = stringOr(*it, "spine", "", "skeleton");
        }
        if (auto it = root.find("bones"); it != root.end() && !it->is_null()) readBones(*it);
        if (auto it = root.find("slots"); it != root.end() && !it->is_null()) readSlots(*it);
        if (auto it = root.find("skins"); it != root.end() && !it->is_null()) readSkins(*it);
        if (auto it = root.find("animations"); it != root.end() && !it->is_null()) readAnimations(*it);
    }

private:
    void readBones(const Json& bones) {
        if (!bones.is_array()) fail("bones", "expected an array");
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const std::string path = item("bones", i);
            const Json& b = requireObject(bones[i], path);
            BoneData bone;
            bone.index = int(i);
            bone.name = requiredString(b, "name", path);
            if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
                if (!p->is_string()) fail(member(path, "parent"), "expected a string");
                const std::string& parent = p->get_ref<const std::string&>();
                // Only bones from earlier entries are in the map, as a bone is added after its
                // parent has been resolved. This rules out cycles and self-parenting, and gives
                // each parent a lower index than its child, which Skeleton relies on when it
                // builds and updates bones.
                auto found = boneIndex_.find(parent);
                if (found == boneIndex_.end())
                    fail(member(path, "parent"), "unknown bone '" + parent + "' (parents must come first)");
                bone.parent = found->second;
            }
            bone.length = numberOr(b, "length", 0, path) * scale_;
            bone.x = numberOr(b, "x", 0, path) * scale_;
            bone.y = numberOr(b, "y", 0, path) * scale_;
            bone.rotation = numberOr(b, "rotation", 0, path);
            bone.scaleX = numberOr(b, "scaleX", 1, path);
            bone.scaleY = numberOr(b, "scaleY", 1, path);
            bone.shearX = numberOr(b, "shearX", 0, path);
            bone.shearY = numberOr(b, "shearY", 0, path);
            bone.inherit = inheritOf(b, path);
            boneIndex_.emplace(bone.name, bone.index);  // the first of equal names wins
            data_.bones_.push_back(std::move(bone));
        }
    }

    static BoneInherit inheritOf(const Json& b, const std::string& path) {
        const std::string mode = stringOr(b, "transform", "", path);
        // A mode given by name takes precedence over the flags. An unrecognised name counts as
        // Normal instead of failing the load.
        if (mode == "onlyTranslation") return BoneInherit::OnlyTranslation;
        if (mode == "noRotationOrReflection") return BoneInherit::NoRotationOrReflection;
        if (mode == "noScale") return BoneInherit::NoScale;
        if (mode == "noScaleOrReflection") return BoneInherit::NoScaleOrReflection;
        if (!mode.empty()) return BoneInherit::Normal;
        // Older files say it with two flags.
        auto flag = [&](const char* key) {
            auto it = b.find(key);
            // A missing flag, or one that is not a boolean, counts as true, so inheritance is
            // switched off only by an explicit false.
            return it == b.end() || !it->is_boolean() || it->get<bool>();
        };
        const bool rotation = flag("inheritRotation"), scale = flag("inheritScale");
        // Without rotation and scale only the parent's effect on position is left, which is why
        // this pair is tested before the single flags.
        if (!rotation && !scale) return BoneInherit::OnlyTranslation;
        if (!rotation) return BoneInherit::NoRotationOrReflection;
        if (!scale) return BoneInherit::NoScale;
        return BoneInherit::Normal;
    }

    void readSlots(const Json& slots) {
        if (!slots.is_array()) fail("slots", "expected an array");
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string path = item("slots", i);
            const Json& s = requireObject(slots[i], path);
            SlotData slot;
            slot.index = int(i);
            slot.name = requiredString(s, "name", path);
            const std::string& boneName = requiredString(s, "bone", path);
            auto found = boneIndex_.find(boneName);
            // The slot's bone index is used without a check when Skeleton builds its slots, so an
            // unknown name has to be stopped here.
            if (found == boneIndex_.end()) fail(member(path, "bone"), "unknown bone '" + boneName + "'");
            slot.bone = found->second;
            slot.color = colourOr(s, "color", path);
            slot.attachmentName = stringOr(s, "attachment", "", path);
            // As with bones, emplace keeps the first of two equal names; later references by name
            // reach that slot, though both are stored.
            slotIndex_.emplace(slot.name, slot.index);
            data_.slots_.push_back(std::move(slot));
        }
    }

    void readSkins(const Json& skins) {
        // Two layouts are accepted: an object keyed by skin name, or an array of objects that
        // carry their own name. Both pass their slot maps to readSkinAttachments.
        if (skins.is_object()) {
            // name -> slot -> attachment
            for (const auto& [name, slots] : skins.items()) {
                Skin skin(name);
                readSkinAttachments(skin, slots, member("skins", name));
                data_.skins_.push_back(std::move(skin));
            }
            return;
        }
        if (!skins.is_array()) fail("skins", "expected an object or an array");
        // [{ "name", "attachments": slot -> attachment }]
        for (std::size_t i = 0; i < skins.size(); ++i) {
            const std::string path = item("skins", i);
            const Json& s = requireObject(skins[i], path);
            Skin skin(requiredString(s, "name", path));
            // A skin without attachments is still added, so it can be found by name even though it
            // is empty.
            if (auto it = s.find("attachments"); it != s.end() && !it->is_null())
                readSkinAttachments(skin, *it, member(path, "attachments"));
            data_.skins_.push_back(std::move(skin));
        }
    }

    // Goes from slot name to attachment key to attachment, and stores each under the slot's index.
    // The key is what a lookup in the skin uses; the attachment's own name may differ.
    void readSkinAttachments(Skin& skin, const Json& slots, const std::string& path) {
        requireObject(slots, path);
        for (const auto& [slotName, entries] : slots.items()) {
            const std::string slotPath = member(path, slotName);
            auto found = slotIndex_.find(slotName);
            if (found == slotIndex_.end()) fail(slotPath, "unknown slot '" + slotName + "'");
            requireObject(entries, slotPath);
            for (const auto& [key, value] : entries.items())
                skin.add(found->second, key, readAttachment(key, value, member(slotPath, key)));
        }
    }

    Attachment readAttachment(const std::string& key, const Json& a, const std::string& path) {
        requireObject(a, path);
        Attachment attachment;
        // Each fallback leads to the next: the key hat with neither name nor path gives the name
        // hat and the region path hat, while a name of cap alone makes the path cap too.
        attachment.name = stringOr(a, "name", key, path);
        attachment.path = stringOr(a, "path", attachment.name, path);
        const std::string type = stringOr(a, "type", "region", path);
        if (type == "region") {
            attachment.type = Attachment::Type::Region;
        } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
            attachment.type = Attachment::Type::Mesh;
        } else {
            attachment.type = Attachment::Type::Other;
            // Other kinds leave early with only their names, so they cause no atlas lookup and
            // their remaining members are not checked.
            return attachment;
        }
        if (data_.atlas_) {
            // A region that is not found is logged and leaves the pointer null, and loading goes
            // on. Without an atlas the pointer is null too, but nothing is logged.
            attachment.region = data_.atlas_->findRegion(attachment.path);
            if (!attachment.region)
                engineLog(data_.name_ + ": region '" + attachment.path + "' not in atlas " + data_.atlas_->name());
        }
        attachment.color = colourOr(a, "color", path);
        // Without a size, the region's original size is the natural one.
        const float regionWidth = attachment.region ? float(attachment.region->originalWidth) : 0;
        const float regionHeight = attachment.region ? float(attachment.region->originalHeight) : 0;
        // The scale applies to the fallback as well: a region 64 wide at scale 0.5 gives a width
        // of 32. With neither a size nor a region, the result is 0.
        attachment.width = numberOr(a, "width", regionWidth, path) * scale_;
        attachment.height = numberOr(a, "height", regionHeight, path) * scale_;
        if (attachment.type == Attachment::Type::Region) {
            attachment.x = numberOr(a, "x", 0, path) * scale_;
            attachment.y = numberOr(a, "y", 0, path) * scale_;
            attachment.rotation = numberOr(a, "rotation", 0, path);
            attachment.scaleX = numberOr(a, "scaleX", 1, path);
            attachment.scaleY = numberOr(a, "scaleY", 1, path);
        } else if (!readMeshVertices(attachment, a)) {
            // A mesh we cannot follow is kept by name but has no outline.
            attachment.type = Attachment::Type::Other;
            attachment.vertices.clear();
        }
        return attachment;
    }

    // Reads mesh vertices; false when they are absent or inconsistent.
    bool readMeshVertices(Attachment& attachment, const Json& a) const {
        // Failures here return false instead of throwing, so one unusable mesh does not stop the
        // whole skeleton from loading; readAttachment then turns it into an Other attachment.
        auto vertices = a.find("vertices");
        auto uvs = a.find("uvs");
        if (vertices == a.end() || uvs == a.end() || !vertices->is_array() || !uvs->is_array()) return false;
        // Values are gathered and scaled in a local vector and moved into the attachment only on
        // success, so a failed read leaves its vertices empty.
        std::vector<float> values;
        values.reserve(vertices->size());
        for (const auto& v : *vertices) {
            if (!v.is_number()) return false;
            const double d = v.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
            values.push_back(float(d));
        }
        if (uvs->size() % 2 != 0) return false;
        // Texture coordinates come as one pair per vertex, so equal lengths mean plain x, y pairs:
        // 8 of each describe 4 unweighted vertices. Any other length is tried as the weighted
        // layout.
        if (values.size() == uvs->size()) {
            for (float& v : values) v *= scale_;
            attachment.vertices = std::move(values);
            return true;
        }
        // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
        const std::size_t vertexCount = uvs->size() / 2;
        std::size_t i = 0;
        for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
            if (i >= values.size()) return false;
            const float count = values[i++];
            // The count must be a whole number and its groups must fit in what is left, which
            // keeps the inner loop within the vector and the conversion to an integer in range. A
            // count of 2 needs 8 more values.
            if (count < 0 || count != std::floor(count) || double(count) * 4 > double(values.size() - i)) return false;
            for (std::size_t k = 0; k < std::size_t(count); ++k, i += 4) {
                const float bone = values[i];
                // Bone indices are checked against the bones already read. The index and the
                // weight keep their values; only the x and y between them are scaled.
                if (bone < 0 || bone != std::floor(bone) || bone >= float(data_.bones_.size())) return false;
                values[i + 1] *= scale_;
                values[i + 2] *= scale_;
            }
        }
        // Leftover values mean the list does not match the vertex count. For one vertex, the list
        // 1, 0, 5, 6, 1 is used up exactly: a count of 1, then bone 0, position (5, 6) and weight
        // 1.
        if (i != values.size()) return false;
        attachment.vertices = std::move(values);
        attachment.weighted = true;
        return true;
    }

    void readAnimations(const Json& animations) {
        requireObject(animations, "animations");
        for (const auto& [name, value] : animations.items()) {
            const std::string path = member("animations", name);
            requireObject(value, path);
            std::vector<Timeline> timelines;
            // Shared by all sections of this animation and raised by each key read or scanned, so
            // an animation with only events still has a length.
            float duration = 0;
            // The ordered JSON type keeps members in file order, which gives the timelines that
            // order as well.
            for (const auto& [section, content] : value.items()) {
                const std::string sectionPath = member(path, section);
                if (section == "bones")
                    readBoneTimelines(content, sectionPath, timelines, duration);
                else if (section == "slots")
                    readSlotTimelines(content, sectionPath, timelines, duration);
                else
                    scanTimes(content, duration);  // events, draw order, constraints, deforms
            }
            data_.animations_.emplace_back(name, std::move(timelines), std::max(duration, 0.0f));
        }
    }

    void readBoneTimelines(const Json& bones, const std::string& path, std::vector<Timeline>& out, float& duration) {
        requireObject(bones, path);
        for (const auto& [boneName, kinds] : bones.items()) {
            const std::string bonePath = member(path, boneName);
            auto found = boneIndex_.find(boneName);
            if (found == boneIndex_.end()) fail(bonePath, "unknown bone '" + boneName + "'");
            requireObject(kinds, bonePath);
            for (const auto& [kind, keys] : kinds.items()) {
                const std::string keysPath = member(bonePath, kind);
                Timeline::Property property;
                if (kind == "rotate")
                    property = Timeline::Property::BoneRotate;
                else if (kind == "translate")
                    property = Timeline::Property::BoneTranslate;
                else if (kind == "scale")
                    property = Timeline::Property::BoneScale;
                else if (kind == "shear")
                    property = Timeline::Property::BoneShear;
                else {
                    // An unsupported kind produces no timeline, but its keys still count towards
                    // the duration.
                    scanTimes(keys, duration);
                    continue;
                }
                // Adds one timeline for each pair of bone and kind, so a bone that both turns and
                // moves gets two. The bone is stored by index, not by name.
                out.push_back(readTimeline(property, found->second, keys, keysPath, duration));
            }
        }
    }

    void readSlotTimelines(const Json& slots, const std::string& path, std::vector<Timeline>& out, float& duration) {
        requireObject(slots, path);
        for (const auto& [slotName, kinds] : slots.items()) {
            const std::string slotPath = member(path, slotName);
            auto found = slotIndex_.find(slotName);
            // An unknown slot fails the whole load, even if its timelines would be of a kind that
            // is only measured.
            if (found == slotIndex_.end()) fail(slotPath, "unknown slot '" + slotName + "'");
            requireObject(kinds, slotPath);
            for (const auto& [kind, keys] : kinds.items()) {
                const std::string keysPath = member(slotPath, kind);
                if (kind == "color" || kind == "rgba")
                    out.push_back(readTimeline(Timeline::Property::SlotColor, found->second, keys, keysPath, duration));
                else if (kind == "attachment")
                    out.push_back(
                        readTimeline(Timeline::Property::SlotAttachment, found->second, keys, keysPath, duration));
                else
                    scanTimes(keys, duration);
            }
        }
    }

    // Turns an array of keys into one timeline and raises the caller's duration to the latest key
    // time. The property decides which members are read and how many of the frame's values are
    // filled.
    Timeline readTimeline(Timeline::Property property, int target, const Json& keys, const std::string& path,
                          float& duration) {
        if (!keys.is_array()) fail(path, "expected an array of keys");
        std::vector<Keyframe> frames;
        frames.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string keyPath = item(path, i);
            const Json& k = requireObject(keys[i], keyPath);
            Keyframe frame;
            // A key without a time is placed at 0.
            frame.time = numberOr(k, "time", 0, keyPath);
            switch (property) {
                case Timeline::Property::BoneRotate: {
                    // The angle may be stored under either name; when both are present, "angle" is
                    // used.
                    const bool named = k.contains("angle");
                    frame.values[0] = numberOr(k, named ? "angle" : "value", 0, keyPath);
                    break;
                }
                case Timeline::Property::BoneTranslate:
                    // Translations are lengths and take the same scale as the bones' set-up
                    // positions, so the animation matches the resized skeleton.
                    frame.values[0] = numberOr(k, "x", 0, keyPath) * scale_;
                    frame.values[1] = numberOr(k, "y", 0, keyPath) * scale_;
                    break;
                case Timeline::Property::BoneScale:
                    // Scale factors default to 1, so a key that gives only x leaves y neutral
                    // rather than flattening the bone.
                    frame.values[0] = numberOr(k, "x", 1, keyPath);
                    frame.values[1] = numberOr(k, "y", 1, keyPath);
                    break;
                case Timeline::Property::BoneShear:
                    frame.values[0] = numberOr(k, "x", 0, keyPath);
                    frame.values[1] = numberOr(k, "y", 0, keyPath);
                    break;
                case Timeline::Property::SlotColor: {
                    const Color4F c = colourOr(k, "color", keyPath);
                    frame.values[0] = c.r, frame.values[1] = c.g, frame.values[2] = c.b, frame.values[3] = c.a;
                    break;
                }
                case Timeline::Property::SlotAttachment: {
                    auto it = k.find("name");
                    if (it != k.end() && !it->is_null()) {
                        if (!it->is_string()) fail(member(keyPath, "name"), "expected a string or null");
                        // The flag separates a key that names an attachment, even with an empty
                        // string, from one whose name is null or absent.
                        frame.hasAttachment = true;
                        frame.attachment = it->get<std::string>();
                    }
                    break;
                }
            }
            // A name has no values in between, so a curve on an attachment key is neither read nor
            // checked.
            if (property != Timeline::Property::SlotAttachment) frame.curve = curveOf(k, keyPath);
            duration = std::max(duration, frame.time);
            frames.push_back(std::move(frame));
        }
        return Timeline(property, target, std::move(frames));
    }

    SkeletonData& data_;
    float scale_;
    std::unordered_map<std::string, int> boneIndex_;
    std::unordered_map<std::string, int> slotIndex_;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& jsonText, std::shared_ptr<const Atlas> atlas,
                                                        const std::string& name, std::string& error, float scale) {
    // Cleared first, so a message left from an earlier call cannot be mistaken for a failure of
    // this one.
    error.clear();
    std::shared_ptr<SkeletonData> data(new SkeletonData());
    data->name_ = name;
    data->atlas_ = std::move(atlas);
    try {
        // Depth is bounded before parsing: a parse callback would cost time quadratic in long arrays.
        if (nestsDeeperThan(jsonText, kMaxDepth)) {
            error = name + ": nested too deeply";
            return nullptr;
        }
        Json root = Json::parse(jsonText);
        // An infinite or NaN scale is replaced by 1, since it would spoil every length it
        // multiplies.
        SkeletonJsonReader(*data, std::isfinite(scale) ? scale : 1.0f).read(root);
    } catch (const ReadFailure& failure) {
        error = name + ": " + failure.message;
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception...] " prefix; the rest says where and what.
        std::string what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what.erase(0, close + 2);
        error = name + ": " + what;
        return nullptr;
    } catch (const std::exception& e) {
        // Picks up the remaining standard exceptions, such as running out of memory. The JSON
        // library's exceptions also derive from std::exception, so their handler has to stand
        // before this one.
        error = name + ": " + e.what();
        return nullptr;
    }
    // The result becomes const on return, so skeletons that share it cannot change it through this
    // handle.
    return data;
}

// A linear search in data order that returns the first of equal names, the same choice the reader
// makes when it resolves names. The index found is also the bone's position in the list.
int SkeletonData::findBoneIndex(const std::string& name) const {
    for (const BoneData& bone : bones_)
        if (bone.name == name) return bone.index;
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    for (const SlotData& slot : slots_)
        if (slot.name == name) return slot.index;
    return -1;
}

// The pointer refers to an element of skins_, so it stays valid only as long as this data does;
// Skeleton holds a shared handle to the data beside its skin pointer.
const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const Skin& skin : skins_)
        if (skin.name() == name) return &skin;
    return nullptr;
}

// Names are compared exactly, including letter case, and the first match in file order is
// returned.
const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonAnimation& animation : animations_)
        if (animation.name() == name) return &animation;
    return nullptr;
}

}  // namespace engine

#pragma once
#include <span>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {

class Bone;
struct AtlasRegion;

/// Something a slot shows: a textured region, a mesh, or another kind kept only by name.
struct Attachment {
    enum class Type { Region, Mesh, Other };

    Type type = Type::Region;
    std::string name;  ///< the attachment's own name
    std::string path;  ///< the atlas region name (defaults to `name`)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    const AtlasRegion* region = nullptr;  ///< the atlas region, when an atlas was given and holds it

    /// Mesh vertices: pairs of x, y for an unweighted mesh; for a weighted one, per vertex a bone
    /// count followed by that many (bone index, x, y, weight) groups.
    std::vector<float> vertices;
    bool weighted = false;

    /// Appends the attachment's outline in skeleton space: the four region corners (trimmed as the
    /// atlas region says; bottom-left, bottom-right, top-right, top-left), or the mesh vertices. `slotBone` is the slot's bone, `bones` all bones of
    /// the skeleton. Other kinds add nothing.
    void worldVertices(const Bone& slotBone, std::span<const Bone> bones, std::vector<Vec2>& out) const;
};

}  // namespace engine

/*
 * Computes the world-space corner or mesh points of an attachment and appends them to the caller's
 * list without clearing it. Regions and plain meshes follow the slot's bone, while weighted meshes
 * blend several bones; other types add nothing.
 */
#include "skeleton/Attachment.h"

#include <cmath>

#include "skeleton/Atlas.h"
#include "skeleton/Bone.h"

namespace engine {

void Attachment::worldVertices(const Bone& slotBone, std::span<const Bone> bones, std::vector<Vec2>& out) const {
    if (type == Type::Region) {
        // The quad spans width x height around (x, y); an atlas region trimmed of white space
        // covers only part of it, placed by its offset.
        float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
        // With width 100 and original width 50, sx is 2. An offset of 5 and packed width of 30
        // then give left = -50 + 10 = -40 and right = -40 + 60 = 20.
        if (region && region->originalWidth > 0 && region->originalHeight > 0) {
            const float sx = width / float(region->originalWidth), sy = height / float(region->originalHeight);
            left += float(region->offsetX) * sx;
            bottom += float(region->offsetY) * sy;
            right = left + float(region->width) * sx;
            top = bottom + float(region->height) * sy;
        }
        const double radians = double(rotation) * 3.14159265358979323846 / 180.0;
        const float cosR = float(std::cos(radians)), sinR = float(std::sin(radians));
        const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (Vec2 corner : corners) {
            // Scale comes first, then rotation, then the shift by (x, y); another order would skew
            // or displace the quad.
            const float px = corner.x * scaleX, py = corner.y * scaleY;
            const Vec2 local(px * cosR - py * sinR + x, px * sinR + py * cosR + y);
            out.push_back(slotBone.localToWorld(local));
        }
        return;
    }
    if (type != Type::Mesh) return;

    if (!weighted) {
        // The i + 1 bound drops an unpaired last value.
        for (std::size_t i = 0; i + 1 < vertices.size(); i += 2)
            out.push_back(slotBone.localToWorld({vertices[i], vertices[i + 1]}));
        return;
    }
    // The reader checked counts and bone indices; the checks here only keep a hand-made mesh safe.
    std::size_t i = 0;
    // Each vertex is stored as a count followed by that many groups of bone index, x, y and
    // weight, so two bones take nine values. Weights are used as stored, without normalising.
    while (i < vertices.size()) {
        const float countValue = vertices[i++];
        // The negated comparison rejects NaN as well as negative counts, before the conversion to
        // an integer.
        if (!(countValue >= 0) || countValue > float(vertices.size())) return;
        const std::size_t count = std::size_t(countValue);
        Vec2 sum;
        for (std::size_t k = 0; k < count && i + 4 <= vertices.size(); ++k, i += 4) {
            const float boneValue = vertices[i];
            // A bad bone index skips its share only; the loop header still steps past the group of
            // four.
            if (!(boneValue >= 0) || boneValue >= float(bones.size())) continue;
            const Vec2 p = bones[std::size_t(boneValue)].localToWorld({vertices[i + 1], vertices[i + 2]});
            sum += p * vertices[i + 3];
        }
        out.push_back(sum);
    }
}

}  // namespace engine

#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <unordered_map>

#include "platform/physics/terrain_data.h"

namespace engine {

Vector3 Mesh::boundsMin() const {
    if (positions.empty()) return Vector3(0);
    // Starts from a real vertex, not from zero, so that a mesh lying away from the origin doesn't
    // get a box stretched to reach it.
    Vector3 m = positions[0];
    for (const Vector3& p : positions) m = glm::min(m, p);
    return m;
}

Vector3 Mesh::boundsMax() const {
    if (positions.empty()) return Vector3(0);
    Vector3 m = positions[0];
    for (const Vector3& p : positions) m = glm::max(m, p);
    return m;
}

void Mesh::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                       const Vector2& ua, const Vector2& ub, const Vector2& uc) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area has no direction, and dividing by its zero length would give NaN, so
    // it gets an upward normal.
    n = len > 0 ? n / len : Vector3(0, 1, 0);
    positions.insert(positions.end(), {a, b, c});
    normals.insert(normals.end(), {n, n, n});
    colors.insert(colors.end(), {color, color, color});
    uvs.insert(uvs.end(), {ua, ub, uc});
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    // Taken before any vertex is added: the other mesh's vertex 0 lands at this position. With 24
    // vertices already here, its index 2 becomes 26.
    auto base = static_cast<uint32_t>(positions.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    // The inverse transpose keeps normals at right angles to their surfaces under uneven scaling,
    // where the plain matrix would tilt them. The transform must be invertible, so no axis may be
    // scaled to zero. The 3x3 part leaves out the translation, which must not affect directions.
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (int i = 0; i < other.vertexCount(); ++i) {
        positions.push_back(Vector3(transform * glm::vec4(other.positions[i], 1)));
        normals.push_back(glm::normalize(normalMat * other.normals[i]));
    }
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
}

void Mesh::Paint(const Color& color) {
    std::fill(colors.begin(), colors.end(), color);
}

namespace {

// Adds a triangle facing away from `inside` (any point inside a convex shape): the corners
// are swapped when needed so every builder gets the winding right without counting.
void AddFacing(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc,
               const Vector3& inside) {
    Vector3 n = glm::cross(b - a, c - a);
    // This is the squared length of the cross product, so triangles with a length under 1e-7 are
    // dropped. A small threshold is used instead of zero because sine and cosine rarely give an
    // exact 0 at a pole.
    if (glm::dot(n, n) < 1e-14f) return;  // degenerate (at a pole)
    // A negative value means the normal points towards the inner point. Swapping two corners turns
    // the face round, and their texture coordinates must move with them.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    m.AddTriangle(a, b, c, Color{1, 1, 1, 1}, ua, ub, uc);
}

// One ring of a surface of revolution: `radius` out from the axis at `along` the axis.
struct Ring {
    float radius;
    float along;
};

// Sweeps rings round an axis. `place(radius, angle, along)` gives the point; consecutive
// rings are joined by quads; a ring of radius 0 closes the surface there.
template <class Place>
void Lathe(Mesh& m, const std::vector<Ring>& rings, int segments, const Vector3& inside, Place place) {
    // The v coordinate follows distance along the axis, not along the surface. A cylinder's rings
    // therefore get v of 0, 0, 1 and 1, and each flat cap has a single v. When all the rings lie
    // at one height there is nothing to divide by, so each band runs from 0 to 1. The list must
    // hold at least one ring.
    float total = rings.back().along - rings.front().along;
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const Ring& r0 = rings[r];
        const Ring& r1 = rings[r + 1];
        float v0 = total != 0 ? (r0.along - rings.front().along) / total : 0;
        float v1 = total != 0 ? (r1.along - rings.front().along) / total : 1;
        for (int s = 0; s < segments; ++s) {
            float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // The last side ends at a full turn with u = 1 instead of wrapping to 0, so the
            // texture doesn't run backwards across that side.
            float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
            float u0 = static_cast<float>(s) / static_cast<float>(segments);
            float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            Vector3 p00 = place(r0.radius, a0, r0.along), p01 = place(r0.radius, a1, r0.along);
            Vector3 p10 = place(r1.radius, a0, r1.along), p11 = place(r1.radius, a1, r1.along);
            // Where one ring has radius 0, two of the four points coincide. One of these two
            // triangles then has no area and AddFacing drops it, leaving a fan round the pole.
            AddFacing(m, p00, p01, p11, {u0, v0}, {u1, v0}, {u1, v1}, inside);
            AddFacing(m, p00, p11, p10, {u0, v0}, {u1, v1}, {u0, v1}, inside);
        }
    }
}

int ClampSegments(int segments) {
    // Three sides are the fewest that enclose a volume; the upper limit bounds the vertex count.
    return std::clamp(segments, 3, 64);
}

// Places a lathe point with y as the axis. Angle 0 lies on +x and a quarter turn on +z.
Vector3 Upright(float radius, float angle, float along) {
    return Vector3(radius * std::cos(angle), along, radius * std::sin(angle));
}

// Rings of a hemisphere from its rim (at `along`) to its pole, bulging in `direction`.
void HemisphereRings(std::vector<Ring>& rings, float radius, float along, float direction, int steps,
                     bool fromPole) {
    std::vector<Ring> cap;
    for (int i = 0; i <= steps; ++i) {
        // Runs from 0 at the rim to a quarter turn at the pole. Radius 1 at height 0 with two
        // steps, bulging upwards, gives rings of about (1, 0), (0.71, 0.71) and (0, 1).
        float t = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
        cap.push_back({radius * std::cos(t), along + direction * radius * std::sin(t)});
    }
    // A cap that begins a profile must run from pole to rim, so that the whole list advances one
    // way along the axis.
    if (fromPole) std::reverse(cap.begin(), cap.end());
    rings.insert(rings.end(), cap.begin(), cap.end());
}

}  // namespace

namespace Primitives {

Mesh Box(const Vector3& size) {
    Mesh m;
    Vector3 h = size * 0.5f;
    // Each face: its axis, its sign, and the two axes across it.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order: for y (1) they are z (2) and x (0).
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 corner[4];
            for (int k = 0; k < 4; ++k) {
                Vector3 p(0);
                p[axis] = sign * h[axis];
                // The corners go round the face as (-,-), (+,-), (+,+), (-,+). Triangles 0-1-2 and
                // 0-2-3 therefore share a diagonal and cover it exactly.
                p[u] = (k == 1 || k == 2 ? 1.0f : -1.0f) * h[u];
                p[v] = (k >= 2 ? 1.0f : -1.0f) * h[v];
                corner[k] = p;
            }
            AddFacing(m, corner[0], corner[1], corner[2], {0, 0}, {1, 0}, {1, 1}, Vector3(0));
            AddFacing(m, corner[0], corner[2], corner[3], {0, 0}, {1, 1}, {0, 1}, Vector3(0));
        }
    }
    return m;
}

Mesh Cylinder(float radius, float height, int segments) {
    Mesh m;
    float h = height * 0.5f;
    // Two rings at the same height make a flat cap: centre to rim, up the wall, rim to centre.
    // Eight sides give 8 + 16 + 8 = 32 triangles.
    Lathe(m, {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, ClampSegments(segments), Vector3(0), Upright);
    return m;
}

Mesh Cone(float radius, float height, int segments) {
    Mesh m;
    float h = height * 0.5f;
    Lathe(m, {{0, -h}, {radius, -h}, {0, h}}, ClampSegments(segments), Vector3(0), Upright);
    return m;
}

Mesh Sphere(float radius, int segments) {
    Mesh m;
    segments = ClampSegments(segments);
    // At least two bands, so that there is a ring between the poles. Three segments would
    // otherwise give one band joining two points, and no surface.
    int rings = std::max(2, segments / 2);
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
    }
    Lathe(m, profile, segments, Vector3(0), Upright);
    return m;
}

Mesh Capsule(float radius, float height, int segments) {
    Mesh m;
    segments = ClampSegments(segments);
    // Half the straight part between the caps. Height 2 and radius 0.5 give 0.5, so the cap
    // centres sit at ±0.5 and the tips at ±1. A height below twice the radius gives 0, which
    // leaves a sphere; the two rims then coincide and the band between them is dropped as having
    // no area.
    float half = std::max(height * 0.5f - radius, 0.0f);
    int steps = std::max(1, segments / 4);
    std::vector<Ring> profile;
    HemisphereRings(profile, radius, -half, -1, steps, true);
    HemisphereRings(profile, radius, half, 1, steps, false);
    Lathe(m, profile, segments, Vector3(0), Upright);
    return m;
}

Mesh Plane(const Vector2& size, int cells) {
    Mesh m;
    cells = std::clamp(cells, 1, 256);
    Vector2 cell = size / static_cast<float>(cells);
    Vector3 origin(-size.x * 0.5f, 0, -size.y * 0.5f);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            Vector3 p00 = origin + Vector3(cell.x * x, 0, cell.y * z);
            Vector3 p10 = p00 + Vector3(cell.x, 0, 0), p01 = p00 + Vector3(0, 0, cell.y),
                    p11 = p10 + Vector3(0, 0, cell.y);
            Vector2 u00(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
            Vector2 du(1.0f / cells, 0), dv(0, 1.0f / cells);
            // A flat sheet has no inside, so a point one unit below the triangle stands in for it
            // and makes the face look up.
            AddFacing(m, p00, p01, p10, u00, u00 + dv, u00 + du,
                      p00 + Vector3(cell.x * 0.3f, -1, cell.y * 0.3f));
            AddFacing(m, p10, p01, p11, u00 + du, u00 + dv, u00 + du + dv,
                      p11 + Vector3(-cell.x * 0.3f, -1, -cell.y * 0.3f));
        }
    return m;
}

Mesh Segment(int shape, float length, float radius, float endRadius, float flatten, int segments) {
    Mesh m;
    length = std::max(length, 0.0f);
    radius = std::max(radius, 0.0f);
    // A negative end radius means the same as the start, after the start has been clamped.
    endRadius = endRadius < 0 ? radius : endRadius;
    // Kept above zero so the section can't collapse into a sheet without thickness.
    flatten = std::max(flatten, 0.01f);
    std::vector<Ring> profile;
    int sides = ClampSegments(segments);
    float twist = 0;
    if (shape == 1) {
        // A square cross-section: four sides turned 45 degrees, reaching `radius` at the faces.
        sides = 4;
        twist = glm::quarter_pi<float>();
        // Lathe places corners, not faces. A square's corners lie √2 times as far out as its
        // faces, so a radius of 0.1 needs corners at about 0.141.
        float k = std::sqrt(2.0f);
        profile = {{0, 0}, {radius * k, 0}, {endRadius * k, length}, {0, length}};
    } else if (shape == 2) {
        profile = {{0, 0}, {radius, 0}, {0, length}};
    } else {
        // Round ends centred on the start and the end, so neighbouring segments meet without
        // gaps when a joint bends.
        int steps = std::max(1, sides / 4);
        // The caps reach beyond the nominal length: the shape runs from -radius to length +
        // endRadius. Six sides give one step, so each cap is then a plain pyramid from rim to
        // pole.
        HemisphereRings(profile, radius, 0, -1, steps, true);
        HemisphereRings(profile, endRadius, length, 1, steps, false);
    }
    Vector3 inside(0, 0, length * 0.5f);
    Lathe(m, profile, sides, inside, [&](float r, float angle, float along) {
        // Here the axis is z. The squash comes after the twist, so it narrows the finished
        // cross-section in y only.
        return Vector3(r * std::cos(angle + twist), r * std::sin(angle + twist) * flatten, along);
    });
    return m;
}

Mesh Terrain(const TerrainData& data, const Color& low, const Color& high, int step, const Color& dirt,
             const Color& rock) {
    Mesh m;
    int res = data.resolution();
    step = std::max(1, step);
    Vector2 cell = data.cellSize();
    float range = std::max(data.size().y, 1e-6f);
    auto clampIndex = [&](int i) { return std::clamp(i, 0, res - 1); };
    auto point = [&](int x, int z) {
        x = clampIndex(x);
        z = clampIndex(z);
        return Vector3(cell.x * static_cast<float>(x), data.GetHeight(x, z), cell.y * static_cast<float>(z));
    };
    // Everything a corner shows comes from its grid point alone (its height, the slope round
    // it, a small fixed variation), so the faces that share a corner agree there and no edge
    // of the grid shows as a seam.
    auto normalAt = [&](int x, int z) {
        float dx = data.GetHeight(clampIndex(x + step), clampIndex(z)) -
                   data.GetHeight(clampIndex(x - step), clampIndex(z));
        float dz = data.GetHeight(clampIndex(x), clampIndex(z + step)) -
                   data.GetHeight(clampIndex(x), clampIndex(z - step));
        return glm::normalize(Vector3(-dx / (2 * cell.x * static_cast<float>(step)), 1.0f,
                                      -dz / (2 * cell.y * static_cast<float>(step))));
    };
    auto colourAt = [&](int x, int z, const Vector3& p, const Vector3& n) {
        float t = std::clamp(p.y / range, 0.0f, 1.0f);
        Color grass = Color::Lerp(low, high, t);
        float slope = 1.0f - n.y;
        // Rock on steep faces and the highest tops; dirt on banks.
        float rockW = std::clamp(glm::smoothstep(0.1f, 0.25f, slope) + 0.7f * glm::smoothstep(0.9f, 1.0f, t),
                                 0.0f, 1.0f);
        float dirtW = glm::smoothstep(0.025f, 0.08f, slope) * (1.0f - rockW);
        float grassW = std::max(0.0f, 1.0f - rockW - dirtW);
        uint32_t seed = static_cast<uint32_t>(clampIndex(z) * res + clampIndex(x)) * 2654435761u;
        float jitter = 0.95f + 0.1f * static_cast<float>((seed >> 13) & 0xff) / 255.0f;
        Color c{(grass.r * grassW + dirt.r * dirtW + rock.r * rockW) * jitter,
                (grass.g * grassW + dirt.g * dirtW + rock.g * rockW) * jitter,
                (grass.b * grassW + dirt.b * dirtW + rock.b * rockW) * jitter, grassW};
        return c;
    };
    Vector2 uvScale(1.0f / std::max(data.size().x, 1e-6f), 1.0f / std::max(data.size().z, 1e-6f));
    auto uv = [&](const Vector3& p) { return Vector2(p.x * uvScale.x, p.z * uvScale.y); };
    // One vertex per grid point drawn, shared by the faces round it: a third of the
    // vertices a list of separate triangles would shade.
    if (res < 2) return m;
    std::vector<int> xs;
    for (int i = 0; i + 1 < res; i += step) xs.push_back(i);
    xs.push_back(xs.back() + step);  // clamped to the last sample, as the last cells are
    const std::vector<int>& zs = xs;
    const size_t columns = xs.size();
    for (int z : zs)
        for (int x : xs) {
            Vector3 p = point(x, z), n = normalAt(clampIndex(x), clampIndex(z));
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.colors.push_back(colourAt(x, z, p, n));
            m.uvs.push_back(uv(p));
        }
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        // Both faces look up (clockwise seen from above in this frame).
        if (glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]).y < 0)
            std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (size_t z = 0; z + 1 < zs.size(); ++z)
        for (size_t x = 0; x + 1 < columns; ++x) {
            auto at = [&](size_t i, size_t k) { return static_cast<uint32_t>(k * columns + i); };
            // Split along the diagonal from (x+1, z) to (x, z+1), as the collider does.
            add(at(x, z), at(x + 1, z), at(x, z + 1));
            add(at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
        }
    return m;
}

}  // namespace Primitives

namespace {
// A grid coordinate kept in 0..most. A damaged model's NaN counts as 0: a float outside an
// integer's range has no integer to become.
uint64_t GridIndex(float v, float most) {
    if (!(v > 0)) return 0;
    return static_cast<uint64_t>(std::min(v, most));
}

// One grid cell of the simplified mesh's vertex clusters.
uint64_t CellKey(const Vector3& p, const Vector3& lo, float cell) {
    auto axis = [&](float v, float o) { return GridIndex(std::floor((v - o) / cell), 65535.0f); };
    return axis(p.x, lo.x) | axis(p.y, lo.y) << 16 | axis(p.z, lo.z) << 32;
}

// One clustering pass at `cell`: the indices into `src` that each output vertex copies its
// place and skin from (`placeFrom`) and its surface (normal, colour, texture) from (`lookFrom`).
struct Clustered {
    std::vector<uint32_t> placeFrom, lookFrom, indices;
};
Clustered Cluster(const Mesh& src, float cell) {
    const size_t n = src.positions.size();
    Vector3 lo = src.boundsMin();
    // Every vertex in a cell goes to the one nearest the cell's mean, so vertices that share
    // a place (seams in the texture) keep sharing it and the surface stays closed.
    std::unordered_map<uint64_t, uint32_t> cellOf;
    std::vector<uint32_t> cluster(n);
    std::vector<Vector3> sum;
    std::vector<int> count;
    for (size_t i = 0; i < n; ++i) {
        auto [it, added] =
            cellOf.try_emplace(CellKey(src.positions[i], lo, cell), static_cast<uint32_t>(sum.size()));
        if (added) {
            sum.emplace_back(0);
            count.push_back(0);
        }
        cluster[i] = it->second;
        sum[it->second] += src.positions[i];
        ++count[it->second];
    }
    std::vector<uint32_t> rep(sum.size(), UINT32_MAX);
    std::vector<float> best(sum.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = cluster[i];
        float d = glm::length(src.positions[i] - sum[c] / static_cast<float>(count[c]));
        if (rep[c] == UINT32_MAX || d < best[c]) {
            rep[c] = static_cast<uint32_t>(i);
            best[c] = d;
        }
    }
    // Inside a cell, vertices far apart on the texture (the two sides of a seam) stay two
    // vertices at the same place, each with its own look.
    auto lookKey = [&](size_t i) {
        Vector2 uv = i < src.uvs.size() ? src.uvs[i] : Vector2(0);
        auto q = [](float v) { return GridIndex(std::floor(v * 32.0f) + 512.0f, 1023.0f); };
        return static_cast<uint64_t>(cluster[i]) << 20 | q(uv.x) << 10 | q(uv.y);
    };
    Clustered out;
    std::unordered_map<uint64_t, uint32_t> vertexOf;
    std::vector<uint32_t> remap(n);
    for (size_t i = 0; i < n; ++i) {
        auto [it, added] = vertexOf.try_emplace(lookKey(i), static_cast<uint32_t>(out.placeFrom.size()));
        if (added) {
            out.placeFrom.push_back(rep[cluster[i]]);
            out.lookFrom.push_back(static_cast<uint32_t>(i));
        } else if (glm::length(src.positions[i] - src.positions[rep[cluster[i]]]) <
                   glm::length(src.positions[out.lookFrom[it->second]] - src.positions[rep[cluster[i]]])) {
            out.lookFrom[it->second] = static_cast<uint32_t>(i);
        }
        remap[i] = it->second;
    }
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        uint32_t a = remap[src.indices[t]], b = remap[src.indices[t + 1]], c = remap[src.indices[t + 2]];
        // A triangle whose corners fell into one place is gone.
        uint32_t pa = out.placeFrom[a], pb = out.placeFrom[b], pc = out.placeFrom[c];
        if (pa == pb || pb == pc || pa == pc) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}
}  // namespace

Mesh Simplified(const Mesh& src, float share) {
    if (src.indices.empty() || src.positions.empty() || share >= 1) return src;
    const int target = std::max(1, static_cast<int>(src.triangleCount() * share));
    Vector3 size = src.boundsMax() - src.boundsMin();
    float span = std::max({size.x, size.y, size.z, 1e-6f});
    // The coarsest grid that still keeps `share` of the triangles: halve the step between
    // too fine and too coarse until they meet.
    float fine = span / 1024.0f, coarse = span / 4.0f;
    Clustered best = Cluster(src, fine);
    for (int k = 0; k < 14; ++k) {
        float mid = std::sqrt(fine * coarse);
        Clustered c = Cluster(src, mid);
        if (static_cast<int>(c.indices.size() / 3) >= target) {
            fine = mid;
            best = std::move(c);
        } else {
            coarse = mid;
        }
    }
    Mesh out;
    const size_t m = best.placeFrom.size();
    // Only the vertices some triangle still uses.
    std::vector<uint32_t> used(m, UINT32_MAX);
    for (uint32_t& i : best.indices) {
        if (used[i] == UINT32_MAX) {
            used[i] = static_cast<uint32_t>(out.positions.size());
            uint32_t place = best.placeFrom[i], look = best.lookFrom[i];
            out.positions.push_back(src.positions[place]);
            if (look < src.normals.size()) out.normals.push_back(src.normals[look]);
            if (look < src.colors.size()) out.colors.push_back(src.colors[look]);
            if (look < src.uvs.size()) out.uvs.push_back(src.uvs[look]);
            if (place < src.joints.size()) out.joints.push_back(src.joints[place]);
            if (place < src.weights.size()) out.weights.push_back(src.weights[place]);
        }
        i = used[i];
    }
    out.indices = std::move(best.indices);
    return out;
}

std::vector<Mesh> SplitIntoTiles(const Mesh& mesh, float size) {
    std::vector<Mesh> tiles;
    const size_t triangles = static_cast<size_t>(mesh.triangleCount());
    if (triangles == 0) return tiles;
    size = std::max(size, 1e-3f);
    auto corner = [&](size_t t, int k) {
        size_t i = 3 * t + static_cast<size_t>(k);
        return mesh.indices.empty() ? static_cast<uint32_t>(i) : mesh.indices[i];
    };
    Vector3 lo = mesh.boundsMin();
    auto cellOf = [&](float v, float o) {
        return static_cast<int64_t>(GridIndex(std::floor((v - o) / size), 65535.0f));
    };
    std::map<int64_t, size_t> tileOf;
    std::vector<std::unordered_map<uint32_t, uint32_t>> remap;
    for (size_t t = 0; t < triangles; ++t) {
        Vector3 mid =
            (mesh.positions[corner(t, 0)] + mesh.positions[corner(t, 1)] + mesh.positions[corner(t, 2)]) /
            3.0f;
        int64_t key = cellOf(mid.z, lo.z) * 65536 + cellOf(mid.x, lo.x);
        auto [it, added] = tileOf.emplace(key, tiles.size());
        if (added) {
            tiles.emplace_back();
            remap.emplace_back();
        }
        Mesh& tile = tiles[it->second];
        auto& ids = remap[it->second];
        for (int k = 0; k < 3; ++k) {
            uint32_t from = corner(t, k);
            auto [v, fresh] = ids.emplace(from, static_cast<uint32_t>(tile.positions.size()));
            if (fresh) {
                tile.positions.push_back(mesh.positions[from]);
                if (from < mesh.normals.size()) tile.normals.push_back(mesh.normals[from]);
                if (from < mesh.colors.size()) tile.colors.push_back(mesh.colors[from]);
                if (from < mesh.uvs.size()) tile.uvs.push_back(mesh.uvs[from]);
                if (from < mesh.joints.size()) tile.joints.push_back(mesh.joints[from]);
                if (from < mesh.weights.size()) tile.weights.push_back(mesh.weights[from]);
            }
            tile.indices.push_back(v->second);
        }
    }
    return tiles;
}

}  // namespace engine

// Meshes: triangles with a colour per vertex, made by code (the primitives, terrain grids,
// segment bodies) or read from model files.
//
// Meshes made by code give every triangle its own three vertices (no sharing), so one
// normal per face gives the faceted look and colours can differ per face; the terrain, whose
// corners look the same from every face round them, shares them through `indices`. Model files share
// vertices through `indices` (three per triangle; empty: every three vertices are one) and
// smooth normals. Skinned meshes add up to four joints and weights per vertex. Winding:
// clockwise seen from the front in the engine's left-handed frame (the same rule everywhere).
#pragma once
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class TerrainData;

struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    // Skinned meshes only (otherwise empty): joint numbers into the skin and their weights.
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const {
        return static_cast<int>((indices.empty() ? positions.size() : indices.size()) / 3);
    }
    bool skinned() const { return !joints.empty(); }
    // The box that holds every vertex (min, max); zeros for an empty mesh.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;

    // Appends one triangle with its face normal; `color` for all three corners.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                     const Vector2& ua = {0, 0}, const Vector2& ub = {1, 0}, const Vector2& uc = {0, 1});
    // Adds `other` moved by `transform` (indexed or not, as long as both are alike).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1));
    // Sets every vertex colour.
    void Paint(const Color& color);
};

// A lighter copy of an indexed mesh, for drawing it far away: its vertices clustered on the
// coarsest grid that keeps at least `share` of its triangles, each cluster moved onto the
// vertex nearest its middle (place and skin), triangles that fold away dropped. Vertices of
// one cluster far apart on the texture stay apart, so seams keep their looks and stay closed.
// A mesh without indices comes back as it is.
Mesh Simplified(const Mesh& mesh, float share);

// The mesh cut into square tiles `size` wide on the xz-plane (each triangle goes by its
// middle), each with its own vertices and indices, so each can be culled on its own.
std::vector<Mesh> SplitIntoTiles(const Mesh& mesh, float size);

// The primitive shapes. All are centred on the origin unless said otherwise; `segments` is
// the number of sides round the axis (kept to 3..64).
namespace Primitives {
// A box of `size`.
Mesh Box(const Vector3& size);
// An upright capsule: total `height` along y (at least 2 x radius), hemispherical ends.
Mesh Capsule(float radius, float height, int segments = 8);
// An upright cylinder of `height` along y.
Mesh Cylinder(float radius, float height, int segments = 8);
// An upright cone: base of `radius` at -height/2, tip at +height/2.
Mesh Cone(float radius, float height, int segments = 8);
// A sphere of `radius` (`segments` round, segments/2 rings).
Mesh Sphere(float radius, int segments = 8);
// A flat square on the xz-plane facing +y, `size.x` by `size.y`, cut into cells of `cells`.
Mesh Plane(const Vector2& size, int cells = 1);
// A body segment along +z from the origin: `length` long, `radius` at the start and
// `endRadius` at the end, with its cross-section squashed to `flatten` in y.
// Shapes: 0 capsule (rounded ends), 1 box (tapered), 2 cone (closed base at the start).
Mesh Segment(int shape, float length, float radius, float endRadius, float flatten, int segments = 6);
// The terrain's grid as triangles (the same diagonal split as its collider), corner at the
// origin, with smooth normals and colours taken from each grid point: grass shading from
// `low` (valleys) to `high` (tops), `dirt` on banks, `rock` on
// steep faces and the highest tops. A vertex's alpha is its share of grass (how much a
// "Terrain" material tints it). `step` samples grid points every `step` cells to keep big
// grids cheap. Indexed: one vertex per grid point drawn.
Mesh Terrain(const TerrainData& data, const Color& low, const Color& high, int step = 1,
             const Color& dirt = {0.56f, 0.45f, 0.32f, 1}, const Color& rock = {0.52f, 0.51f, 0.49f, 1});
}  // namespace Primitives

}  // namespace engine

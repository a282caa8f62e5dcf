// Procedural meshes: shapes face outwards and have the sizes asked for, terrain meshes lie on
// their height grid, and renderers rebuild their meshes only when something changed.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "platform/core/world.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/segment_body.h"

using namespace engine;

namespace {

// Checks the geometry the engine builds itself by measuring the finished meshes. The shape cases
// share one parameterised test that walks the triangles, while the plane and terrain tests compare
// counts, heights and colours with values worked out by hand. The renderer and segment tests set
// plain fields and then ask for the mesh, since GetMesh is where a change has to be noticed. Where
// triangles are walked, each is read as three vertices in a row, with no index list.
struct ShapeCase {
    const char* name;
    // A function and not a mesh, so that building happens inside the test and not while the cases
    // are registered.
    std::function<Mesh()> build;
    Vector3 boundsMin, boundsMax;
    int maxTriangles;
};

class Shape : public ::testing::TestWithParam<ShapeCase> {};

// Every face's normal is unit length and points away from the shape's inside, which is what
// back-face culling and the light rely on.
TEST_P(Shape, FacesPointOutwardAndBoundsMatch) {
    const ShapeCase& c = GetParam();
    Mesh m = c.build();
    // Stops here for an empty mesh, which would pass the loop below without a single check.
    ASSERT_GT(m.triangleCount(), 0);
    EXPECT_LE(m.triangleCount(), c.maxTriangles);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // The midpoint of the expected bounds lies inside these convex shapes: the box gives the
    // origin, FlatBoxSegment gives (0, 0, 1.5).
    Vector3 inside = (c.boundsMin + c.boundsMax) * 0.5f;
    for (int t = 0; t < m.triangleCount(); ++t) {
        const Vector3& a = m.positions[3 * t];
        const Vector3& b = m.positions[3 * t + 1];
        const Vector3& d = m.positions[3 * t + 2];
        Vector3 n = m.normals[3 * t];
        EXPECT_NEAR(glm::length(n), 1, 1e-4f);
        // The stored normal is the one the winding gives (clockwise seen from the front).
        Vector3 wound = glm::normalize(glm::cross(b - a, d - a));
        // Allows about 2.5 degrees between the two. A triangle with no area gives NaN here, which
        // also fails.
        EXPECT_GT(glm::dot(wound, n), 0.999f) << "triangle " << t;
        EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f - inside), 0) << "triangle " << t << " faces inwards";
    }
    Vector3 lo = m.boundsMin(), hi = m.boundsMax();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], c.boundsMin[i], 0.02f) << "axis " << i;
        EXPECT_NEAR(hi[i], c.boundsMax[i], 0.02f) << "axis " << i;
    }
}

// The bounds follow from the arguments. A ring of 6 sides reaches 0.5 in x but 0.5 * sin 60 =
// 0.433 in y, and in CapsuleSegment the round ends add 0.5 before z 0 and 0.25 after z 2, hence
// -0.5 and 2.25.
INSTANTIATE_TEST_SUITE_P(
    Primitives, Shape,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                      // Full edge lengths, so the bounds are half of them.
                      return Primitives::Box({2, 4, 6});
                  },
                  {-1, -2, -3},
                  {1, 2, 3},
                  12},
        ShapeCase{
            "Cylinder", [] { return Primitives::Cylinder(1, 3, 8); }, {-1, -1.5f, -1}, {1, 1.5f, 1}, 32},
        ShapeCase{"Cone", [] { return Primitives::Cone(1, 2, 8); }, {-1, -1, -1}, {1, 1, 1}, 16},
        ShapeCase{"Sphere", [] { return Primitives::Sphere(2, 8); }, {-2, -2, -2}, {2, 2, 2}, 64},
        ShapeCase{"Capsule",
                  [] { return Primitives::Capsule(0.5f, 3, 8); },
                  {-0.5f, -1.5f, -0.5f},
                  {0.5f, 1.5f, 0.5f},
                  64},
        // Segments run along +z from the origin; round ends bulge past both ends.
        ShapeCase{"CapsuleSegment",
                  [] { return Primitives::Segment(0, 2, 0.5f, 0.25f, 1, 6); },
                  {-0.5f, -0.433f, -0.5f},
                  {0.5f, 0.433f, 2.25f},
                  48},
        ShapeCase{"FlatBoxSegment",
                  [] { return Primitives::Segment(1, 3, 0.5f, 0.5f, 0.5f, 6); },
                  {-0.5f, -0.25f, 0},
                  {0.5f, 0.25f, 3},
                  16},
        ShapeCase{"ConeSegment",
                  [] { return Primitives::Segment(2, 1, 0.3f, 0, 1, 6); },
                  {-0.3f, -0.26f, 0},
                  {0.3f, 0.26f, 1},
                  12}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Plane, FacesUpAndCoversItsSize) {
    Mesh m = Primitives::Plane({4, 2}, 2);
    EXPECT_EQ(m.triangleCount(), 8);
    for (const Vector3& n : m.normals) EXPECT_GT(n.y, 0.999f);
    EXPECT_NEAR(m.boundsMin().x, -2, 1e-5f);
    EXPECT_NEAR(m.boundsMax().z, 1, 1e-5f);
}

// Corner k of triangle t.
const Vector3& CornerOf(const Mesh& m, int t, int k) {
    return m.positions[m.indices[static_cast<size_t>(3 * t + k)]];
}

TEST(TerrainMesh, VerticesLieOnTheGridAndFaceUp) {
    auto data = TerrainData::Hills({40, 6, 40}, 9, 3, 20);
    Mesh m = Primitives::Terrain(*data, {0, 0.5f, 0, 1}, {1, 1, 1, 1});
    EXPECT_EQ(m.triangleCount(), 2 * 8 * 8);
    // One vertex per grid point, shared by the faces round it.
    EXPECT_EQ(m.vertexCount(), 9 * 9);
    Vector2 cell = data->cellSize();
    for (int i = 0; i < m.vertexCount(); ++i) {
        const Vector3& p = m.positions[i];
        int x = static_cast<int>(std::lround(p.x / cell.x)), z = static_cast<int>(std::lround(p.z / cell.y));
        EXPECT_NEAR(p.y, data->GetHeight(x, z), 1e-4f);
        EXPECT_GT(m.normals[i].y, 0);
    }
    // Higher faces are lighter: colours go from `low` towards `high` with height.
    int lowest = 0, highest = 0;
    for (int i = 0; i < m.vertexCount(); ++i) {
        if (m.positions[i].y < m.positions[lowest].y) lowest = i;
        if (m.positions[i].y > m.positions[highest].y) highest = i;
    }
    EXPECT_GT(m.colors[highest].r, m.colors[lowest].r + 0.2f);
    // Every face looks up (clockwise seen from above).
    for (int t = 0; t < m.triangleCount(); ++t) {
        Vector3 a = CornerOf(m, t, 0), b = CornerOf(m, t, 1), c = CornerOf(m, t, 2);
        EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "triangle " << t;
    }
    // A coarser step keeps big grids cheap; an odd grid's last cells reach its edge.
    EXPECT_EQ(Primitives::Terrain(*data, {1, 1, 1, 1}, {1, 1, 1, 1}, 2).triangleCount(), 2 * 4 * 4);
    Mesh coarse = Primitives::Terrain(*data, {1, 1, 1, 1}, {1, 1, 1, 1}, 3);
    EXPECT_EQ(coarse.triangleCount(), 2 * 3 * 3);
    EXPECT_NEAR(coarse.boundsMax().x, 40, 1e-4f);
}

TEST(TerrainMesh, SplitsCellsOnTheSameDiagonalAsTheCollider) {
    // One cell with only the (x+1, z) corner raised: split along (x+1, z)-(x, z+1), the
    // raised corner belongs to both triangles; split the other way it would be in one.
    auto data = TerrainData::Create({1, 1, 1}, 2, {0, 1, 0, 0});
    Mesh m = Primitives::Terrain(*data, {1, 1, 1, 1}, {1, 1, 1, 1});
    ASSERT_EQ(m.triangleCount(), 2);
    for (int t = 0; t < 2; ++t) {
        bool hasRaised = false;
        for (int k = 0; k < 3; ++k) hasRaised |= CornerOf(m, t, k).y > 0.5f;
        EXPECT_TRUE(hasRaised) << "triangle " << t;
    }
}

// Tiles together hold every triangle once, corner for corner; each lies in its square by
// its middle, and refers only to its own vertices.
TEST(SplitIntoTiles, EveryTriangleOnceInTheTileOfItsMiddle) {
    auto data = TerrainData::Hills({100, 6, 100}, 21, 3, 20);
    Mesh m = Primitives::Terrain(*data, {0, 0.5f, 0, 1}, {1, 1, 1, 1});
    struct Case {
        float size;
        size_t tiles;
    };
    for (const Case& c : {Case{25, 16}, Case{30, 16}, Case{1000, 1}}) {
        std::vector<Mesh> tiles = SplitIntoTiles(m, c.size);
        EXPECT_EQ(tiles.size(), c.tiles) << c.size;
        std::multiset<std::array<float, 9>> whole, split;
        auto add = [](std::multiset<std::array<float, 9>>& into, const Mesh& mesh, int t) {
            std::array<float, 9> key{};
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) key[static_cast<size_t>(3 * k + a)] = CornerOf(mesh, t, k)[a];
            into.insert(key);
        };
        for (int t = 0; t < m.triangleCount(); ++t) add(whole, m, t);
        for (const Mesh& tile : tiles) {
            ASSERT_EQ(tile.normals.size(), tile.positions.size());
            ASSERT_EQ(tile.colors.size(), tile.positions.size());
            for (uint32_t i : tile.indices) ASSERT_LT(i, tile.positions.size());
            Vector3 mid0 = (CornerOf(tile, 0, 0) + CornerOf(tile, 0, 1) + CornerOf(tile, 0, 2)) / 3.0f;
            for (int t = 0; t < tile.triangleCount(); ++t) {
                add(split, tile, t);
                Vector3 mid = (CornerOf(tile, t, 0) + CornerOf(tile, t, 1) + CornerOf(tile, t, 2)) / 3.0f;
                EXPECT_EQ(std::floor(mid.x / c.size), std::floor(mid0.x / c.size));
                EXPECT_EQ(std::floor(mid.z / c.size), std::floor(mid0.z / c.size));
            }
        }
        EXPECT_EQ(split, whole) << c.size;
    }
    EXPECT_TRUE(SplitIntoTiles(Mesh{}, 10).empty());
}

class RendererMesh : public ::testing::Test {
protected:
    World world_;
};

TEST_F(RendererMesh, RebuiltOnlyWhenAFieldChanges) {
    auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    r->size = {2, 2, 2};
    const Mesh* first = r->GetMesh();
    uint64_t version = r->meshVersion();
    // Same pointer and same version: asking again without a change must not rebuild.
    EXPECT_EQ(r->GetMesh(), first);
    EXPECT_EQ(r->meshVersion(), version);
    // A plain assignment that tells the renderer nothing, so GetMesh must find the change by
    // itself.
    r->size = {4, 2, 2};
    const Mesh* second = r->GetMesh();
    EXPECT_GT(r->meshVersion(), version);
    EXPECT_NEAR(second->boundsMax().x, 2, 1e-5f);
    r->mesh = PrimitiveType::Sphere;
    r->radius = 3;
    EXPECT_NEAR(r->GetMesh()->boundsMax().y, 3, 1e-4f);
    r->center = {0, 5, 0};
    // The centre is built into the vertices: 5 - 3 = 2.
    EXPECT_NEAR(r->GetMesh()->boundsMin().y, 2, 1e-4f);
}

TEST_F(RendererMesh, VertexColourFollowsTheRendererColour) {
    auto* r = GameObject::Create("Cone")->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Cone;
    r->color = {0.2f, 0.4f, 0.6f, 1};
    for (const Color& c : r->GetMesh()->colors) EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(RendererMesh, TerrainFollowsItsTerrainData) {
    auto* go = GameObject::Create("Ground");
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Terrain;
    EXPECT_EQ(r->GetMesh(), nullptr);  // nothing to draw without terrain data
    // Added to the same object after the first GetMesh; the renderer has to find it without being
    // told.
    auto* terrain = go->AddComponent<Terrain>();
    terrain->terrainData = TerrainData::Flat({10, 4, 10}, 5, 0.25f);
    const Mesh* flat = r->GetMesh();
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(flat->boundsMax().y, 1, 1e-4f);
    uint64_t version = r->meshVersion();
    // Changes the heights inside the same TerrainData, so comparing pointers would miss it. 5 x 5
    // samples need 25 values, and 4 * 0.5 gives the new top of 2.
    terrain->terrainData->SetHeights(5, std::vector<float>(25, 0.5f));
    EXPECT_NEAR(r->GetMesh()->boundsMax().y, 2, 1e-4f);
    EXPECT_GT(r->meshVersion(), version);
}

TEST_F(RendererMesh, BigTerrainsAreDrawnCoarser) {
    auto* go = GameObject::Create("Ground");
    go->AddComponent<Terrain>()->terrainData = TerrainData::Flat({400, 4, 400}, 257, 0);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Terrain;
    // At full detail 256 x 256 cells would give 131072 triangles; the limit here is 20000.
    EXPECT_LE(r->GetMesh()->triangleCount(), 2 * 100 * 100);
    // Leaving out samples must not cut off the far edge.
    EXPECT_NEAR(r->GetMesh()->boundsMax().x, 400, 1e-3f);
}

TEST_F(RendererMesh, SegmentFollowsItsAxisAndBone) {
    auto* bone = GameObject::Create("Neck0");
    bone->transform()->SetPosition(Vector3(1, 2, 3));
    auto* seg = bone->AddComponent<SegmentBody>();
    seg->length = 2;
    seg->radius = 0.2f;
    seg->axis = {0, 1, 0};
    seg->shape = SegmentShape::Box;
    const Mesh* m = seg->GetMesh();
    // The mesh is in the bone's space: it starts at 0 although the bone stands at y 2. The Box
    // shape adds no round ends, so it stops at its length.
    EXPECT_NEAR(m->boundsMin().y, 0, 1e-4f);
    EXPECT_NEAR(m->boundsMax().y, 2, 1e-4f);
    EXPECT_NEAR(m->boundsMax().x, 0.2f, 1e-4f);
    EXPECT_NEAR(glm::distance(seg->worldEnd(), Vector3(1, 4, 3)), 0, 1e-4f);
    // The segment is drawn at its bone: turning the bone turns where it ends.
    bone->transform()->SetRotation(Math::Euler(0, 0, -90));
    // Turning by -90 degrees about z takes +y to +x, so the end moves from (1, 4, 3) to (3, 2, 3)
    // while the start stays at the bone.
    EXPECT_NEAR(glm::distance(seg->worldEnd(), Vector3(3, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(seg->worldStart(), Vector3(1, 2, 3)), 0, 1e-4f);
}

}  // namespace

// Ray casts: the nearest hit, triggers, distance, layers, terrains and moves made by code.
#include <algorithm>
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

// Row is called by the tests that need it, not by the set-up, so the terrain, body and box query
// tests start without the three boxes. Their names matter: hits are checked by name and some tests
// fetch a box again through GameObject::Find.
struct RaycastTest : PhysicsTest {
    // Three unit boxes on the +z axis at z = 5, 10 and 15 (near faces at 4.5, 9.5, 14.5).
    void Row() {
        // No body is asked for, so these are plain colliders and a hit on one must report a null
        // rigidbody.
        Box("Near", Vector3(0, 0, 5));
        Box("Middle", Vector3(0, 0, 10));
        Box("Far", Vector3(0, 0, 15));
    }
};

// In rows that expect a miss, distance is a filler 0 that is not read.
struct RayCase {
    const char* label;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
};

TEST_F(RaycastTest, ReturnsTheNearestHitAlongTheRay) {
    Row();
    // Distances run to the face the ray meets first. From z = 7 it is 9.5 - 7 = 2.5. From z = 30
    // backward it is Far's other face at 15.5, so 30 - 15.5 = 14.5.
    const RayCase cases[] = {
        {"from the start, forward", Vector3(0), Vector3(0, 0, 1), Physics::Infinity, "Near", 4.5f},
        {"between the first two", Vector3(0, 0, 7), Vector3(0, 0, 1), Physics::Infinity, "Middle", 2.5f},
        {"from beyond, backward", Vector3(0, 0, 30), Vector3(0, 0, -1), Physics::Infinity, "Far", 14.5f},
        {"direction not unit length", Vector3(0), Vector3(0, 0, 8), Physics::Infinity, "Near", 4.5f},
        {"stops short of the first", Vector3(0), Vector3(0, 0, 1), 4.0f, nullptr, 0},
        {"just reaches the first", Vector3(0), Vector3(0, 0, 1), 4.6f, "Near", 4.5f},
        {"passes beside the row", Vector3(2, 0, 0), Vector3(0, 0, 1), Physics::Infinity, nullptr, 0},
        {"points away", Vector3(0), Vector3(0, 0, -1), Physics::Infinity, nullptr, 0},
        {"zero direction", Vector3(0), Vector3(0), Physics::Infinity, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        EXPECT_EQ(got, c.expected != nullptr);
        // The overload without a hit record has to give the same answer as the one with it.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance), got);
        // The checks above don't stop the test, so both sides are tested here: a miss leaves no
        // object to read, and a null expected name can't be compared. It also keeps the zero
        // direction from being normalized when it misses, as it should.
        if (!got || !c.expected) continue;
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
        EXPECT_EQ(hit.transform, hit.gameObject->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        // Distance is in world units, not in multiples of the direction. With (0, 0, 8) and a
        // distance of 4.5, the raw direction would put the point at z = 36 instead of 4.5.
        Vector3 dir = glm::normalize(c.direction);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + dir * hit.distance)), 0, 1e-3f);
        // The face hit looks back at the ray.
        EXPECT_NEAR(glm::dot(hit.normal, dir), -1.0f, 1e-3f);
    }
}

// The ray comes from the far end, so the expected order is the reverse of the order in which Row
// creates the boxes. A list in creation order would fail here.
TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    Row();
    std::vector<RaycastHit> hits = Physics::RaycastAll(Vector3(0, 0, 30), Vector3(0, 0, -1));
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "Far");
    EXPECT_EQ(hits[1].gameObject->name, "Middle");
    EXPECT_EQ(hits[2].gameObject->name, "Near");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // The faces lie 14.5, 19.5 and 24.5 from the start, so a limit of 20 keeps two.
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 30), Vector3(0, 0, -1), 20.0f).size(), 2u);
}

TEST_F(RaycastTest, TriggersCountUnlessTheQueryIgnoresThem) {
    Row();
    // Half a unit deep on each side of z = 2, its near face is at 1.5, in front of Near's at 4.5.
    GameObject* zone = Box("Zone", Vector3(0, 0, 2), Vector3(2, 2, 1));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Zone");
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);

    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::Infinity,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name, "Near");
    // Just the row remains: the layer mask lets everything in, so it is the trigger setting that
    // drops Zone.
    EXPECT_EQ(Physics::RaycastAll(Vector3(0), Vector3(0, 0, 1), Physics::Infinity, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              3u);

    // The global switch decides for UseGlobal; an explicit Collide still counts triggers.
    Physics::queriesHitTriggers = false;
    // Results are stored rather than checked at once, so no assertion can leave the test while the
    // global switch is off. The name is read only after a hit, thanks to the short circuit.
    bool ignoredByDefault =
        Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit) && hit.gameObject->name == "Near";
    bool collideOverrides =
        Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Collide) &&
        hit.gameObject->name == "Zone";
    Physics::queriesHitTriggers = true;
    EXPECT_TRUE(ignoredByDefault);
    EXPECT_TRUE(collideOverrides);
}

TEST_F(RaycastTest, LayerMaskSelectsWhatTheRaySees) {
    Row();
    GameObject::Find("Near")->layer = 2;                                  // "Ignore Raycast"
    // NameToLayer gives a layer's index, while the casts below take a mask of bits, which GetMask
    // builds.
    GameObject::Find("Middle")->layer = LayerMask::NameToLayer("Water");  // 4
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Middle");  // the default mask leaves out layer 2 only
    // Near and Middle have left the Default layer, so the ray goes through both to the last box.
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::Infinity,
                                 LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.gameObject->name, "Far");
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name, "Near");
    EXPECT_FALSE(
        Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::Infinity, LayerMask::GetMask("UI")));
}

TEST_F(RaycastTest, CollidersNearABoxAreFoundByLayerWithTheirOwnBoxes) {
    GameObject* onLayer = Box("OnLayer", Vector3(3, 0, 0));
    onLayer->layer = 8;
    Box("Default", Vector3(-3, 0, 0));
    // Starts well outside the searched box and is brought into it at the end of the test.
    GameObject* far = Box("Far", Vector3(30, 0, 0));
    far->layer = 8;
    GameObject* zone = Box("Zone", Vector3(0, 3, 0), Vector3(2));
    zone->layer = 8;
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    // A body of two parts: each part is found with its own box, not the body's.
    GameObject* body = Box("Body", Vector3(0, 0, 3), Vector3(1), true);
    body->layer = 8;
    // Without this the step below would start Body falling.
    body->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* part = GameObject::Create("Part");
    part->layer = 8;
    // Part has no Rigidbody of its own and belongs to Body's. Its local z of 20 under a parent at
    // z = 3 puts it at z = 23, out of reach of the search around the origin.
    part->transform()->SetParent(body->transform(), false);
    part->transform()->SetLocalPosition(Vector3(0, 0, 20));
    part->AddComponent<BoxCollider>();
    Steps(1);

    // Sorted because the query's order is not part of what is tested.
    auto names = [](const std::vector<ColliderBox>& found) {
        std::vector<std::string> out;
        for (const ColliderBox& c : found) out.push_back(c.collider->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    const Bounds around(Vector3(0), Vector3(10));
    EXPECT_EQ(names(Physics::CollidersNear(around, 1 << 8)),
              (std::vector<std::string>{"Body", "OnLayer", "Zone"}));
    EXPECT_EQ(names(Physics::CollidersNear(around, 1 << 8, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Body", "OnLayer"}));
    EXPECT_EQ(names(Physics::CollidersNear(around)),
              (std::vector<std::string>{"Body", "Default", "OnLayer", "Zone"}));
    const auto parts = Physics::CollidersNear(Bounds(Vector3(0, 0, 23), Vector3(2)), 1 << 8);
    ASSERT_EQ(names(parts), (std::vector<std::string>{"Part"}));
    // One box around both parts would run from z = 2.5 to 23.5, 21 long; Part's own is about 1.
    EXPECT_LT(parts[0].bounds.size().z, 1.5f);
    // Moved by code since the last step, it is looked for where it is now.
    far->transform()->SetPosition(Vector3(2, 0, -2));
    // Zone is also on layer 8 and in range, but is left out here as a trigger.
    EXPECT_EQ(names(Physics::CollidersNear(around, 1 << 8, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Body", "Far", "OnLayer"}));
}

TEST_F(RaycastTest, RayStartingInsideAColliderSeesWhatIsBeyond) {
    // An animal's look-out ray starts inside its own body.
    Row();
    RaycastHit hit;
    // The start is Near's centre. Neither its inner side at z = 5.5 nor a hit at distance 0 may be
    // reported.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 5), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Middle");
}

TEST_F(RaycastTest, TransformMovedByCodeIsSeenByTheNextRay) {
    Row();
    GameObject* near = GameObject::Find("Near");
    near->transform()->SetPosition(Vector3(5, 0, 5));  // out of the way, no step in between
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Middle");

    // A parent moved by code carries its child's collider with it.
    GameObject* holder = GameObject::Create("Holder");
    // Its near face at z = 2.5 puts it ahead of Middle.
    GameObject* child = Box("Child", Vector3(0, 0, 3));
    child->transform()->SetParent(holder->transform());
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Child");
    // Only the parent's transform is touched; the child rises to y = 10 with it, and no step runs
    // before the next ray.
    holder->transform()->SetPosition(Vector3(0, 10, 0));
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Middle");
}

// Covers both ways to take a collider out, switching off the component and deactivating its
// object, and that enabling it again works without a step in between.
TEST_F(RaycastTest, DisabledOrInactiveCollidersAreNotHit) {
    Row();
    GameObject::Find("Near")->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject::Find("Middle")->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Far");
    GameObject::Find("Near")->GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject->name, "Near");
}

TEST_F(RaycastTest, HitOnABodyReportsItsRigidbodyAndTransform) {
    // A body whose collider sits on a child object: the hit names the child's collider and
    // object, and the body's transform.
    GameObject* dino = GameObject::Create("Dino");
    dino->transform()->SetPosition(Vector3(0, 0, 6));
    auto* rb = dino->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // Made without a body of its own, so the rigidbody in the hit can come only from the parent.
    GameObject* part = Box("Diloa", Vector3(0, 0, 6));
    part->transform()->SetParent(dino->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 40.0f));
    EXPECT_EQ(hit.gameObject, part);
    EXPECT_EQ(hit.rigidbody, rb);
    // Differs from a collider without a body, where the transform is that of the object hit.
    EXPECT_EQ(hit.transform, dino->transform());
    EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), rb);
}

TEST_F(RaycastTest, TerrainRayAndSampleHeightAgree) {
    GameObject* ground = Hills("Ground", Vector3(-32, -3, -32));
    Terrain* terrain = ground->GetComponent<Terrain>();
    // On flat ground the comparison below would prove little.
    ASSERT_GT(terrain->terrainData->maxHeight() - terrain->terrainData->minHeight(), 2.0f);  // real hills
    int checked = 0;
    // 17 values of x times 14 of z make 238 rays, which the count after the loop checks against
    // 200.
    for (float x = -30; x <= 30; x += 3.7f)
        for (float z = -30; z <= 30; z += 4.3f) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Vector3(x, 20, z), Vector3(0, -1, 0), hit, 40.0f)) << x << "," << z;
            // SampleHeight is relative to the terrain, so its base height, here -3, is added to
            // get a world height.
            float expected = terrain->GetPosition().y + terrain->SampleHeight(Vector3(x, 0, z));
            EXPECT_NEAR(hit.point.y, expected, 2e-3f) << x << "," << z;
            EXPECT_EQ(hit.gameObject, ground);
            EXPECT_GT(hit.normal.y, 0.0f);
            ++checked;
        }
    EXPECT_GT(checked, 200);
    // Slanted rays land on the surface too.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-20, 15, -20), Vector3(1, -1, 0.5f), hit, 60.0f));
    // Where a slanted ray lands isn't known beforehand, so the surface is sampled at the hit point
    // itself.
    EXPECT_NEAR(hit.point.y, -3 + terrain->SampleHeight(hit.point), 2e-3f);
}

TEST_F(RaycastTest, TerrainMovedByCodeMovesItsCollider) {
    GameObject* ground = Hills("Ground", Vector3(-32, 0, -32));
    Terrain* terrain = ground->GetComponent<Terrain>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 50, 1), Vector3(0, -1, 0), hit));
    float before = hit.point.y;
    // Only y changes, so the second ray comes down on the same spot of the hills and the two
    // heights must differ by exactly the move.
    ground->transform()->SetPosition(Vector3(-32, -5, -32));
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 50, 1), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, before - 5, 2e-3f);
    EXPECT_NEAR(hit.point.y, -5 + terrain->SampleHeight(Vector3(1, 0, 1)), 2e-3f);
}

}  // namespace

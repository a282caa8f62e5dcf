// Bodies stay on the terrain: dropped from a height, thrown at it at up to 100 units per
// second from any angle, and, should one end up below it anyway, put back on top.
#include <random>

#include "platform/core/log.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

struct TerrainContactTest : PhysicsTest {
    Terrain* terrain = nullptr;

    // The level's ground: 400 x 400 units of hills up to 8 high, 5-unit cells.
    void LevelGround() {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->SetPosition(Vector3(-200, 0, -200));
        terrain = go->AddComponent<Terrain>();
        terrain->terrainData = TerrainData::LoadAsset("terrain/GamePlayGround.json");
        go->AddComponent<TerrainCollider>();
    }

    float Surface(const Vector3& p) const { return terrain->GetPosition().y + terrain->SampleHeight(p); }

    // A body of the given kind (0 box, 1 sphere, 2 capsule) `size` across.
    GameObject* Body(int kind, const Vector3& at, float size) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition(at);
        switch (kind % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->size = Vector3(size);
                break;
            case 1:
                go->AddComponent<SphereCollider>()->radius = size / 2;
                break;
            default: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->radius = size / 4;
                c->height = size;
            }
        }
        go->AddComponent<Rigidbody>();
        return go;
    }

    // How far below the surface under it the body's lowest point may sit (its contact
    // slop and the slope beside it).
    static constexpr float kSlack = 0.15f;
};

// Small boxes used to fall through (the contact pushed them on down once their centre had
// passed the surface).
TEST_F(TerrainContactTest, BoxesDroppedOntoTheLevelGroundComeToRestOnIt) {
    LevelGround();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-190, 190);
    std::vector<GameObject*> boxes;
    for (float size : {0.1f, 0.3f, 1.0f})
        for (int i = 0; i < 100; ++i) {
            Vector3 at(place(rng), 0, place(rng));
            at.y = Surface(at) + 8;
            boxes.push_back(Body(0, at, size));
        }
    Steps(150);
    for (GameObject* box : boxes) {
        const Vector3 p = box->transform()->position();
        const std::string what = "box " + std::to_string(box->GetComponent<BoxCollider>()->size.x) + " at " +
                                 std::to_string(p.x) + ", " + std::to_string(p.z);
        EXPECT_GT(p.y, Surface(p) - kSlack) << what;
        EXPECT_LT(p.y, Surface(p) + 1.5f) << what << " did not land";
    }
}

// Kinds and sizes of bodies the game has (small props to a big dinosaur's parts) thrown at
// the game's top speed from steep and shallow angles.
TEST_F(TerrainContactTest, FastBodiesOfEveryKindAndSizeHoldOnImpact) {
    LevelGround();
    const float sizes[] = {0.1f, 0.5f, 3.0f};
    const Vector3 directions[] = {Vector3(0, -1, 0), glm::normalize(Vector3(1, -1, 0.3f)),
                                  glm::normalize(Vector3(-0.2f, -0.25f, 1))};
    struct Shot {
        GameObject* go;
        std::string what;
    };
    std::vector<Shot> shots;
    int n = 0;
    for (int kind = 0; kind < 3; ++kind)
        for (float size : sizes)
            for (const Vector3& dir : directions) {
                Vector3 at(-150 + 14.0f * static_cast<float>(n % 20), 0,
                           -100 + 40.0f * static_cast<float>(n / 20));
                ++n;
                at.y = Surface(at) + 3 + size;
                GameObject* go = Body(kind, at, size);
                go->GetComponent<Rigidbody>()->SetVelocity(dir * 100.0f);
                shots.push_back({go, "kind " + std::to_string(kind) + " size " + std::to_string(size) +
                                         " dir " + std::to_string(dir.x) + "," + std::to_string(dir.z)});
            }
    for (int step = 0; step < 100; ++step) {
        Steps(1);
        for (const Shot& s : shots) {
            const Vector3 p = s.go->transform()->position();
            ASSERT_GT(p.y, Surface(p) - kSlack - 0.5f) << s.what << " passed through at step " << step;
        }
    }
}

TEST_F(TerrainContactTest, ABodyBelowTheTerrainIsPutBackOnTopWithOneLine) {
    LevelGround();
    GameObject* crate = Body(0, Vector3(10, 0, 20), 1);
    Rigidbody* rb = crate->GetComponent<Rigidbody>();
    Steps(1);
    LogCapture log;
    // Pushed through by code, well below the ground and falling.
    crate->transform()->SetPosition(Vector3(10, Surface(Vector3(10, 0, 20)) - 6, 20));
    rb->SetVelocity(Vector3(3, -20, 0));
    Steps(2);
    const Vector3 p = crate->transform()->position();
    EXPECT_GT(p.y, Surface(p));
    EXPECT_LT(p.y, Surface(p) + 2);
    // Its fall was stopped: what is left is at most one step of gravity.
    EXPECT_GT(rb->velocity().y, -0.5f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("below the terrain"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("/Body"), std::string::npos) << log.Lines()[0];
    Steps(100);
    EXPECT_GT(crate->transform()->position().y, Surface(crate->transform()->position()) - kSlack);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A body's box trigger (an enemy's bite volume) lowered through the hills by code: the ground
// hears it enter once the box reaches the surface under it and leave once the box is wholly
// below, on a slope and turned as well as flat.
TEST_F(TerrainContactTest, ABodysBoxTriggerEntersAndLeavesTheGroundOnce) {
    LevelGround();
    ContactProbe* groundProbe = Probe(terrain->gameObject());
    const Vector3 half(1.5f, 0.5f, 5.5f);
    struct Case {
        Vector3 at;
        float yaw;
    };
    int index = 0;
    for (const Case& c : {Case{{10, 0, 20}, 0}, Case{{-73, 0, 41}, 35}, Case{{120, 0, -150}, 80}}) {
        const std::string name = "Bite" + std::to_string(index++);
        GameObject* body = GameObject::Create("Enemy");
        body->transform()->SetPosition(c.at + Vector3(0, 30, 0));
        body->transform()->SetRotation(glm::angleAxis(glm::radians(c.yaw), Vector3(0, 1, 0)));
        auto* rb = body->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        GameObject* bite = GameObject::Create(name);
        bite->transform()->SetParent(body->transform(), false);
        auto* box = bite->AddComponent<BoxCollider>();
        box->size = half * 2.0f;
        box->isTrigger = true;
        // The highest and lowest ground under the box (sampled finely).
        float low = 1e9f, high = -1e9f;
        for (float x = -half.x; x <= half.x; x += 0.25f)
            for (float z = -half.z; z <= half.z; z += 0.25f) {
                const float h = Surface(bite->transform()->TransformPoint(Vector3(x, 0, z)));
                low = std::min(low, h);
                high = std::max(high, h);
            }
        float enteredAt = 1e9f, leftAt = 1e9f;
        for (int step = 0; step < 400 && leftAt > 1e8f; ++step) {
            body->transform()->Translate(Vector3(0, -0.1f, 0), Space::World);
            const size_t before = groundProbe->calls.size();
            Steps(1);
            for (size_t i = before; i < groundProbe->calls.size(); ++i) {
                const float y = body->transform()->position().y;
                if (groundProbe->calls[i] == "TriggerEnter:" + name) enteredAt = y;
                if (groundProbe->calls[i] == "TriggerExit:" + name) leftAt = y;
            }
        }
        EXPECT_EQ(groundProbe->Count("TriggerEnter:" + name), 1) << name;
        EXPECT_EQ(groundProbe->Count("TriggerExit:" + name), 1) << name;
        // The box's bottom had reached the highest ground under it, but not gone past it.
        EXPECT_LE(enteredAt - half.y, high + 0.15f) << name;
        EXPECT_GE(enteredAt - half.y, high - 0.3f) << name;
        // Its top was below the lowest ground under it, by at most a step.
        EXPECT_LE(leftAt + half.y, low + 0.05f) << name;
        EXPECT_GE(leftAt + half.y, low - 0.3f) << name;
        Destroy(body);
        Steps(1);
    }
}

// Off the terrain's edges there is no ground to return to: a body falling there is left to
// the game (the map's edge keeps the player in).
TEST_F(TerrainContactTest, ABodyOutsideTheTerrainIsLeftAlone) {
    LevelGround();
    GameObject* crate = Body(0, Vector3(260, -5, 0), 1);
    LogCapture log;
    Steps(20);
    EXPECT_LT(crate->transform()->position().y, -5);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

// Physics: batches of 100 ray casts of 30 to 40 units (against a terrain, steep or level,
// and against the primitives of 100 bodies) and one physics step with 100 bodies in the world. The goals
// are under 0.1 ms per batch of 100 rays and per step.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace {

using namespace engine;

struct Ray {
    Vector3 origin, direction;
    float length;
};

// A level-sized hilly terrain (400 x 400 units, 129 x 129 samples) centred on the origin.
GameObject* MakeTerrain() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(-200, 0, -200));
    ground->AddComponent<Terrain>()->terrainData = TerrainData::Hills(Vector3(400, 12, 400), 129, 7, 140, 3);
    ground->AddComponent<TerrainCollider>();
    return ground;
}

// 100 bodies of the three primitive kinds on a 10 x 10 grid, 3 units apart, resting on a
// plain box floor, or dropped onto the terrain when one is given.
std::vector<Rigidbody*> MakeBodies(const Terrain* terrain) {
    if (!terrain) {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(100, 1, 100);
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Body" + std::to_string(i));
        Vector3 p(-13.5f + 3.0f * static_cast<float>(i % 10), 0.5f,
                  -13.5f + 3.0f * static_cast<float>(i / 10));
        if (terrain) p.y = terrain->SampleHeight(p) + 1.0f;
        go->transform()->SetPosition(p);
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>();
                break;
            case 1:
                go->AddComponent<SphereCollider>();
                break;
            default: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->height = 1.0f;
                c->radius = 0.5f;
            }
        }
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    return bodies;
}

// Rays from 25 units up, aimed down at up to 45 degrees off vertical, 30 to 40 units long.
std::vector<Ray> TerrainRays() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-150, 150), tilt(-1, 1), len(30, 40);
    std::vector<Ray> rays;
    for (int i = 0; i < 100; ++i)
        rays.push_back({Vector3(pos(rng), 25, pos(rng)), Vector3(tilt(rng), -1.5f, tilt(rng)), len(rng)});
    return rays;
}

// Level rays at body height from around the grid, aimed across it.
std::vector<Ray> PrimitiveRays() {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> side(-15, 15), angle(0, 6.2831853f), len(30, 40);
    std::vector<Ray> rays;
    for (int i = 0; i < 100; ++i) {
        float a = angle(rng);
        Vector3 dir(std::cos(a), 0, std::sin(a));
        Vector3 target(side(rng), 0.5f, side(rng));
        rays.push_back({target - dir * 18.0f, dir, len(rng)});
    }
    return rays;
}

void CastBatch(benchmark::State& state, const std::vector<Ray>& rays) {
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r.origin, r.direction, hit, r.length) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.counters["hits_per_batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100, benchmark::Counter::kIsRate);
}

void BM_100RaysAgainstTerrain(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    GameObject* ground = MakeTerrain();
    MakeBodies(ground->GetComponent<Terrain>());
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    for (int i = 0; i < 10; ++i) physics.FixedStep(0.02f);
    CastBatch(state, TerrainRays());
}
BENCHMARK(BM_100RaysAgainstTerrain)->Unit(benchmark::kMicrosecond);

// The rays the game casts: the target rays and look-outs, level, 30 to 40 units long, a
// unit above the ground, over the terrain alone (each crosses about ten of its cells).
void BM_100LevelRaysAgainstTerrain(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    const Terrain* terrain = MakeTerrain()->GetComponent<Terrain>();
    world.GetSystem<PhysicsWorld>().FixedStep(0.02f);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> pos(-150, 150), angle(0, 6.2831853f), len(30, 40);
    std::vector<Ray> rays;
    for (int i = 0; i < 100; ++i) {
        Vector3 at(pos(rng), 0, pos(rng));
        at.y = terrain->SampleHeight(at) + 1.0f;
        const float a = angle(rng);
        rays.push_back({at, Vector3(std::cos(a), 0, std::sin(a)), len(rng)});
    }
    CastBatch(state, rays);
}
BENCHMARK(BM_100LevelRaysAgainstTerrain)->Unit(benchmark::kMicrosecond);

void BM_100RaysAgainstPrimitives(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    MakeBodies(nullptr);
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    for (int i = 0; i < 10; ++i) physics.FixedStep(0.02f);
    CastBatch(state, PrimitiveRays());
}
BENCHMARK(BM_100RaysAgainstPrimitives)->Unit(benchmark::kMicrosecond);

// Lets the bodies settle for 2 s, then times one step with all of them kept awake.
void TimeAwakeSteps(benchmark::State& state, World& world, const std::vector<Rigidbody*>& bodies) {
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    for (int i = 0; i < 100; ++i) physics.FixedStep(0.02f);
    for (auto _ : state) {
        for (Rigidbody* rb : bodies) rb->WakeUp();
        physics.FixedStep(0.02f);
    }
    state.counters["contact_pairs"] = physics.contactPairCount();
}

// One step with 100 bodies resting on the terrain, kept awake (the cost of a busy scene;
// waking them is part of the timed step and costs next to nothing).
void BM_StepWith100AwakeBodiesOnTerrain(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    GameObject* ground = MakeTerrain();
    std::vector<Rigidbody*> bodies = MakeBodies(ground->GetComponent<Terrain>());
    for (Rigidbody* rb : bodies) rb->constraints = RigidbodyConstraints::FreezeRotation;  // no rolling away
    TimeAwakeSteps(state, world, bodies);
}
BENCHMARK(BM_StepWith100AwakeBodiesOnTerrain)->Unit(benchmark::kMicrosecond);

// The same on a flat box floor.
void BM_StepWith100AwakeBodiesOnFloor(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    std::vector<Rigidbody*> bodies = MakeBodies(nullptr);
    TimeAwakeSteps(state, world, bodies);
}
BENCHMARK(BM_StepWith100AwakeBodiesOnFloor)->Unit(benchmark::kMicrosecond);

// 100 spheres in a 10 x 10 grid at height y, moving down at 5 units per second without
// gravity, timed one step at a time after a first step.
void TimeFallingBodies(benchmark::State& state, World& world, float y) {
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Body" + std::to_string(i));
        go->transform()->SetPosition(
            Vector3(3.0f * static_cast<float>(i % 10), y, 3.0f * static_cast<float>(i / 10)));
        go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->useGravity = false;
        go->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -5, 0));
    }
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    physics.FixedStep(0.02f);
    for (auto _ : state) physics.FixedStep(0.02f);
}

// One step with 100 bodies falling freely, touching nothing.
void BM_StepWith100FallingBodies(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    TimeFallingBodies(state, world, 0);
}
BENCHMARK(BM_StepWith100FallingBodies)->Unit(benchmark::kMicrosecond);

// The same 100 bodies falling high over the level-sized terrain: they touch nothing, so the
// difference to the step above is what keeping bodies above the terrain costs each step.
void BM_StepWith100BodiesFallingOverTerrain(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    MakeTerrain();
    TimeFallingBodies(state, world, 5000);
}
BENCHMARK(BM_StepWith100BodiesFallingOverTerrain)->Unit(benchmark::kMicrosecond);

// One step once 100 bodies on a flat floor have come to rest and fallen asleep.
void BM_StepWith100SleepingBodies(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    std::vector<Rigidbody*> bodies = MakeBodies(nullptr);
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    for (int i = 0; i < 300; ++i) physics.FixedStep(0.02f);
    for (auto _ : state) physics.FixedStep(0.02f);
    state.counters["contact_pairs"] = physics.contactPairCount();
    int asleep = 0;
    for (Rigidbody* rb : bodies) asleep += rb->IsSleeping() ? 1 : 0;
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_StepWith100SleepingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

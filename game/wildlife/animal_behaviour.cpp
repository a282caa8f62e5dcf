#include "game/wildlife/animal_behaviour.h"

#include <algorithm>
#include <cmath>

#include "game/dino/dilo_cs.h"
#include "game/flow/sound_cues.h"
#include "game/wildlife/creature_checks.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

using engine::GameObject;
using engine::Vector3;

namespace animal_detail {
engine::Json EncodeRayHit(const AnimalRayHit& hit) {
    engine::Json j = engine::Json::object();
    j["gameObject"] = engine::Codec<engine::Handle<GameObject>>::Encode(hit.gameObject);
    j["point"] = engine::Codec<Vector3>::Encode(hit.point);
    j["distance"] = engine::Codec<float>::Encode(hit.distance);
    return j;
}
}  // namespace animal_detail

AnimalBehaviour::AnimalBehaviour(const AnimalTraits& traits, bool& run, int& rotationCounter)
    : traits_(traits), run_(&run), rotationCounter_(&rotationCounter) {}

void AnimalBehaviour::Awake() {
    CheckData();
}

void AnimalBehaviour::CheckData() const {
    using namespace creature_checks;
    const std::string who = traits_.className;
    Require(*this, !BoolName.empty(), who + ".BoolName", "needs its running flag as entry 0",
            BoolName.origin);
    RequireBools(*this, GetComponent<engine::Animator>(), {BoolName[0], "Dead", "Run"}, who, BoolName.origin);
    Require(*this, static_cast<bool>(Cube), who + ".Cube", "needs its eye point", BoolName.origin);
    Require(*this, !gameObject()->CompareTag("enemy") || gameObject()->layer == kPreyLayer, "layer",
            "must be 8 (\"Prey\") on a prey tagged \"enemy\": the dinosaur's target rays look there",
            BoolName.origin);
}

void AnimalBehaviour::Start() {
    if (traits_.turnsInZones) LookCube = GameObject::Find("AnimalLookCube");
    RunFlag() = false;
    TurnCounter() = 0;
    if (traits_.findsPlayerByTag) Player = GameObject::FindWithTag("dino");
    // A generic animal whose scene names no player takes the dinosaur being played, as the
    // other kinds do: its activator's "Dilo" is a collider inside some dinosaurs, whose own
    // rotation says nothing of the way the player faces, and a run starts on that facing.
    if (!traits_.findsPlayerByTag && !Player) Player = GameObject::FindWithTag("dino");
    myAnim = GetComponent<engine::Animator>();
}

namespace {

// The box round one of the player's colliders, worked out again only when it moved or
// changed: every awake prey looks for the same few colliders every frame.
struct TargetBox {
    uint64_t collider = 0;  // instance id
    uint64_t version = 0;
    engine::ColliderShape shape;
    engine::Bounds bounds;
};

const engine::Bounds& BoxOf(const engine::Collider& c) {
    static std::vector<TargetBox> boxes;
    const uint64_t version = c.transform()->poseVersion();
    const engine::ColliderShape shape = c.Shape();
    const uint64_t id = c.GetInstanceID();
    auto it = std::find_if(boxes.begin(), boxes.end(), [&](const TargetBox& b) { return b.collider == id; });
    if (it == boxes.end()) {
        if (boxes.size() >= 8) boxes.erase(boxes.begin());
        it = boxes.insert(boxes.end(), TargetBox{id, ~0ull, shape, {}});
    }
    if (it->version != version || !(it->shape == shape)) {
        it->version = version;
        it->shape = shape;
        it->bounds = c.bounds();
        it->bounds.extents += Vector3(0.05f);  // the shapes' own padding
    }
    return it->bounds;
}

}  // namespace

int AnimalBehaviour::RaysThatMaySeePlayer(const Vector3& origin, const Vector3* directions, int count) {
    const int all = (1 << count) - 1;
    GameObject* player = Player.Get();
    if (!player) return all;
    // Found again whenever objects or components came or went.
    const uint64_t version = engine::World::Current().lookupVersion();
    if (player != lookoutOf_ || version != lookoutVersion_) {
        lookoutOf_ = player;
        lookoutVersion_ = version;
        lookoutTargets_.clear();
        for (engine::Collider* c : player->GetComponentsInChildren<engine::Collider>(true))
            if (c->gameObject()->name == traits_.lookoutName) lookoutTargets_.emplace_back(c);
    }
    if (lookoutTargets_.empty()) return all;
    int rays = 0;
    for (const auto& handle : lookoutTargets_) {
        const engine::Collider* target = handle.Get();
        if (!target) return all;  // the player changed: cast as always
        if (!target->IsSimulated()) continue;
        const engine::Bounds& b = BoxOf(*target);
        for (int i = 0; i < count; ++i)
            if (b.IntersectsSegment(origin, directions[i], kLookoutRange)) rays |= 1 << i;
    }
    return rays;
}

void AnimalBehaviour::RaycastCheck() {
    GameObject* eye = Cube.Get();
    if (!eye) return;
    const engine::Transform& t = *eye->transform();
    const Vector3 origin = t.position();
    const Vector3 directions[] = {t.forward(), -t.right(), t.right()};
    // Only a hit on the player's named collider changes anything: a ray that cannot reach it
    // is cast only where it could still end the look-out before a later ray that can (the
    // first-hit kinds), and not at all once no later ray can (hitPoint keeps the last ray's
    // hit).
    const int reach = RaysThatMaySeePlayer(origin, directions, 3);
    for (int i = 0; i < 3; ++i) {
        const int fromHere = reach >> i;
        if (!fromHere) return;
        if (traits_.castsEveryRay && !(fromHere & 1)) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, directions[i], hit, kLookoutRange)) continue;
        hitPoint = {hit.gameObject, hit.point, hit.distance};
        if (hit.gameObject && hit.gameObject->name == traits_.lookoutName) RunFlag() = true;
        // The elephant's way: whatever the first hit is, the look-out ends there.
        if (!traits_.castsEveryRay) return;
    }
}

void AnimalBehaviour::Update() {
    GameObject* player = Player.Get();
    const float d = player ? glm::distance(transform()->position(), player->transform()->position()) : 0;
    // From 25 units on the distance check below clears whatever the look-out would set, and
    // while the class runs already a sighting changes nothing.
    if ((!player || d < kLoseDistance) && !RunFlag()) RaycastCheck();

    if (!player) return;
    if (d >= kLoseDistance) {
        if (traits_.setsAnimalIsRunning) dilo_cs::animalIsRunning = false;
        RunFlag() = false;
        if (traits_.farClearsCounter) TurnCounter() = 0;
        SetRunningFlag(false);
    }

    if (!RunFlag()) return;
    // A killed animal never runs on, whatever its kind's own stop condition (the generic
    // kind's is the player's attack flag, which only one of the dinosaurs raises).
    if (Dead()) return;
    if (traits_.stopsWhilePlayerAttacks && dilo_cs::attacking) return;

    StartRunIfFirst();
    if (traits_.logsCounter) engine::Log(std::to_string(TurnCounter()));
    SetRunningFlag(true);
    transform()->Translate(Vector3(0, 0, speed * engine::Time::deltaTime));
    SoundCues::Report(SoundCues::Kind::Flee, *gameObject());
}

void AnimalBehaviour::StartRunIfFirst() {
    // Only the first runner finds 0 here; it takes the player's facing and raises the counter to
    // 1, so the others keep their own heading.
    if (TurnCounter() != 0) return;
    if (traits_.setsAnimalIsRunning) dilo_cs::animalIsRunning = true;
    if (GameObject* player = Player.Get()) transform()->SetRotation(player->transform()->localRotation());
    ++TurnCounter();
}

void AnimalBehaviour::SetRunningFlag(bool on) {
    if (engine::Animator* a = myAnim.Get(); a && !BoolName.empty()) a->SetBool(BoolName[0], on);
}

// Without an animator the animal counts as alive.
bool AnimalBehaviour::Dead() const {
    const engine::Animator* a = myAnim.Get();
    return a && a->GetBool("Dead");
}

void AnimalBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!traits_.turnsInZones || !other.gameObject()->CompareTag("RotateCube")) return;
    GameObject* look = LookCube.Get();
    if (look) transform()->LookAt(look->transform()->position());
}

void AnimalBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("dino")) RunFlag() = true;
}

void AnimalBehaviour::coil() {
    if (engine::BoxCollider* c = col.Get()) c->isTrigger = true;
}

#include "game/wildlife/animal_behaviour.h"

#include "game/dino/dilo_cs.h"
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

void AnimalBehaviour::RaycastCheck() {
    GameObject* eye = Cube.Get();
    if (!eye) return;
    const engine::Transform& t = *eye->transform();
    const Vector3 origin = t.position();
    const Vector3 directions[] = {t.forward(), -t.right(), t.right()};
    for (const Vector3& direction : directions) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, hit, kLookoutRange)) continue;
        hitPoint = {hit.gameObject, hit.point, hit.distance};
        if (hit.gameObject && hit.gameObject->name == traits_.lookoutName) RunFlag() = true;
        // The elephant's way: whatever the first hit is, the look-out ends there.
        if (!traits_.castsEveryRay) return;
    }
}

void AnimalBehaviour::Update() {
    RaycastCheck();

    GameObject* player = Player.Get();
    if (!player) return;
    const float d = glm::distance(transform()->position(), player->transform()->position());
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
}

void AnimalBehaviour::StartRunIfFirst() {
    if (TurnCounter() != 0) return;
    if (traits_.setsAnimalIsRunning) dilo_cs::animalIsRunning = true;
    if (GameObject* player = Player.Get()) transform()->SetRotation(player->transform()->localRotation());
    ++TurnCounter();
}

void AnimalBehaviour::SetRunningFlag(bool on) {
    if (engine::Animator* a = myAnim.Get(); a && !BoolName.empty()) a->SetBool(BoolName[0], on);
}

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

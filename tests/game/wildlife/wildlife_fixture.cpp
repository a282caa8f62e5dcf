/*
 * Builds the stand-alone actors of the wildlife tests: a player, prey, enemies and walls, with
 * animator controllers made from JSON. Prey and enemies are assembled switched off; the header's
 * templates then add the behaviour under test, fill in its fields and switch the object on, so
 * that it wakes with its data complete. The fixture also clears the player's static flags around
 * each test.
 */
#include "tests/game/wildlife/wildlife_fixture.h"

#include <algorithm>
#include <typeinfo>

#include "game/dino/dilo_cs.h"
#include "game/wildlife/animal_behaviour.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

using namespace engine;

namespace wildlifetest {

// Makes a controller with a lone Idle state and no transitions, so a flag that is raised stays
// raised until code lowers it. All flags start false.
std::shared_ptr<AnimatorController> BoolController(const std::vector<std::string>& bools,
                                                   const std::string& file) {
    Json params = Json::array();
    for (const auto& b : bools) params.push_back({{"name", b}, {"type", "bool"}, {"default", false}});
    Json data = {{"parameters", params}, {"states", {{{"name", "Idle"}}}}};
    auto controller = AnimatorController::FromJson(data, file);
    controller->path = file;
    // Copies of an object are rebuilt from its data, which names the controller by path.
    CacheAsset(std::string(typeid(AnimatorController).name()) + ":" + file, controller);
    return controller;
}

// These flags are static and survive the world, so they are reset here and again in the
// destructor.
WildlifeWorld::WildlifeWorld() {
    dilo_cs::animalIsRunning = false;
    dilo_cs::attacking = false;
}

WildlifeWorld::~WildlifeWorld() {
    dilo_cs::animalIsRunning = false;
    dilo_cs::attacking = false;
}

TestPlayer WildlifeWorld::MakePlayer(const Vector3& position, float yaw) {
    TestPlayer p;
    p.root = GameObject::Create("Dilo");
    p.root->tag = "dino";
    p.root->transform()->SetPosition(position);
    p.root->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    p.body = GameObject::Create("Diloa");
    p.body->tag = "dino";
    // With false the body keeps its local placement, so it takes over the root's position and
    // turn.
    p.body->transform()->SetParent(p.root->transform(), false);
    auto* box = p.body->AddComponent<BoxCollider>();
    // Centred at height 1 and 2 units tall, the box reaches from the root's height up to 2.
    box->center = Vector3(0, 1, 0);
    box->size = Vector3(1.5f, 2, 3);
    return p;
}

GameObject* WildlifeWorld::AnimalObject(const Vector3& position, float yaw, bool body) {
    GameObject* go = GameObject::Create("Animal");
    // Stays off until MakeAnimal has added the behaviour and set its fields.
    go->SetActive(false);
    go->tag = "enemy";
    go->layer = AnimalBehaviour::kPreyLayer;
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    go->AddComponent<Animator>()->controller = BoolController({"Run", "Dead"});
    auto* box = go->AddComponent<BoxCollider>();
    box->center = Vector3(0, 0.5f, 0);
    box->size = Vector3(0.8f, 1, 1.4f);
    if (body) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->constraints = RigidbodyConstraints::FreezeRotation;
    }
    GameObject* cube = GameObject::Create("Cube");
    cube->transform()->SetParent(go->transform(), false);
    // The body box ends 0.7 units ahead (half of 1.4), so an eye at 1 unit lies outside the
    // animal's own collider.
    cube->transform()->SetLocalPosition(Vector3(0, 1, 1));
    return go;
}

GameObject* WildlifeWorld::EnemyObject(const Vector3& position, const std::vector<std::string>& animNames) {
    GameObject* go = GameObject::Create("Enemy");
    go->SetActive(false);
    go->transform()->SetPosition(position);
    // The enemy's own names come first, then the usual flags not yet among them, so none is
    // declared twice. For Run, Attack2 and Dead, this adds Attack1, Attack3 and Attack4.
    std::vector<std::string> bools(animNames.begin(), animNames.end());
    for (const char* extra : {"Run", "Attack1", "Attack2", "Attack3", "Attack4"})
        if (std::find(bools.begin(), bools.end(), extra) == bools.end()) bools.push_back(extra);
    go->AddComponent<Animator>()->controller = BoolController(bools);
    GameObject* show = GameObject::Create("Bar");
    show->transform()->SetParent(go->transform(), false);
    // The bar starts hidden, so a test that finds it shown knows that the enemy did it.
    show->SetActive(false);
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetParent(show->transform(), false);
    fill->AddComponent<Image>();
    return go;
}

// Relies on the "Bar" and "Fill" children made by EnemyObject and must run before the object is
// switched on. A class whose traits have no bar container leaves that field unset.
void WildlifeWorld::WireEnemy(EnemyDinoBehaviour& enemy, const std::vector<std::string>& animNames) {
    enemy.AnimNames = RequiredList<std::string>(animNames.begin(), animNames.end());
    GameObject* show = enemy.transform()->Find("Bar")->gameObject();
    if (enemy.traits().hasHealthBarShow) enemy.EnemyHealthBarShow = show;
    enemy.myHealthBar = show->transform()->Find("Fill")->gameObject()->GetComponent<Image>();
}

// The position is the middle of the box, not its foot: a wall of height 2 placed at y 0 reaches
// from -1 to 1.
GameObject* WildlifeWorld::MakeWall(const Vector3& position, const Vector3& size, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

}  // namespace wildlifetest

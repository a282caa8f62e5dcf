/*
 * Builds dinosaurs for tests in two ways. One assembles a bare object in code, with a bone tree, a
 * generated animator and stand-alone HUD objects; the other loads the JSON templates of a whole
 * level and puts flat ground under them. Both are driven by the same kind value, which selects the
 * species data, the object name and the controller component. The world object resets static game
 * state and gravity when it is made and again when it is destroyed, so one test's changes do not
 * carry into the next.
 */
#include "tests/game/dino/dino_fixture.h"

#include <sstream>

#include "game/flow/game_play_panel.h"
#include "game/menus/dino_selection.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/terrain_data.h"

using namespace engine;

namespace dinotest {

const DinoSpecies& SpeciesOf(Kind kind) {
    switch (kind) {
        case Kind::Dilo:
            return DinoSpecies::Dilo();
        case Kind::Comp:
            return DinoSpecies::Comp();
        case Kind::Rex:
            return DinoSpecies::Rex();
    }
    // Reached only for a value outside the three cases, since each case returns.
    return DinoSpecies::Dilo();
}

std::string KindName(Kind kind) {
    switch (kind) {
        case Kind::Dilo:
            return "Dilo";
        case Kind::Comp:
            return "Comp";
        case Kind::Rex:
            return "Rex";
    }
    return "?";
}

namespace {

// Every bone path of the species from the controller's object, in lookup order.
std::vector<std::string> FullBonePaths(const DinoSpecies& species) {
    // Indexed by bone, so a child can look up the full path its parent was given earlier in the
    // loop.
    std::string full[static_cast<size_t>(DinoBone::Count)];
    std::vector<std::string> out;
    for (const DinoBonePath& p : species.bonePaths) {
        // Count as parent marks a bone that hangs directly off the object. Otherwise the parent's
        // path is prefixed: parent "A" and path "B/C" give "A/B/C". A parent must be listed before
        // its children, or its slot is still empty and the result starts with "/".
        std::string path =
            p.parent == DinoBone::Count ? p.path : full[static_cast<size_t>(p.parent)] + "/" + p.path;
        full[static_cast<size_t>(p.bone)] = path;
        out.push_back(path);
    }
    return out;
}

// The object at `path` below `base`, made (with the objects on the way) where missing.
Transform* EnsurePath(Transform* base, const std::string& path) {
    std::stringstream parts(path);
    std::string name;
    Transform* at = base;
    // Walks one name at a time and reuses what exists: for "A/B" with A present, only B is
    // created. An empty path runs no iterations and returns the base itself.
    while (std::getline(parts, name, '/')) {
        Transform* next = at->Find(name);
        if (!next) {
            GameObject* o = GameObject::Create(name);
            o->transform()->SetParent(at, false);
            next = o->transform();
        }
        at = next;
    }
    return at;
}

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
}

Image* ImageOn(GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<Image>();
}

}  // namespace

// Makes a controller that always has the Stand state plus the requested ones, all with the species
// prefix. Each pair in stateValues adds a transition from any state, so {"Run", 2} leads to prefix
// + "Run" when State equals 2. A pair does not add its state; the name must also be in the states
// list unless it is "Stand".
std::shared_ptr<AnimatorController> TinyController(
    const DinoSpecies& species, const std::vector<std::string>& states,
    const std::vector<std::pair<std::string, int>>& stateValues) {
    Json data;
    data["parameters"] = Json::array({
        {{"name", "State"}, {"type", "int"}},
        {{"name", "Idle"}, {"type", "int"}},
        {{"name", "Growl"}, {"type", "bool"}},
        {{"name", "Onground"}, {"type", "bool"}, {"default", true}},
        {{"name", "makePlayerRun"}, {"type", "bool"}},
        {{"name", "Attack"}, {"type", "int"}},
        {{"name", "Attack1"}, {"type", "bool"}},
        {{"name", "Attack2"}, {"type", "bool"}},
    });
    // Stand goes first in the list, ahead of whatever the caller asks for.
    Json list = Json::array({{{"name", species.prefix + "Stand"}}});
    for (const std::string& s : states) list.push_back({{"name", species.prefix + s}});
    data["states"] = list;
    Json transitions = Json::array();
    for (const auto& [state, value] : stateValues)
        transitions.push_back(
            {{"from", "any"},
             {"to", species.prefix + state},
             {"conditions", Json::array({{{"parameter", "State"}, {"mode", "Equals"}, {"value", value}}})}});
    data["transitions"] = transitions;
    auto controller = AnimatorController::FromJson(data, "<tiny controller>");

    // A one-second clip that gives every bone of the species a single zero rotation entry, so each
    // bone path is animated but nothing moves.
    Json clip;
    clip["length"] = 1.0;
    for (const std::string& path : FullBonePaths(species))
        clip["bones"][path] = {{"rotation", Json::array({Json::array({0, Json::array({0, 0, 0})})})}};
    auto rest = AnimationClip::FromJson(clip, "<rest clip>");
    // All states share this one clip object, so a change to it through one state shows in the
    // others.
    for (auto& s : controller->states) s.clip = rest;
    return controller;
}

// Assembles the dinosaur without any template. Passing a null controller selects a tiny one that
// has only the Stand state and no transitions.
SmallDino SmallDino::Make(Kind kind, std::shared_ptr<AnimatorController> controller) {
    const DinoSpecies& species = SpeciesOf(kind);
    SmallDino d;
    d.object = GameObject::Create(KindName(kind));
    // Holds the transform made for each bone. As with the path list, parents must come before
    // children, because a child listed first would get a null base.
    Transform* found[static_cast<size_t>(DinoBone::Count)] = {};
    for (const DinoBonePath& p : species.bonePaths) {
        Transform* base =
            p.parent == DinoBone::Count ? d.object->transform() : found[static_cast<size_t>(p.parent)];
        found[static_cast<size_t>(p.bone)] = EnsurePath(base, p.path);
    }
    d.anim = d.object->AddComponent<Animator>();
    d.anim->controller = controller ? controller : TinyController(species, {}, {});
    d.source = d.object->AddComponent<AudioSource>();
    d.source->playOnAwake = false;

    GameObject* hud = GameObject::Create("HUD");
    d.health = ImageOn(hud, "Health");
    d.sprint = ImageOn(hud, "Sprint");
    d.preyPanel = Child(hud, "PreyPanel");
    d.prey = ImageOn(d.preyPanel, "PreyBar");
    d.eatButton = Child(hud, "Eat");
    d.attackButton = Child(hud, "Attack");
    d.pickButton = Child(hud, "Pick");
    d.green = Child(hud, "RunGreen");
    d.red = Child(hud, "RunRed");

    // The species component is added after the bones, animator and audio source, so these are
    // already on the object when it is created.
    switch (kind) {
        case Kind::Dilo:
            d.dino = d.object->AddComponent<dilo_cs>();
            break;
        case Kind::Comp:
            d.dino = d.object->AddComponent<comp_cs>();
            break;
        case Kind::Rex:
            d.dino = d.object->AddComponent<rex_cs>();
            break;
    }
    // These links are set only once the component exists, so code that runs during AddComponent
    // does not see them yet.
    d.dino->EnemyHealthBarShow = d.preyPanel;
    d.dino->EnemyHealthBar = d.prey;
    d.dino->myHealthBar = d.health;
    d.dino->mySprintBar = d.sprint;
    d.dino->EatButtonActive = d.eatButton;
    d.dino->AttackButtonActive = d.attackButton;
    d.dino->PickButtonActive = d.pickButton;
    d.dino->RunButtonGreen = d.green;
    d.dino->RunButtonRed = d.red;
    d.dino->Cube = Child(d.object, "Cube");
    d.dino->Cube2 = Child(d.object, "Cube2");
    // The names match the Attack1 and Attack2 bool parameters that the tiny controller declares.
    d.dino->AttackNames = {"Attack1", "Attack2"};
    return d;
}

// GameOver, skinCounter and gravity are not owned by this object, so they are set here whatever
// ran before, and set again in the destructor.
DinoWorld::DinoWorld() {
    gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
    GamePlayPanel::GameOver = false;
    DinoSelection::skinCounter = 0;
    Physics::SetGravity(Vector3(0, -9.81f, 0));
}

DinoWorld::~DinoWorld() {
    GamePlayPanel::GameOver = false;
    DinoSelection::skinCounter = 0;
    Physics::SetGravity(Vector3(0, -9.81f, 0));
}

GameObject* DinoWorld::MakeGround() {
    GameObject* ground = GameObject::Create("Ground");
    // Half of the 400 size is subtracted on x and z, so the ground spans -200 to 200 around the
    // origin where the dinosaurs are placed.
    ground->transform()->SetPosition(Vector3(-200, 0, -200));
    ground->AddComponent<Terrain>()->terrainData = TerrainData::Flat(Vector3(400, 10, 400), 3, 0);
    ground->AddComponent<TerrainCollider>();
    return ground;
}

// Loads the HUD and all three species, with only the requested one active, and returns its
// controller. The result is null when no root object has the expected name or when that object has
// no controller, so callers need to check it.
DinoController* DinoWorld::LoadLevel(Kind active) {
    // Set before the scene loads, so code that runs during loading already sees the chosen kind as
    // its number.
    gm->selectedGun = static_cast<int>(active);
    Json objects = Json::array({{{"template", "dinos/hud.json"}}});
    for (Kind k : {Kind::Dilo, Kind::Comp, Kind::Rex}) {
        // Built by appending: GCC 12's -Wrestrict misfires on "literal" + std::string here.
        std::string path = "dinos/";
        path += k == Kind::Dilo ? "dilo" : k == Kind::Comp ? "comp" : "rex";
        path += ".json";
        // All three share one spot, 0.02 above the ground's base height of 0; for Rex, only
        // "dinos/rex.json" gets active true.
        objects.push_back(
            {{"template", path}, {"active", k == active}, {"position", Json::array({0, 0.02, 0})}});
    }
    world.LoadSceneFromJson("DinoTest", {{"objects", objects}}, "<dino level>");
    MakeGround();
    // The leading "/" limits the search to root objects. The template's root must therefore be
    // named exactly as KindName spells it, for example "Rex".
    GameObject* dino = GameObject::Find("/" + KindName(active));
    return dino ? dino->GetComponent<DinoController>() : nullptr;
}

}  // namespace dinotest

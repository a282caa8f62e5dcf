#include "game/dino/dino_controller.h"

#include "game/core/game_manager.h"
#include "game/flow/game_play_panel.h"
#include "game/menus/dino_selection.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace {

using BoneField = Handle<Transform> DinoController::*;
constexpr BoneField kBoneFields[] = {
    &DinoController::Spine0, &DinoController::Spine1, &DinoController::Spine2, &DinoController::Spine3,
    &DinoController::Spine4, &DinoController::Spine5, &DinoController::Neck0,  &DinoController::Neck1,
    &DinoController::Neck2,  &DinoController::Neck3,  &DinoController::Head,   &DinoController::Jaw,
    &DinoController::Tail0,  &DinoController::Tail1,  &DinoController::Tail2,  &DinoController::Tail3,
    &DinoController::Tail4,  &DinoController::Tail5,  &DinoController::Tail6,  &DinoController::Tail7,
    &DinoController::Tail8,  &DinoController::Tail9,  &DinoController::Tail10, &DinoController::Tail11,
    &DinoController::Arm1,   &DinoController::Arm2,
};
static_assert(std::size(kBoneFields) == static_cast<size_t>(DinoBone::Count));

constexpr const char* kBoneNames[] = {
    "Spine0", "Spine1", "Spine2", "Spine3", "Spine4", "Spine5", "Neck0", "Neck1", "Neck2",
    "Neck3",  "Head",   "Jaw",    "Tail0",  "Tail1",  "Tail2",  "Tail3", "Tail4", "Tail5",
    "Tail6",  "Tail7",  "Tail8",  "Tail9",  "Tail10", "Tail11", "Arm1",  "Arm2",
};
static_assert(std::size(kBoneNames) == static_cast<size_t>(DinoBone::Count));

void Show(const Handle<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

void SetFill(const Handle<engine::Image>& image, float value) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(value);
}

}  // namespace

namespace dino_detail {
const char* BoneName(DinoBone bone) {
    return kBoneNames[static_cast<size_t>(bone)];
}

engine::Json EncodeRayHit(const DinoRayHit& hit) {
    engine::Json j = engine::Json::object();
    j["collider"] = engine::Codec<Handle<engine::Collider>>::Encode(hit.collider);
    j["point"] = engine::Codec<Vector3>::Encode(hit.point);
    j["normal"] = engine::Codec<Vector3>::Encode(hit.normal);
    j["distance"] = engine::Codec<float>::Encode(hit.distance);
    return j;
}
}  // namespace dino_detail

DinoController::DinoController(const DinoSpecies& species, bool& playerEatingAnimal, bool& attacking,
                               bool& animalIsRunning)
    : species_(species),
      eatingFlag_(&playerEatingAnimal),
      attackingFlag_(&attacking),
      runningFlag_(&animalIsRunning) {}

Handle<Transform>& DinoController::Bone(DinoBone bone) {
    return this->*kBoneFields[static_cast<size_t>(bone)];
}
const Handle<Transform>& DinoController::Bone(DinoBone bone) const {
    return this->*kBoneFields[static_cast<size_t>(bone)];
}

// --- creation and start ------------------------------------------------------------------

void DinoController::Awake() {
    // Each bone is found from the controller's object or from a bone found before it; the
    // full path is kept only to name a missing bone in the log.
    std::string fullPath[static_cast<size_t>(DinoBone::Count)];
    for (const DinoBonePath& p : species_.bonePaths) {
        const bool fromRoot = p.parent == DinoBone::Count;
        Transform* base = fromRoot ? transform() : Bone(p.parent).Get();
        std::string path = fromRoot ? p.path : fullPath[static_cast<size_t>(p.parent)] + "/" + p.path;
        Transform* found = base ? base->Find(p.path) : nullptr;
        // A bone below a missing one is not reported again.
        if (!found && base)
            engine::Log(gameObject()->Path() + ": " + species_.className + " has no bone \"" + path +
                        "\" for " + dino_detail::BoneName(p.bone));
        Bone(p.bone) = found;
        fullPath[static_cast<size_t>(p.bone)] = std::move(path);
    }
    source = GetComponent<engine::AudioSource>();
    anim = GetComponent<engine::Animator>();
}

void DinoController::Start() {
    Show(EnemyHealthBarShow, false);
    Show(EatButtonActive, false);
    Show(AttackButtonActive, false);
    Show(PickButtonActive, false);
    Show(RunButtonGreen, true);
    Show(RunButtonRed, false);

    SetFill(myHealthBar, 1);
    SetFill(mySprintBar, 1);
    SetFill(EnemyHealthBar, 1);

    attackNow = true;
    AnimalIsRunningFlag() = false;
    PlayerEatingAnimalFlag() = false;
    AttackingFlag() = false;
    isEnemykilled = false;
    Attack2 = false;
    healthBarMinus = false;
    CpiZero = false;
    makePlayerRun = false;
    makePlayerEat = false;
    makePlayerJump = false;
    dinoatack = false;
    timer = 2;
    runCounter = 0;
    reSetCounter = 0;

    if (species_.appliesSkin) ApplySkin();
    ReportUnwired();
}

void DinoController::ApplySkin() {
    const int index = DinoSelection::skinCounter;
    engine::Renderer* body = rend.Get();
    if (!body) return;
    if (index < 0 || index >= static_cast<int>(skin.size()) || !skin[static_cast<size_t>(index)]) {
        engine::Log(gameObject()->Path() + ": " + species_.className + " has no skin " +
                    std::to_string(index) + " (skins: " + std::to_string(skin.size()) +
                    "); the body keeps its texture");
        return;
    }
    // The body's segments share one material, so the skin goes on the shared one: every
    // segment of this dinosaur changes with it.
    std::shared_ptr<engine::Material> material = body->sharedMaterial();
    if (!material) material = body->material();
    material->SetTexture("_MainTex", skin[static_cast<size_t>(index)]);
}

void DinoController::ReportUnwired() const {
    std::string missing;
    auto check = [&](bool set, const char* field) {
        if (!set) missing += std::string(missing.empty() ? "" : ", ") + field;
    };
    check(static_cast<bool>(EnemyHealthBarShow), "EnemyHealthBarShow");
    check(static_cast<bool>(EnemyHealthBar), "EnemyHealthBar");
    check(static_cast<bool>(myHealthBar), "myHealthBar");
    check(static_cast<bool>(mySprintBar), "mySprintBar");
    check(static_cast<bool>(EatButtonActive), "EatButtonActive");
    check(static_cast<bool>(AttackButtonActive), "AttackButtonActive");
    check(static_cast<bool>(PickButtonActive), "PickButtonActive");
    check(static_cast<bool>(RunButtonGreen), "RunButtonGreen");
    check(static_cast<bool>(RunButtonRed), "RunButtonRed");
    check(static_cast<bool>(anim), "anim (no Animator on the object)");
    if (!missing.empty())
        engine::Log(gameObject()->Path() + ": " + species_.className + " is not wired: " + missing);
}

// --- the frame step ----------------------------------------------------------------------

void DinoController::Update() {
    const float dt = engine::Time::deltaTime;
    const DinoInput in = DinoInput::Read(dt);

    // 1. Health regeneration (hunting and vitals).
    // 2. The sprint bar.
    runPower();
    // 3. Prey finding and the prey panel (hunting).
    // 4. Movement: every frame, whatever the animation, health or attack state.
    Move(in);
    // 5. The facing lock while it runs (hunting).
    // 6.
    UprightRecovery(dt);
    // 7. Eating progress and 8. an ordered attack with the "Attack" parameter (hunting).
    if (!anim) return;
    const AnimView view = AnimView::Of(*anim);
    // 9. to 13.
    StateAndJump(in, view);
    ChooseIdle(in);
    anim->SetBool("Growl", in.E);
    PosingInputs(in, view);
    FrameCounterAndPitch(view);
}

void DinoController::Move(const DinoInput& in) {
    transform()->Rotate(0, in.H * in.dt * 150.0f, 0);
    transform()->Translate(0, 0, in.V * in.dt * 20.0f);
}

void DinoController::UprightRecovery(float dt) {
    const float roll = transform()->eulerAngles().z;
    if (roll > 80 && roll < 260) reSetCounter += dt;
    // Spells on the side add up: the counter is not cleared when the dinosaur rights itself.
    if (reSetCounter >= 1) {
        transform()->SetRotation(engine::Math::Identity());
        reSetCounter = 0;
    }
}

void DinoController::StateAndJump(const DinoInput& in, const AnimView& view) {
    if (DinoRules::JumpStarts(species_, in, view, makePlayerJump)) {
        anim->SetBool("Onground", false);
        if (species_.jump == JumpKind::Button) makePlayerJump = false;
        return;
    }
    anim->SetInteger("State", DinoRules::ChooseState(species_, in, makePlayerRun));
}

void DinoController::ChooseIdle(const DinoInput& in) {
    const DinoRules::IdleChoice idle =
        DinoRules::ChooseIdle(species_, in, makePlayerEat, Fill(myHealthBar, 1));
    anim->SetInteger("Idle", idle.value);
    if (idle.dead) GamePlayPanel::GameOver = true;
}

void DinoController::PosingInputs(const DinoInput& in, const AnimView& view) {
    if (species_.lookControl) reset = DinoRules::LookReset(species_, view);
    DinoPose pose = PoseValues();
    DinoRules::PoseInputs(species_, pose, in, view, reset);
    SetPoseValues(pose);
}

void DinoController::FrameCounterAndPitch(const AnimView& view) {
    const int frame = DinoRules::FrameNumber(view);
    animcount = static_cast<float>(frame);
    const FrameSound& fx = species_.frameSound;
    if (!view.Matches(fx.states, fx.match)) return;
    if (frame != fx.frame) {
        soundplayed = false;
    } else if (!soundplayed) {
        if (source) source->pitch = engine::Random::Range(fx.pitchMin, fx.pitchMax);
        soundplayed = true;
    }
}

// --- running and jumping -----------------------------------------------------------------

void DinoController::PlayerRun() {
    if (!Acting()) return;
    if (source) source->Play();
    if (runCounter != 0) {
        makePlayerRun = false;
        Show(RunButtonGreen, true);
        Show(RunButtonRed, false);
        runCounter = 0;
    } else {
        makePlayerRun = true;
        // The red face lies over the green one, which stays shown.
        Show(RunButtonGreen, true);
        Show(RunButtonRed, true);
        runCounter += 1;
    }
}

void DinoController::PlayerJump() {
    if (!Acting()) return;
    if (source) source->Play();
    makePlayerJump = true;
}

void DinoController::runPower() {
    const float dt = engine::Time::deltaTime;
    const bool showsBool = species_.runDisplay == RunDisplay::Bool && IsSelectedSpecies() && anim;
    bool refill = true;
    if (Fill(mySprintBar, 1) < 0.01f) {
        // An empty bar switches running off.
        runCounter = 0;
        Show(RunButtonGreen, true);
        Show(RunButtonRed, false);
        makePlayerRun = false;
    } else if (makePlayerRun) {
        refill = false;
        // Running with the joystick released neither drains nor refills.
        if (engine::Input::GetAxis("Vertical") > 0) {
            SetFill(mySprintBar, Fill(mySprintBar, 1) - 0.05f * dt);
            if (showsBool) anim->SetBool("makePlayerRun", true);
        }
    }
    if (refill) {
        SetFill(mySprintBar, Fill(mySprintBar, 1) + 0.03f * dt);
        if (showsBool) anim->SetBool("makePlayerRun", false);
    }
}

bool DinoController::IsSelectedSpecies() const {
    const GameManager* gm = GameManager::Instance().Get();
    return gm && gm->selectedGun == species_.number;
}

// --- the physics step --------------------------------------------------------------------

void DinoController::FixedUpdate() {
    if (species_.setsGravity) {
        Scale = transform()->localScale().x;
        // A world-wide setting: it acts on every body and stays after the level ends.
        engine::Physics::SetGravity(Vector3(0, -40.0f * Scale, 0));
    }
    if (!anim) return;
    const PhysicsOutcome out = DinoRules::PhysicsStep(species_, DinoInput::Read(engine::Time::fixedDeltaTime),
                                                      AnimView::Of(*anim), CpiZero);
    if (out.turn != 0) {
        const Vector3 axis(0, out.turn < 0 ? -1.0f : 1.0f, 0);
        transform()->SetLocalRotation(transform()->localRotation() * engine::Math::AngleAxis(2.0f, axis));
    }
    balance += out.balance;
    if (out.clearOnground) anim->SetBool("Onground", false);
}

void DinoController::OnCollisionEnter(const engine::Collision& collision) {
    // The terrain is known by its object's name, not its tag.
    if (collision.gameObject && collision.gameObject->name == "Ground" && anim)
        anim->SetBool("Onground", true);
}

// --- bending after animation -------------------------------------------------------------

void DinoController::LateUpdate() {
    engine::Animator* animator = anim.Get();
    if (!animator || !animator->enabled()) return;
    const AnimView view = AnimView::Of(*animator);
    DinoPose pose = PoseValues();
    DinoRules::LimitPose(species_, pose, DinoRules::Running(species_, view));
    // The limits stay written back, so a value cut this frame stays cut.
    SetPoseValues(pose);
    for (const DinoBend& bend : DinoRules::Bends(species_, pose))
        if (Transform* bone = Bone(bend.bone).Get())
            bone->SetLocalRotation(bone->localRotation() * bend.rotation);
}

// --- helpers -----------------------------------------------------------------------------

DinoPose DinoController::PoseValues() const {
    return {turn, pitch, pitch2, open, balance, temp};
}

void DinoController::SetPoseValues(const DinoPose& pose) {
    turn = pose.turn;
    pitch = pose.pitch;
    pitch2 = pose.pitch2;
    open = pose.open;
    balance = pose.balance;
    temp = pose.temp;
}

float DinoController::Fill(const Handle<engine::Image>& image, float missing) const {
    const engine::Image* i = image.Get();
    return i ? i->fillAmount() : missing;
}

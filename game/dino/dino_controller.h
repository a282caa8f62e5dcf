// DinoController: the one implementation behind the three player dinosaur controllers
// (dilo_cs, comp_cs, rex_cs). Each of those is a thin class that hands this one its species
// table (DinoSpecies) and its own three class-wide flags.
//
// The controller sits on the dinosaur's root object next to its Animator, AudioSource and
// Rigidbody. It runs:
//   creation    bones looked up by path, the animator and audio source found;
//   start       HUD and flags reset, the skin applied (species with skins);
//   each frame  input to movement and animator parameters (Update);
//   each fixed step and on contact   leaning, small turns, the jump's "Onground" (FixedUpdate,
//               OnCollisionEnter);
//   after animation   bending of spine, neck, head, jaw, arms and tail on top of the
//               freshly animated pose (LateUpdate).
// Inactive dinosaurs never run, and their button handlers do nothing: the HUD binds its
// buttons to all three and only the active one acts.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/dino/dino_rules.h"
#include "game/dino/dino_species.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace engine {
class Collider;
}

// The last target ray's hit, held by handles so it never points at a destroyed object.
struct DinoRayHit {
    engine::Handle<engine::Collider> collider;
    engine::Handle<engine::GameObject> gameObject;
    engine::Vector3 point{0};
    engine::Vector3 normal{0};
    float distance = 0;
};

class DinoController : public engine::Component {
public:
    // --- scene-wired references --------------------------------------------------------
    engine::Handle<engine::GameObject> EnemyHealthBarShow;
    engine::Handle<engine::Image> EnemyHealthBar;
    engine::Handle<engine::Image> myHealthBar;
    engine::Handle<engine::Image> mySprintBar;
    engine::Handle<engine::GameObject> EatButtonActive;
    engine::Handle<engine::GameObject> AttackButtonActive;
    engine::Handle<engine::GameObject> PickButtonActive;
    engine::Handle<engine::GameObject> RunButtonGreen;
    engine::Handle<engine::GameObject> RunButtonRed;
    engine::Handle<engine::GameObject> Cube;
    engine::Handle<engine::GameObject> Cube2;
    std::vector<std::string> AttackNames;
    // Species with skins: the skins by dinosaur-selection index, and the body whose
    // material takes the chosen one.
    std::vector<std::shared_ptr<engine::Texture2D>> skin;
    engine::Handle<engine::Renderer> rend;

    // --- bones, found at creation (as far as the species has them) -----------------------
    engine::Handle<engine::Transform> Spine0, Spine1, Spine2, Spine3, Spine4, Spine5;
    engine::Handle<engine::Transform> Neck0, Neck1, Neck2, Neck3;
    engine::Handle<engine::Transform> Head, Jaw;
    engine::Handle<engine::Transform> Tail0, Tail1, Tail2, Tail3, Tail4, Tail5, Tail6, Tail7, Tail8, Tail9,
        Tail10, Tail11;
    engine::Handle<engine::Transform> Arm1, Arm2;

    // --- components found at creation --------------------------------------------------
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::AudioSource> source;

    // --- controller state --------------------------------------------------------------
    engine::Handle<engine::GameObject> Target;
    bool isEnemykilled = false;
    bool Attack2 = false;
    bool healthBarMinus = false;
    bool attackNow = false;
    bool CpiZero = false;
    float timer = 0;
    bool makePlayerEat = false;
    bool dinoatack = false;
    DinoRayHit hitInfo;
    bool makePlayerRun = false;
    int runCounter = 0;
    bool makePlayerJump = false;
    float reSetCounter = 0;
    float animcount = 0;
    bool soundplayed = false;
    float Scale = 0;
    float turn = 0, pitch = 0, pitch2 = 0, open = 0, balance = 0, temp = 0;
    bool reset = false;

    // --- operations --------------------------------------------------------------------
    // Run button: toggles running.
    void PlayerRun();
    // Jump button (species that jump by button).
    void PlayerJump();
    // The sprint step; called by the frame step only.
    void runPower();

    const DinoSpecies& species() const { return species_; }
    // The bone field for `bone` (empty for bones the species lacks).
    engine::Handle<engine::Transform>& Bone(DinoBone bone);
    const engine::Handle<engine::Transform>& Bone(DinoBone bone) const;
    // The class's own shared flags.
    bool& PlayerEatingAnimalFlag() { return *eatingFlag_; }
    bool& AttackingFlag() { return *attackingFlag_; }
    bool& AnimalIsRunningFlag() { return *runningFlag_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    DinoController(const DinoSpecies& species, bool& playerEatingAnimal, bool& attacking,
                   bool& animalIsRunning);

    // Fills a species class's reflection table: every field in its declared order, those
    // the species lacks left out, then the operations and the class's shared flags.
    template <class T>
    static void ReflectSpecies(engine::TypeBuilder<T>& t, const DinoSpecies& species);

private:
    // Steps of the frame, in their order.
    void Move(const DinoInput& in);
    void UprightRecovery(float dt);
    void StateAndJump(const DinoInput& in, const AnimView& view);
    void ChooseIdle(const DinoInput& in);
    void PosingInputs(const DinoInput& in, const AnimView& view);
    void FrameCounterAndPitch(const AnimView& view);

    void ApplySkin();
    void ReportUnwired() const;
    // The GameManager's selectedGun names this species.
    bool IsSelectedSpecies() const;
    // Handlers run only on the active dinosaur.
    bool Acting() const { return isActiveAndEnabled(); }
    DinoPose PoseValues() const;
    void SetPoseValues(const DinoPose& pose);
    float Fill(const engine::Handle<engine::Image>& image, float missing) const;

    const DinoSpecies& species_;
    bool* eatingFlag_;
    bool* attackingFlag_;
    bool* runningFlag_;
};

// --- reflection of the species classes ---------------------------------------------------

namespace dino_detail {
// A base-class member registered on the species class T.
template <class T, class V>
void Field(engine::TypeBuilder<T>& t, const std::string& name, V DinoController::*member) {
    t.template Field<V>(name, static_cast<V T::*>(member));
}
const char* BoneName(DinoBone bone);
engine::Json EncodeRayHit(const DinoRayHit& hit);
}  // namespace dino_detail

template <class T>
void DinoController::ReflectSpecies(engine::TypeBuilder<T>& t, const DinoSpecies& s) {
    using namespace dino_detail;
    using C = DinoController;
    Field(t, "EnemyHealthBarShow", &C::EnemyHealthBarShow);
    Field(t, "EnemyHealthBar", &C::EnemyHealthBar);
    Field(t, "myHealthBar", &C::myHealthBar);
    Field(t, "mySprintBar", &C::mySprintBar);
    Field(t, "EatButtonActive", &C::EatButtonActive);
    Field(t, "AttackButtonActive", &C::AttackButtonActive);
    Field(t, "PickButtonActive", &C::PickButtonActive);
    Field(t, "RunButtonGreen", &C::RunButtonGreen);
    Field(t, "RunButtonRed", &C::RunButtonRed);
    Field(t, "Cube", &C::Cube);
    Field(t, "Cube2", &C::Cube2);
    Field(t, "AttackNames", &C::AttackNames);
    if (s.appliesSkin) {
        Field(t, "skin", &C::skin);
        Field(t, "rend", &C::rend);
    }
    // Bones in the order of their fields: spine, neck, head, jaw, tail, arms.
    for (int b = 0; b < static_cast<int>(DinoBone::Count); ++b) {
        const DinoBone bone = static_cast<DinoBone>(b);
        bool has = false;
        for (const auto& p : s.bonePaths) has = has || p.bone == bone;
        if (!has) continue;
        const DinoBone captured = bone;
        t.template Property<engine::Handle<engine::Transform>>(
            BoneName(bone), [captured](const T& c) { return c.Bone(captured); });
    }
    t.template Property<engine::Handle<engine::Animator>>("anim", [](const T& c) { return c.anim; });
    t.template Property<engine::Handle<engine::AudioSource>>("source", [](const T& c) { return c.source; });
    Field(t, "Target", &C::Target);
    Field(t, "isEnemykilled", &C::isEnemykilled);
    Field(t, "Attack2", &C::Attack2);
    Field(t, "healthBarMinus", &C::healthBarMinus);
    Field(t, "attackNow", &C::attackNow);
    Field(t, "CpiZero", &C::CpiZero);
    Field(t, "timer", &C::timer);
    Field(t, "makePlayerEat", &C::makePlayerEat);
    if (s.lockedSecondAttack) Field(t, "dinoatack", &C::dinoatack);
    t.Computed("hitInfo", [](const T& c) { return EncodeRayHit(c.hitInfo); });
    Field(t, "makePlayerRun", &C::makePlayerRun);
    Field(t, "runCounter", &C::runCounter);
    if (s.jump == JumpKind::Button) Field(t, "makePlayerJump", &C::makePlayerJump);
    Field(t, "reSetCounter", &C::reSetCounter);
    Field(t, "animcount", &C::animcount);
    Field(t, "soundplayed", &C::soundplayed);
    if (s.setsGravity) Field(t, "Scale", &C::Scale);
    Field(t, "turn", &C::turn);
    Field(t, "pitch", &C::pitch);
    Field(t, "pitch2", &C::pitch2);
    Field(t, "open", &C::open);
    Field(t, "balance", &C::balance);
    Field(t, "temp", &C::temp);
    if (s.lookControl) Field(t, "reset", &C::reset);

    t.Method("PlayerRun", static_cast<void (T::*)()>(&C::PlayerRun));
    if (s.jump == JumpKind::Button) t.Method("PlayerJump", static_cast<void (T::*)()>(&C::PlayerJump));
    t.Method("runPower", static_cast<void (T::*)()>(&C::runPower));

    t.Static("PlayerEatingAnimal", &T::PlayerEatingAnimal);
    t.Static("attacking", &T::attacking);
    t.Static("animalIsRunning", &T::animalIsRunning);
}

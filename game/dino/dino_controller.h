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
//   on trigger entry   damage from enemy dinosaurs' "enemyDinos" volumes;
//   after animation   bending of spine, neck, head, jaw, arms and tail on top of the
//               freshly animated pose (LateUpdate).
// The class's code is split by concern: wiring and lifecycle (dino_controller.cpp),
// locomotion (_locomotion.cpp), posing (_posing.cpp), hunting and vitals (_hunting.cpp);
// the decisions themselves are pure functions in DinoRules and DinoHuntRules.
// Inactive dinosaurs never run, and their button handlers do nothing: the HUD binds its
// buttons to all three and only the active one acts.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/dino/dino_bone.h"
#include "game/dino/dino_input.h"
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
    engine::Handle<engine::GameObject>
        EnemyHealthBarShow;                              // prey panel: shown while a prey is locked and near
    engine::Handle<engine::Image> EnemyHealthBar;        // prey bar: drains while the dinosaur eats
    engine::Handle<engine::Image> myHealthBar;           // the dinosaur's health, 0..1
    engine::Handle<engine::Image> mySprintBar;           // the sprint reserve, 0..1
    engine::Handle<engine::GameObject> EatButtonActive;  // HUD eat button
    engine::Handle<engine::GameObject> AttackButtonActive;  // HUD attack button
    engine::Handle<engine::GameObject> PickButtonActive;    // HUD pick button (code only hides it)
    engine::Handle<engine::GameObject> RunButtonGreen;      // run face while running is off (stays shown)
    engine::Handle<engine::GameObject> RunButtonRed;        // run face while running is on
    engine::Handle<engine::GameObject> Cube;                // origin of the forward, left, right target rays
    engine::Handle<engine::GameObject> Cube2;               // origin of the six slanted target rays
    std::vector<std::string> AttackNames;                   // the two attack bools (entries 0 and 1)
    // Species with skins: the skins by dinosaur-selection index, and the body whose
    // material takes the chosen one.
    std::vector<std::shared_ptr<engine::Texture2D>> skin;
    engine::Handle<engine::Renderer> rend;

    // --- bones, found at creation (as far as the species has them), indexed by DinoBone ---
    std::array<engine::Handle<engine::Transform>, kDinoBoneCount> bones;

    // --- components found at creation --------------------------------------------------
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::AudioSource> source;

    // --- controller state --------------------------------------------------------------
    engine::Handle<engine::GameObject> Target;  // the locked prey; none once it is destroyed
    bool isEnemykilled = false;                 // the locked prey is dead and waits to be eaten
    bool Attack2 = false;                       // an attack was ordered; the next frame carries it out
    bool healthBarMinus = false;                // eating may drain the prey bar
    bool attackNow = false;                     // a new attack may be ordered
    bool CpiZero = false;                       // facing lock after an attack order runs (2 s)
    float timer = 0;                            // seconds left of the facing lock
    bool makePlayerEat = false;                 // the eat animation is requested ("Idle" 5)
    bool dinoatack = false;                     // second attack running (locked for 0.5 s)
    DinoRayHit hitInfo;                         // the last target ray's hit on prey's way
    bool makePlayerRun = false;                 // running is switched on
    int runCounter = 0;                         // run toggle, 0 or 1
    bool makePlayerJump = false;                // a jump was requested and has not started yet
    float reSetCounter = 0;                     // seconds spent tipped over, summed across spells
    float animcount = 0;                        // frame (of 30) within the current state's cycle
    bool soundplayed = false;                   // latch of the frame-triggered pitch change
    float Scale = 0;                            // the dinosaur's scale, read each physics step
    float turn = 0;                             // sideways bend of the spine and neck, degrees
    float pitch = 0;                            // nod of the head and front spine, degrees
    float pitch2 = 0;                           // look control's raise of the neck (0 or below), degrees
    float open = 0;                             // jaw opening, degrees (0 closed, -40 wide)
    float balance = 0;                          // tail swing from leaning, degrees
    float temp = 0;                             // spine bend that counters the tail, degrees
    bool reset = false;                         // a state that returns the look control to rest plays

    // --- operations --------------------------------------------------------------------
    // Run button: toggles running.
    void PlayerRun();
    // Jump button (species that jump by button).
    void PlayerJump();
    // Attack button: orders a kill of the locked prey.
    void PlayerAttack();
    // Second attack, aimed at enemy dinosaurs (fight button).
    void myAttack();
    // Eat button: the eat animation, and eating when the prey panel is shown.
    void PlayerEat();
    // Ends eating.
    void PlayerEatFinish();
    // Steps of the frame that the game names; called by the frame step only.
    void playerHealthBar();
    void runPower();
    void TargetCheck();
    void CpiZeroCheck();

    // Timed sequences of 0.5 s of game time.
    engine::Sequence waitFor();
    engine::Sequence AnimalAttackWait();
    engine::Sequence attackwait();

    const DinoSpecies& species() const { return species_; }
    // The bone field for `bone` (empty for bones the species lacks).
    engine::Handle<engine::Transform>& Bone(DinoBone bone) { return bones[Index(bone)]; }
    const engine::Handle<engine::Transform>& Bone(DinoBone bone) const { return bones[Index(bone)]; }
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
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    DinoController(const DinoSpecies& species, bool& playerEatingAnimal, bool& attacking,
                   bool& animalIsRunning);

    // Fills a species class's reflection table: every field in its declared order, those
    // the species lacks left out, then the operations and the class's shared flags. With no
    // species (an unreadable table) only what every species has; creating such a controller
    // then stops the load with the table's error.
    template <class T>
    static void ReflectSpecies(engine::TypeBuilder<T>& t, const DinoSpecies* species);

private:
    // --- wiring and lifecycle (dino_controller.cpp) ---
    void FindBones();
    void ResetHud();
    void ResetHuntFlags();
    void ApplySkin();
    void ReportUnwired() const;
    // The GameManager's selectedGun names this species.
    bool IsSelectedSpecies() const;
    // Handlers run only on the active dinosaur.
    bool Acting() const { return isActiveAndEnabled(); }
    float Fill(const engine::Handle<engine::Image>& image, float missing) const;

    // --- locomotion (dino_controller_locomotion.cpp) ---
    void RunKeyToggle();
    void Move();
    void AimHelp();
    static constexpr float kAimHelpTurn = 90;
    void UprightRecovery();
    void StateAndJump(const AnimView& view);
    void ChooseIdle();
    void FrameCounterAndPitch(const AnimView& view);

    // --- posing (dino_controller_posing.cpp) ---
    void PosingInputs(const AnimView& view);
    DinoPose PoseValues() const;
    void SetPoseValues(const DinoPose& pose);

    // --- hunting and vitals (dino_controller_hunting.cpp) ---
    void ReleaseVanishedKill();
    void EatingProgress();
    void CarryOutAttack();
    void FaceTarget();
    void RaiseAttackBool(size_t entry, bool on);

    const DinoSpecies& species_;
    bool* eatingFlag_;
    bool* attackingFlag_;
    bool* runningFlag_;
    // This frame's input, read once at the top of the frame step.
    DinoInput input_;
    // The run key as a toggle (the "run" setting): running is on, and the dinosaur has gone
    // forward since it was switched on.
    bool runKeyOn_ = false;
    bool runKeyMoved_ = false;
};

// --- reflection of the species classes ---------------------------------------------------

namespace dino_detail {
// A base-class member registered on the species class T.
template <class T, class V>
void Field(engine::TypeBuilder<T>& t, const std::string& name, V DinoController::*member) {
    t.template Field<V>(name, static_cast<V T::*>(member));
}
engine::Json EncodeRayHit(const DinoRayHit& hit);
}  // namespace dino_detail

template <class T>
void DinoController::ReflectSpecies(engine::TypeBuilder<T>& t, const DinoSpecies* species) {
    using namespace dino_detail;
    using C = DinoController;
    static const DinoSpecies none;
    const DinoSpecies& s = species ? *species : none;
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
    for (size_t b = 0; b < kDinoBoneCount; ++b) {
        const DinoBone bone = static_cast<DinoBone>(b);
        bool has = false;
        for (const auto& p : s.bonePaths) has = has || p.bone == bone;
        if (!has) continue;
        t.template Property<engine::Handle<engine::Transform>>(DinoBoneName(bone),
                                                               [bone](const T& c) { return c.Bone(bone); });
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
    t.Method("PlayerAttack", static_cast<void (T::*)()>(&C::PlayerAttack));
    t.Method("myAttack", static_cast<void (T::*)()>(&C::myAttack));
    t.Method("PlayerEat", static_cast<void (T::*)()>(&C::PlayerEat));
    t.Method("PlayerEatFinish", static_cast<void (T::*)()>(&C::PlayerEatFinish));
    t.Method("playerHealthBar", static_cast<void (T::*)()>(&C::playerHealthBar));
    t.Method("runPower", static_cast<void (T::*)()>(&C::runPower));
    t.Method("TargetCheck", static_cast<void (T::*)()>(&C::TargetCheck));
    t.Method("CpiZeroCheck", static_cast<void (T::*)()>(&C::CpiZeroCheck));

    t.Static("PlayerEatingAnimal", &T::PlayerEatingAnimal);
    t.Static("attacking", &T::attacking);
    t.Static("animalIsRunning", &T::animalIsRunning);
}

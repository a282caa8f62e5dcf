// DinoController, wiring and lifecycle: creation, start, the frame step's order, and the
// small helpers the other parts share. Locomotion, posing and hunting live in their own
// files (dino_controller_*.cpp).
#include "game/dino/dino_controller.h"

#include "game/core/game_manager.h"
#include "game/dino/dino_controller_parts.h"
#include "game/flow/sound_cues.h"
#include "game/menus/dino_selection.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace dino_detail {
// Feeds the reflected "hitInfo" property. The hit's gameObject handle is left out, so a reader
// gets the collider, point, normal and distance only.
engine::Json EncodeRayHit(const DinoRayHit& hit) {
    engine::Json j = engine::Json::object();
    j["collider"] = engine::Codec<Handle<engine::Collider>>::Encode(hit.collider);
    j["point"] = engine::Codec<Vector3>::Encode(hit.point);
    j["normal"] = engine::Codec<Vector3>::Encode(hit.normal);
    j["distance"] = engine::Codec<float>::Encode(hit.distance);
    return j;
}

// An empty or destroyed handle is skipped silently, so a controller with unwired HUD parts still
// gets through its start; ReportUnwired names the gaps afterwards.
void Show(const Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Reads the object's own switch, not whether its parents are active too; an empty handle counts as
// not shown.
bool Shown(const Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeSelf();
}

void SetFill(const Handle<engine::Image>& image, float value) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(value);
}
}  // namespace dino_detail

using namespace dino_detail;

// The flags are kept as pointers to the species class's static members, so all controllers of one
// class share them. The species table is held by reference and has to outlive the controller.
DinoController::DinoController(const DinoSpecies& species, bool& playerEatingAnimal, bool& attacking,
                               bool& animalIsRunning)
    : species_(species),
      eatingFlag_(&playerEatingAnimal),
      attackingFlag_(&attacking),
      runningFlag_(&animalIsRunning) {}

// --- creation and start ------------------------------------------------------------------

void DinoController::Awake() {
    FindBones();
    source = GetComponent<engine::AudioSource>();
    anim = GetComponent<engine::Animator>();
}

void DinoController::FindBones() {
    // Each bone is found from the controller's object or from a bone found before it; the
    // full path is kept only to name a missing bone in the log.
    std::string fullPath[kDinoBoneCount];
    // Bones the species does not list stay empty handles, which is how Bone() reports them.
    bones.fill({});
    for (const DinoBonePath& p : species_.bonePaths) {
        // Count stands for "no parent bone". It lies one past the end of both arrays, so this test
        // has to come before Bone() or Index() is used on the parent.
        const bool fromRoot = p.parent == DinoBone::Count;
        Transform* base = fromRoot ? transform() : Bone(p.parent).Get();
        // With a parent stored as "a/b" and an entry "c", the log path becomes "a/b/c", while the
        // search itself looks for just "c" below the parent.
        std::string path = fromRoot ? p.path : fullPath[Index(p.parent)] + "/" + p.path;
        // The table must list a parent before its children: a parent not yet looked up reads as
        // none here, and the child is then left empty without a log line.
        Transform* found = base ? base->Find(p.path) : nullptr;
        // A bone below a missing one is not reported again.
        if (!found && base)
            engine::Log(gameObject()->Path() + ": " + species_.className + " has no bone \"" + path +
                        "\" for " + DinoBoneName(p.bone));
        Bone(p.bone) = found;
        fullPath[Index(p.bone)] = std::move(path);
    }
}

void DinoController::Start() {
    ResetHud();
    ResetHuntFlags();
    if (species_.appliesSkin) ApplySkin();
    ReportUnwired();
}

// Green shown and red hidden matches running being off, which ResetHuntFlags sets; the two must
// agree.
void DinoController::ResetHud() {
    Show(EnemyHealthBarShow, false);
    Show(EatButtonActive, false);
    Show(AttackButtonActive, false);
    Show(PickButtonActive, false);
    Show(RunButtonGreen, true);
    Show(RunButtonRed, false);

    SetFill(myHealthBar, 1);
    SetFill(mySprintBar, 1);
    SetFill(EnemyHealthBar, 1);
}

// Clearing the three class-wide flags affects every live controller of the same species class, not
// just this one. attackNow is the one flag that starts true, since it permits the first attack
// order.
void DinoController::ResetHuntFlags() {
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
    // Two seconds, the full facing lock. It does not run yet, because Update calls CpiZeroCheck
    // only while CpiZero is set.
    timer = 2;
    runCounter = 0;
    reSetCounter = 0;
}

void DinoController::ApplySkin() {
    const int index = DinoSelection::skinCounter;
    engine::Renderer* body = rend.Get();
    if (!body) return;
    // The range is tested before the cast to size_t, where a negative index would turn into a huge
    // one. With 3 skins, 0 to 2 pass and 3 is refused, as is an entry holding no texture.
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

// Gathers every gap into a single log line and changes nothing, so the controller keeps running
// with what it has.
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
    check(static_cast<bool>(Cube), "Cube");
    check(static_cast<bool>(Cube2), "Cube2");
    check(AttackNames.size() >= 2, "AttackNames (two entries)");
    check(static_cast<bool>(anim), "anim (no Animator on the object)");
    if (!missing.empty())
        engine::Log(gameObject()->Path() + ": " + species_.className + " is not wired: " + missing);
}

// --- the frame step ----------------------------------------------------------------------

void DinoController::Update() {
    // Read before any step, so the whole frame works from one set of input values.
    input_ = DinoInput::Read(engine::Time::deltaTime);
    RunKeyToggle();

    playerHealthBar();
    runPower();
    ReleaseVanishedKill();
    TargetCheck();
    // Movement happens every frame, whatever the animation, health or attack state.
    Move();
    if (CpiZero) CpiZeroCheck();
    UprightRecovery();
    EatingProgress();
    CarryOutAttack();
    // Without an Animator, movement, vitals and hunting above have still run; everything below
    // needs one.
    if (!anim) return;
    // Read once and handed to the jump, posing and frame counter steps, so they all judge the same
    // view.
    const AnimView view = AnimView::Of(*anim);
    StateAndJump(view);
    ChooseIdle();
    // Written every frame, so the bool drops back to false on the first frame without the input.
    anim->SetBool("Growl", input_.E);
    if (input_.E) SoundCues::Report(SoundCues::Kind::Growl, *gameObject());
    PosingInputs(view);
    FrameCounterAndPitch(view);
}

// --- helpers -----------------------------------------------------------------------------

bool DinoController::IsSelectedSpecies() const {
    // With no GameManager alive, no species counts as selected.
    const GameManager* gm = GameManager::Instance().Get();
    return gm && gm->selectedGun == species_.number;
}

// The caller chooses what an absent bar reads as through `missing`.
float DinoController::Fill(const Handle<engine::Image>& image, float missing) const {
    const engine::Image* i = image.Get();
    return i ? i->fillAmount() : missing;
}

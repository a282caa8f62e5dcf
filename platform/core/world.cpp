// The world's frame loop and the lifecycle bookkeeping of objects and components.
//
// Index:
//   construction and systems
//   lifecycle (attach, activation, enable, wake)
//   the frame
//   sequences and delayed calls
//   destroy
//   scenes
#include "platform/core/world.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/precondition.h"

namespace engine {
namespace {
// Runs a game world frame by frame and decides when the hooks of its components fire. Step sets
// the clocks, then runs fixed steps, starts, updates, sequences, delayed calls, late updates and
// rendering; EndOfFrame then carries out queued destroys and scene loads. The lifecycle functions
// set flags on components (awoken_, live_, started_, gone_) and the frame loops test them, so
// hooks may add, disable or destroy things in mid-phase. Destroy only marks and queues: handles go
// dead when the queue is processed, and memory is freed last, in Compact.
World* g_current = nullptr;
// Caps the catch-up after a slow frame: the eleventh step due in one frame is not run, and the
// time still owed is dropped.
constexpr int kMaxFixedStepsPerFrame = 10;
// Waits compare against accumulated float frame times; allow for their rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// --- construction and systems ------------------------------------------------------------

World::World() : persistent_(std::make_unique<Scene>()), previous_(g_current) {
    // The persistent scene is held apart from scenes_, so clearing scenes_ on a load leaves its
    // objects alone.
    persistent_->name = "DontDestroyOnLoad";
    persistent_->persistent = true;
    persistent_->isLoaded = true;
    // The world that was current before is kept in previous_, and the destructor puts it back, so
    // worlds can nest as long as the inner one is destroyed first.
    g_current = this;
    Time::Reset();
    // An empty active scene so objects can be made before any load.
    Scene& s = NewScene("Untitled");
    s.isLoaded = true;
    NoteLookupChange();
}

World::~World() {
    // Tear down in a defined order: sequences first (their frames may hold handles), then
    // objects (their components may talk to systems), then the systems.
    for (auto& r : sequences_) {
        r->Detach();
        if (r->root) r->root.destroy();
    }
    sequences_.clear();
    // Everything is marked before the first object goes, so a Destroy call made from an OnDisable
    // or OnDestroy hook returns early for objects that are about to go anyway.
    for (auto& o : objects_)
        if (o) MarkDestroyPending(*o);
    for (auto& s : scenes_)
        for (GameObject* r : std::vector<GameObject*>(s->roots)) DestroyNow(*r);
    for (GameObject* r : std::vector<GameObject*>(persistent_->roots)) DestroyNow(*r);
    Compact();
    objects_.clear();
    // The index holds plain pointers into systems_, so it is emptied before the systems are
    // deleted. They then go from the back, highest Order() first.
    systemIndex_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world is running");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}

// A system may create another on first use in the middle of a phase (the UI asks for input,
// the renderer for physics); the phase runs over the systems there were when it began.
std::vector<System*> World::SystemsNow() const {
    std::vector<System*> out;
    out.reserve(systems_.size());
    for (const auto& s : systems_) out.push_back(s.get());
    return out;
}

// Keeps systems_ sorted by Order(), which is the sequence every phase runs them in. The sort is
// stable, so systems of equal order stay in the order they were added. The pointer in systemIndex_
// survives the sorting because only the owning pointers move, not the systems.
void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    systemIndex_[type] = system.get();
    systems_.push_back(std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// --- lifecycle ---------------------------------------------------------------------------

GameObject* World::CreateObject(const std::string& name, Scene* scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = name;
    go->scene_ = scene ? scene : &ActiveScene();
    objects_.push_back(std::move(owned));
    NoteLookupChange();
    auto t = std::make_unique<Transform>();
    // Set before Attach, so code reached from there already finds the object's transform.
    go->transform_ = t.get();
    go->Attach(std::move(t));
    go->scene_->roots.push_back(go);
    return go;
}

// Finds the memo for a key, adding an empty one on first use. The reference stays good while other
// keys are added, since an unordered_map does not move its elements when it grows.
World::TagMemo& World::Memo(std::unordered_map<std::string, TagMemo>& memos, std::string_view key) {
    auto it = memos.find(std::string(key));
    if (it == memos.end()) it = memos.emplace(std::string(key), TagMemo{}).first;
    return it->second;
}

World::TagListMemo& World::MemoForTagList(std::string_view tag) {
    auto it = tagListMemos_.find(std::string(tag));
    if (it == tagListMemos_.end()) it = tagListMemos_.emplace(std::string(tag), TagListMemo{}).first;
    return it->second;
}

std::vector<GameObject*> World::LiveObjects() const {
    std::vector<GameObject*> out;
    ForEachLiveObject([&](GameObject* o) { out.push_back(o); });
    return out;
}

// Registers a newly attached component and, if its object is already active in a loaded scene,
// wakes it at once. Otherwise the flags stay unset and Wake runs the same two hooks later, through
// ActivateTree. A passive component, such as a transform, gets Awake and OnEnable but joins no
// per-frame list and has no Start.
void World::OnAttached(Component& c) {
    if (!c.IsPassive()) {
        behaviours_.push_back(&c);
        for (auto& list : hookLists_) list.push_back(&c);
        pendingStart_.push_back(&c);
        c.inLoop_ = true;
    }
    GameObject& go = *c.gameObject();
    if (!activationHolds_ && go.scene_ && go.scene_->isLoaded && go.activeInHierarchy()) {
        if (!c.awoken_) {
            // Set before the call, so that a hook which activates the object again from inside
            // Awake does not run Awake a second time.
            c.awoken_ = true;
            GuardHook(c, "Awake", [&] { c.Awake(); });
        }
        // Tested after Awake, which may have disabled or destroyed the component.
        if (c.enabled_ && !c.live_ && !c.IsDestroyPending()) {
            c.live_ = true;
            GuardHook(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
}

void World::Wake(GameObject& go) {
    // Components may be added by a hook while we walk: walk by index.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.IsDestroyPending() || !go.activeInHierarchy()) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            GuardHook(c, "Awake", [&] { c.Awake(); });
        }
        // Activity is asked again here because Awake may have switched the object off; OnEnable
        // then waits for the next activation.
        if (c.enabled_ && !c.live_ && go.activeInHierarchy()) {
            c.live_ = true;
            GuardHook(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
}

// Wakes a parent before its children. An object that is switched off itself ends the walk, so
// nothing below it wakes until it is switched on. The child list is copied because a hook may
// reparent or add children during the walk.
void World::ActivateTree(GameObject& go) {
    if (!go.activeSelf_ || go.IsDestroyPending()) return;
    Wake(go);
    std::vector<Transform*> children = go.transform_->children();
    for (Transform* child : children) ActivateTree(*child->gameObject());
}

// Brings the hooks in line after an object is switched on or off. While activation is held, or the
// scene is not loaded yet, it fires none; the later ActivateTree catches up from the flags.
void World::OnActivationChanged(GameObject& go, bool nowActive) {
    NoteLookupChange();
    if (activationHolds_ || !go.scene_ || !go.scene_->isLoaded) return;
    if (nowActive) {
        ActivateTree(go);
        return;
    }
    // Deactivation: disable hooks, and sequences end with the object's activity.
    auto deactivate = [&](auto& self, GameObject& o) -> void {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.live_) {
                c.live_ = false;
                GuardHook(c, "OnDisable", [&] { c.OnDisable(); });
            }
            // Done for components that are not live too: disabling a component leaves its
            // sequences running, as OnEnabledChanged does not stop them, but they must end when
            // the object goes inactive.
            StopSequences(c);
        }
        std::vector<Transform*> children = o.transform_->children();
        // A child switched off itself was already inactive, so its subtree has had its OnDisable
        // calls.
        for (Transform* child : children)
            if (child->gameObject()->activeSelf_) self(self, *child->gameObject());
    };
    deactivate(deactivate, go);
}

// Compares what live_ should be with what it is and calls a hook only on a difference, so setting
// the same value twice does nothing. A component that has not had Awake is left to Wake, which
// keeps OnEnable from coming first.
void World::OnEnabledChanged(Component& c) {
    GameObject& go = *c.gameObject();
    if (activationHolds_ || !go.scene_ || !go.scene_->isLoaded || !c.awoken_) return;
    bool shouldBeLive = c.enabled_ && go.activeInHierarchy() && !c.IsDestroyPending();
    if (shouldBeLive && !c.live_) {
        c.live_ = true;
        GuardHook(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!shouldBeLive && c.live_) {
        c.live_ = false;
        GuardHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::SetApplicationPaused(bool paused) {
    if (onApplicationPaused) onApplicationPaused(paused);
    // Iterates over a copy, since a hook may attach components and so make behaviours_ reallocate.
    std::vector<Component*> snapshot = behaviours_;
    for (Component* c : snapshot)
        if (c && c->live_ && !c->IsDestroyPending())
            GuardHook(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// --- the frame ---------------------------------------------------------------------------

void World::Step(float realDeltaTime) {
    // Clears inStep_ on every way out of the function, including the early return for a quit and
    // an exception.
    struct InStep {
        bool& flag;
        explicit InStep(bool& f) : flag(f) { flag = true; }
        ~InStep() { flag = false; }
    } inStep(inStep_);
    Time::frameCount = frame_;
    if (onBeforeFrame) onBeforeFrame(frame_);
    // A quit asked for before the frame's hooks (a script's `quit`) skips the frame.
    if (Application::quitRequested()) return;
    for (System* s : SystemsNow()) s->PollInput();

    // A long stall counts as maximumDeltaTime at most, and a negative time as zero. Game time is
    // then scaled: a 0.02 s frame at timeScale 0.5 gives a deltaTime of 0.01. If any system holds
    // game time, deltaTime is 0 while unscaledTime goes on.
    Time::unscaledDeltaTime = std::min(std::max(realDeltaTime, 0.0f), Time::maximumDeltaTime);
    Time::held = false;
    for (System* s : SystemsNow()) Time::held = Time::held || s->HoldsGameTime();
    Time::deltaTime = Time::held ? 0.0f : Time::unscaledDeltaTime * std::max(Time::timeScale, 0.0f);
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;

    // Fixed steps come before the starts, and RunHook skips components that have not started, so a
    // component's first FixedUpdate comes in a later frame than its Start.
    RunFixedSteps();
    RunStarts();
    RunHook(&Component::Update, "Update", Component::kDefaultUpdate);
    for (System* s : SystemsNow()) s->Update(Time::deltaTime);
    RunSequences();
    RunInvokes();
    for (System* s : SystemsNow()) s->Animate(Time::deltaTime);
    RunHook(&Component::LateUpdate, "LateUpdate", Component::kDefaultLateUpdate);
    for (System* s : SystemsNow()) s->Render();
    EndOfFrame();
    ++frame_;
}

void World::RunFixedSteps() {
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kTimeSlack >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        // Code in the hooks reads the fixed step as deltaTime; the frame's own value is put back
        // after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        RunHook(&Component::FixedUpdate, "FixedUpdate", Component::kDefaultFixedUpdate);
        for (System* s : SystemsNow()) s->FixedStep(Time::fixedDeltaTime);
        Time::inFixedTimeStep = false;
    }
    // The slack lets a step run slightly early: 0.0199995 passes for 0.02 and would leave a tiny
    // negative remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    Time::deltaTime = frameDelta;
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Taking the whole list first means components attached by a Start land in the emptied
    // pendingStart_ and wait for the next frame, as do those not yet live.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (!c || c->IsDestroyPending() || c->started_) continue;
        if (!c->live_) {
            pendingStart_.push_back(c);  // starts once it is enabled and active
            continue;
        }
        c->started_ = true;
        GuardHook(*c, "Start", [&] { c->Start(); });
    }
}

// Calls one per-frame hook on the components that are live, started and not about to be destroyed.
// The bit picks the list: Update 0, FixedUpdate 1, LateUpdate 2. The loop goes by index because a
// hook that attaches a component appends to this very list.
void World::RunHook(void (Component::*hook)(), const char* name, unsigned char defaultBit) {
    std::vector<Component*>& list = hookLists_[defaultBit == Component::kDefaultUpdate        ? 0
                                               : defaultBit == Component::kDefaultFixedUpdate ? 1
                                                                                              : 2];
    // Up to the length at the start: components added by a hook wait for the next frame.
    size_t n = list.size();
    bool defaultsFound = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || (c->defaultHooks_ & defaultBit)) continue;
        if (c->live_ && c->started_ && !c->IsDestroyPending()) {
            GuardHook(*c, name, [&] { (c->*hook)(); });
            defaultsFound = defaultsFound || (c->defaultHooks_ & defaultBit);
        }
    }
    // A component whose hook turned out to be the default one is never called for it again.
    if (defaultsFound)
        std::erase_if(list, [&](const Component* c) { return c && (c->defaultHooks_ & defaultBit); });
}

// --- sequences and delayed calls ---------------------------------------------------------

void World::StartSequence(Component& owner, Sequence sequence) {
    SAURHUNT_PRECONDITION(sequence);  // a sequence already started or moved from
    if (!sequence) return;
    if (owner.IsDestroyPending() || !owner.gameObject()->activeInHierarchy()) {
        Log("sequence not started: " + owner.gameObject()->Path() + " is inactive");
        return;
    }
    auto record = std::make_unique<SequenceRecord>();
    SequenceRecord& r = *record;
    r.owner = &owner;
    auto handle = sequence.Release();
    handle.promise().record = &r;
    r.root = handle;
    r.resumePoint = handle;
    owner.sequences_.push_back(&r);
    sequences_.push_back(std::move(record));
    // The record is on the heap, so r stays valid even if the sequence starts others and
    // sequences_ reallocates.
    ResumeSequence(r);
}

// Runs a sequence up to its next wait or its end. Clearing the wait first means a suspension that
// sets none is due again on the next pass. The running flag keeps the coroutine from being
// destroyed while its own code is executing, for instance when it stops itself.
void World::ResumeSequence(SequenceRecord& r) {
    r.wait = WaitKind::None;
    r.running = true;
    r.resumePoint.resume();
    r.running = false;
    if (r.error) {
        std::exception_ptr e = r.error;
        // Cleared before reporting, so a failure is reported once; the sequence counts as finished
        // and is not resumed.
        r.error = nullptr;
        r.finished = true;
        ReportGuarded(e, [&] {
            return "sequence of " +
                   (r.owner ? r.owner->Type().name + " on " + r.owner->gameObject()->Path() : "a sequence");
        });
    }
    if (r.finished) r.Detach();
}

// Only marks the records and cuts their link to the owner. The coroutines are destroyed in
// CollectFinishedSequences, because one of them may be the caller.
void World::StopSequences(Component& owner) {
    for (SequenceRecord* r : owner.sequences_) {
        r->stopped = true;
        r->owner = nullptr;
    }
    owner.sequences_.clear();
}

size_t World::RunningSequenceCount() const {
    size_t n = 0;
    for (const auto& r : sequences_)
        if (!r->finished && !r->stopped) ++n;
    return n;
}

// Resumes each sequence whose wait is over. The count is taken first: one started during the pass
// has already run its first part in StartSequence and is next looked at in the following frame.
void World::RunSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceRecord& r = *sequences_[i];
        if (r.finished || r.stopped || r.running) continue;
        bool due = false;
        switch (r.wait) {
            case WaitKind::Seconds:
                due = Time::time + kTimeSlack >= r.resumeAt;
                break;
            case WaitKind::RealSeconds:
                due = Time::unscaledTime + kTimeSlack >= r.resumeAt;
                break;
            case WaitKind::Frame:
                due = frame_ >= r.resumeFrame;
                break;
            case WaitKind::AsyncLoad:
                due = !r.operation || r.operation->isDone();
                break;
            case WaitKind::None:
                due = true;
                break;
        }
        if (due) ResumeSequence(r);
    }
    CollectFinishedSequences();
}

void World::CollectFinishedSequences() {
    auto dead = [](const std::unique_ptr<SequenceRecord>& r) {
        return (r->finished || r->stopped) && !r->running;
    };
    // The frames are destroyed in a pass of their own, before erase_if starts moving records
    // about.
    for (auto& r : sequences_)
        if (dead(r)) {
            r->Detach();
            if (r->root) r->root.destroy();
            r->root = {};
        }
    std::erase_if(sequences_, dead);
}

// The delay runs in game time, so it stands still while time is held. A negative delay counts as
// zero, and a zero delay asked for in Update falls due in the same frame, since RunInvokes comes
// later in Step.
void World::AddInvoke(Component& owner, const std::string& method, float delay) {
    invokes_.push_back({Handle<Component>(&owner), method, Time::time + std::max(delay, 0.0f)});
}

// With no method given, all delayed calls of the owner are dropped.
void World::CancelInvokes(Component& owner, const std::string* method) {
    std::erase_if(invokes_, [&](const InvokeRecord& r) {
        return r.owner.Get() == &owner && (!method || r.method == *method);
    });
}

bool World::IsInvoking(const Component& owner, const std::string& method) const {
    for (const auto& r : invokes_)
        if (r.owner.Get() == &owner && r.method == method) return true;
    return false;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    std::vector<InvokeRecord> due;
    // Due calls are moved out before any is made, because a called method may add or cancel
    // delayed calls and change invokes_. Calls whose owner is gone are dropped here.
    std::erase_if(invokes_, [&](const InvokeRecord& r) {
        if (!r.owner) return true;
        if (Time::time + kTimeSlack >= r.due) {
            due.push_back(r);
            return true;
        }
        return false;
    });
    for (auto& r : due) {
        Component* c = r.owner.Get();
        // Asked again because an earlier call in this batch may have destroyed the owner.
        if (!c || c->IsDestroyPending()) continue;
        bool called = false;
        GuardHook(*c, "Invoke", [&] { called = CallMethod(*c, r.method); });
        if (!called) Log("delayed call " + c->Type().name + "." + r.method + " has no such operation");
    }
}

// --- destroy -----------------------------------------------------------------------------

void World::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroyPending()) return;
    NoteLookupChange();
    if (delay > 0) {
        timedDestroys_.push_back({target->Life(), Time::time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        MarkDestroyPending(*go);
        destroyQueue_.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log("a transform cannot be destroyed on its own: " + c->gameObject()->Path());
            return;
        }
        c->destroyPending_ = true;
        componentDestroyQueue_.push_back(c);
    }
}

// Marks the whole subtree at once, so components of the children also stop getting per-frame hooks
// for the rest of the frame.
void World::MarkDestroyPending(GameObject& go) {
    NoteLookupChange();
    go.destroyPending_ = true;
    for (auto& c : go.components_) c->destroyPending_ = true;
    for (Transform* child : go.transform_->children()) MarkDestroyPending(*child->gameObject());
}

// OnDisable comes before OnDestroy, and each only if its counterpart ran: a component that never
// had Awake gets no OnDestroy. Handles still resolve during both hooks and are cut afterwards.
void World::DestroyComponentNow(Component& c) {
    if (c.live_) {
        c.live_ = false;
        GuardHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) GuardHook(c, "OnDestroy", [&] { c.OnDestroy(); });
    StopSequences(c);
    // Handles read as none from here on; the memory goes at the next Compact.
    c.life_->target = nullptr;
    c.gone_ = true;
    anyGone_ = true;
}

void World::DestroyNow(GameObject& go) {
    NoteLookupChange();
    // Children first, so a parent's OnDestroy still sees its own components.
    std::vector<Transform*> children = go.transform_->children();
    for (Transform* child : children) DestroyNow(*child->gameObject());
    for (auto& c : go.components_) DestroyComponentNow(*c);
    if (Transform* p = go.transform_->parent())
        p->RemoveChild(go.transform_);
    else if (go.scene_)
        std::erase(go.scene_->roots, &go);
    go.life_->target = nullptr;
    go.gone_ = true;
    anyGone_ = true;
}

void World::Compact() {
    // Every frame ends here: with nothing destroyed there is nothing to sweep.
    if (!anyGone_ && graveyard_.empty()) return;
    anyGone_ = false;
    auto gone = [](const Component* c) { return !c || c->gone_; };
    // The lists are swept while the components still exist, since the test reads gone_ through the
    // pointer. Freeing the graveyard or the objects first would leave it reading freed memory.
    std::erase_if(behaviours_, gone);
    for (auto& list : hookLists_) std::erase_if(list, gone);
    std::erase_if(pendingStart_, gone);
    graveyard_.clear();
    std::erase_if(objects_, [](const auto& o) { return !o || o->gone_; });
}

void World::ProcessDestroyQueue() {
    // Timed destroys that came due join this frame's queue.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
        if (!d.target->target) return true;
        if (Time::time + kTimeSlack < d.due) return false;
        // The zero delay sends the target to the destroy queues, not back into timedDestroys_,
        // which is being filtered here.
        Destroy(d.target->target, 0);
        return true;
    });
    // A hook run by a destroy may destroy more; loop until quiet.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        // Swapped out, so destroys requested by the hooks go into an empty queue and are picked up
        // by the next round.
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->gone_) continue;
            GameObject* go = c->gameObject();
            DestroyComponentNow(*c);
            auto& list = go->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Moved to the graveyard instead of freed, because the hook lists still point at
                // the component until Compact.
                graveyard_.push_back(std::move(*it));
                list.erase(it);
            }
        }
        std::vector<GameObject*> gos;
        gos.swap(destroyQueue_);
        for (GameObject* g : gos) {
            // Skip objects already gone with a destroyed parent.
            if (!g->gone_) DestroyNow(*g);
        }
    }
}

// Destroys run first, so objects queued this frame are gone before a scene load starts.
void World::EndOfFrame() {
    ProcessDestroyQueue();
    AdvanceAsyncLoad();
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Emptied before loading, so that a load requested by a hook of the new scene is kept for
        // the end of the next frame.
        pendingLoad_.clear();
        LoadSceneNow(name);
    }
    Compact();
    for (System* s : SystemsNow()) s->EndFrame();
}

// --- scenes ------------------------------------------------------------------------------

Scene& World::ActiveScene() {
    if (scenes_.empty()) {
        // Only while scenes are being swapped (a destroy hook creating an object).
        Scene& s = NewScene("Untitled");
        s.isLoaded = true;
        NoteLookupChange();
    }
    return *scenes_.front();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

Scene& World::NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->buildIndex = -1;
    scenes_.push_back(std::move(s));
    return *scenes_.back();
}

// Moves the whole tree the object belongs to, starting from its root, because a scene lists only
// roots and unloads everything below them.
void World::DontDestroyOnLoad(GameObject* object) {
    Transform* root = object->transform()->root();
    GameObject* go = root->gameObject();
    if (go->scene_ == persistent_.get()) return;
    if (go->scene_) std::erase(go->scene_->roots, go);
    go->SetSceneRecursive(persistent_.get());
    persistent_->roots.push_back(go);
}

void World::UnloadScenesExceptPersistent() {
    for (auto& s : scenes_) {
        for (GameObject* r : s->roots) MarkDestroyPending(*r);
        // Works on a copy, as DestroyNow takes each root out of s->roots.
        for (GameObject* r : std::vector<GameObject*>(s->roots)) DestroyNow(*r);
        s->isLoaded = false;
        NoteLookupChange();
    }
    scenes_.clear();
    // Delayed calls and timed destroys aimed at unloaded objects lapse by themselves (their
    // handles are dead now).
    Compact();
}

void World::RequestSceneLoad(const std::string& name) {
    pendingLoad_ = name;
}

void World::FinishSceneLoad(std::unique_ptr<Scene> scene) {
    UnloadScenesExceptPersistent();
    // Set only after the old scenes are gone. Until then OnAttached holds back Awake and OnEnable
    // for objects of this scene, and ActivateTree fires them below once the whole scene is in
    // place.
    scene->isLoaded = true;
    NoteLookupChange();
    Scene* s = scene.get();
    // Goes to the front because ActiveScene returns the first entry.
    scenes_.insert(scenes_.begin(), std::move(scene));
    // Copied, since an Awake that creates an object adds to the scene's roots.
    std::vector<GameObject*> roots = s->roots;
    for (GameObject* r : roots) ActivateTree(*r);
}

void World::LoadSceneNow(const std::string& name) {
    {
        // The inner block ends the life of the parsed data before ReleaseLoadingMemory runs, so
        // its pages can be given back too.
        std::string file = "scenes/" + name + ".json";
        Json data = Assets::ReadJson(file, JsonLayout::ObjectTree);
        LoadSceneFromJson(name, data, file);
    }
    ReleaseLoadingMemory();
}

void World::ReleaseLoadingMemory() {
    // The templates the scene was built from are parsed trees of a few megabytes; what play
    // places from one it holds itself, so the rest go (the next load reads them again).
    Resources::ReleaseUnusedTemplates();
#ifdef __GLIBC__
    // The scene's parsed files and the scene before it are freed by now: give their pages
    // back, or a level keeps its loading's peak resident for good (about 3 MB headless).
    malloc_trim(0);
#endif
}

void World::LoadSceneFromJson(const std::string& name, const Json& data, const std::string& file) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->file = file;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
        if (SceneManager::SceneNameAt(i) == name) scene->buildIndex = i;
    // Building comes before the old scenes are unloaded, so a failure that throws here leaves the
    // current scene running.
    BuildScene(*scene, data, file);
    FinishSceneLoad(std::move(scene));
}

// Only records the request and returns its handle; nothing is read here. A newer request replaces
// the recorded one, and EndOfFrame drives the load through AdvanceAsyncLoad.
std::shared_ptr<AsyncOperation> World::RequestSceneLoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    asyncLoad_ = std::make_unique<AsyncLoad>();
    asyncLoad_->op = op;
    asyncLoad_->name = name;
    asyncLoad_->file = "scenes/" + name + ".json";
    return op;
}

}  // namespace engine

// The world: owns every scene, object, component and running sequence, and runs the frame.
//
// One frame, in this order:
//   1. input (systems' PollInput; the script's actions for this frame come first)
//   2. time (deltaTime = real frame time, capped, times the time scale; 0 while a service
//      holds game time)
//   3. fixed steps while the accumulated game time holds one: FixedUpdate hooks, then each
//      system's FixedStep (physics and its contact events); none at time scale 0
//   4. Start of components that have not started, then Update, then systems' Update
//   5. timed sequences and delayed calls that are due
//   6. systems' Animate (animators advance and pose bones)
//   7. LateUpdate
//   8. systems' Render
//   9. end of frame: destroyed objects go away, a requested scene load takes effect,
//      systems' EndFrame
//
// Iteration rules: objects and components created during a loop are not visited by that
// loop; they get Start before their first Update (the next frame at the latest). Objects
// destroyed during a loop are skipped by later hooks and removed at the end of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace engine {

// A service that takes part in the frame (physics, animation, input, audio, rendering).
// Created on first request through World::GetSystem<S>() and lives as long as the world.
class System {
public:
    virtual ~System() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void PollInput() {}
    virtual void FixedStep(float /*dt*/) {}
    // Each frame after the components' Update hooks, before timed sequences: per-frame
    // services such as tweens and work queued for the main loop. `dt` is game time.
    virtual void Update(float /*dt*/) {}
    virtual void Animate(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Adds this service's state to the dump (e.g. "physics": {...}).
    virtual void Dump(Json& /*out*/) const {}
    // True while this service covers the whole screen (a full-screen ad): the frame's game
    // time is then 0 (Time::held), as on a phone whose ad has the screen.
    virtual bool HoldsGameTime() const { return false; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Runs one frame of `realDeltaTime` seconds.
    void Step(float realDeltaTime);
    // The index of the frame being run (or about to run), from 0.
    int64_t frame() const { return frame_; }
    // True while Step() runs.
    bool inStep() const { return inStep_; }
    // Called at the start of every frame, before its input and hooks (scripts act here).
    std::function<void(int64_t frame)> onBeforeFrame;

    // Scenes.
    Scene& ActiveScene();
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes() const;
    // Loads a scene at once, replacing the loaded ones (start-up and tests).
    void LoadSceneNow(const std::string& name);
    void RequestSceneLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(const std::string& name);
    // Builds a scene from JSON at once (tests); `file` names it in errors.
    void LoadSceneFromJson(const std::string& name, const Json& data, const std::string& file = "<memory>");

    // Objects.
    GameObject* CreateObject(const std::string& name, Scene* scene = nullptr);
    // Counts changes to which objects a lookup can find: objects made, destroyed, activated
    // or moved, components added or removed, scenes loaded. Lookups by tag and by type keep
    // their answer while it stands still (a level of 1000 prey asks for the player in every
    // prey's start and for the HUD's panels every frame).
    uint64_t lookupVersion() const { return lookupVersion_; }
    void NoteLookupChange() { ++lookupVersion_; }
    struct TagMemo {
        uint64_t version = ~0ull;
        Handle<GameObject> found;
        bool any = false;
    };
    struct TypeMemo {
        uint64_t version = ~0ull;
        Handle<Component> found;
        bool any = false;
    };
    struct TagListMemo {
        uint64_t version = ~0ull;
        std::vector<Handle<GameObject>> found;
    };
    TagListMemo& MemoForTagList(std::string_view tag);
    TagMemo& MemoForTag(std::string_view tag) { return Memo(tagMemos_, tag); }
    TagMemo& MemoForName(std::string_view name) { return Memo(nameMemos_, name); }
    TypeMemo& MemoForType(std::type_index type) { return typeMemos_[type]; }
    // Every live object of the loaded scenes in creation order (skips destroyed ones).
    std::vector<GameObject*> LiveObjects() const;
    template <class Fn>
    void ForEachLiveObject(Fn&& fn) const {
        for (const auto& o : objects_)
            if (o && !o->IsDestroyPending() && o->scene_ && o->scene_->isLoaded) fn(o.get());
    }
    void Destroy(Object* target, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* InstantiateTree(const Json& entry, const std::string& file, const Vector3* position,
                                const Quaternion* rotation, Transform* parent = nullptr);
    GameObject* Clone(const GameObject* original, const Vector3* position, const Quaternion* rotation);

    // App pause and resume: OnApplicationPause reaches every live component.
    void SetApplicationPaused(bool paused);
    // Told every pause and resume notification before the components (for recordings).
    std::function<void(bool paused)> onApplicationPaused;

    // Systems.
    template <class S>
    S& GetSystem() {
        auto it = systemIndex_.find(typeid(S));
        if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddSystem(typeid(S), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }
    const std::vector<std::unique_ptr<System>>& Systems() const { return systems_; }

    // Sequences and delayed calls (used by Component).
    void StartSequence(Component& owner, Sequence sequence);
    void StopSequences(Component& owner);
    void AddInvoke(Component& owner, const std::string& method, float delay);
    void CancelInvokes(Component& owner, const std::string* method);
    bool IsInvoking(const Component& owner, const std::string& method) const;
    size_t RunningSequenceCount() const;

    // Internal: object and component lifecycle (used by GameObject and Component).
    void OnAttached(Component& c);
    void OnActivationChanged(GameObject& object, bool nowActive);
    void OnEnabledChanged(Component& c);
    bool activationSuspended() const { return activationHolds_ > 0; }

    // While one is alive, objects and components made or changed get no Awake, OnEnable or
    // OnDisable: a tree built from data is built whole, then woken. Holds nest.
    class ActivationHold {
    public:
        explicit ActivationHold(World& world) : world_(world) { ++world_.activationHolds_; }
        ~ActivationHold() { --world_.activationHolds_; }
        ActivationHold(const ActivationHold&) = delete;
        ActivationHold& operator=(const ActivationHold&) = delete;

    private:
        World& world_;
    };

private:
    struct InvokeRecord {
        Handle<Component> owner;
        std::string method;
        double due;
    };
    struct TimedDestroy {
        std::shared_ptr<ObjectLife> target;
        double due;
    };
    struct AsyncLoad {
        std::shared_ptr<AsyncOperation> op;
        std::string name;
        Json data;
        std::string file;
        std::unique_ptr<Scene> staging;
        std::unique_ptr<LoadContext> ctx;
        size_t nextRoot = 0;
        bool parsed = false;
    };

    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    std::vector<System*> SystemsNow() const;
    void RunFixedSteps();
    void RunStarts();
    // Calls one hook on every started, live component of the frame list.
    void RunHook(void (Component::*hook)(), const char* name, unsigned char defaultBit);
    void RunSequences();
    void RunInvokes();
    void EndOfFrame();
    void AdvanceAsyncLoad();
    void ResumeSequence(SequenceRecord& r);
    void CollectFinishedSequences();

    void Wake(GameObject& object);
    void ActivateTree(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void MarkDestroyPending(GameObject& object);
    void ProcessDestroyQueue();
    void Compact();
    void UnloadScenesExceptPersistent();
    Scene& NewScene(const std::string& name);
    void FinishSceneLoad(std::unique_ptr<Scene> scene);
    // After a load: unused templates dropped, freed pages given back.
    void ReleaseLoadingMemory();
    void BuildScene(Scene& scene, const Json& data, const std::string& file);

    friend class SceneBuilder;
    friend class GameObject;

    int64_t frame_ = 0;
    bool inStep_ = false;
    double fixedAccumulator_ = 0;
    int activationHolds_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t lookupVersion_ = 0;
    bool anyGone_ = false;  // something was destroyed since the last Compact
    std::unordered_map<std::string, TagMemo> tagMemos_, nameMemos_;
    std::unordered_map<std::string, TagListMemo> tagListMemos_;
    static TagMemo& Memo(std::unordered_map<std::string, TagMemo>& memos, std::string_view key);
    std::unordered_map<std::type_index, TypeMemo> typeMemos_;
    std::vector<Component*> behaviours_;
    // Per frame hook (Update, FixedUpdate, LateUpdate), the components of behaviours_, in
    // its order, not yet found to have the default (empty) hook: a level of a thousand
    // creatures walks only what runs.
    std::vector<Component*> hookLists_[3];
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<SequenceRecord>> sequences_;
    std::vector<InvokeRecord> invokes_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<Component>> graveyard_;  // destroyed components awaiting Compact

    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, non-persistent; the first is active
    std::string pendingLoad_;
    std::unique_ptr<AsyncLoad> asyncLoad_;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    World* previous_ = nullptr;
};

template <class T>
T* FindObjectOfType() {
    World& w = World::Current();
    World::TypeMemo& memo = w.MemoForType(typeid(T));
    if (memo.version == w.lookupVersion()) {
        if (!memo.any) return nullptr;
        Component* c = memo.found.Get();
        GameObject* o = c ? c->gameObject() : nullptr;
        if (o && !c->IsDestroyPending() && !o->IsDestroyPending() && o->activeInHierarchy() && o->scene() &&
            o->scene()->isLoaded)
            return static_cast<T*>(c);
    }
    T* found = nullptr;
    w.ForEachLiveObject([&](GameObject* o) {
        if (!found && o->activeInHierarchy())
            if (T* c = o->GetComponent<T>()) found = c;
    });
    memo.version = w.lookupVersion();
    memo.any = found != nullptr;
    memo.found = Handle<Component>(found);
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    World::Current().ForEachLiveObject([&](GameObject* o) {
        if (o->activeInHierarchy())
            for (T* c : o->GetComponents<T>()) out.push_back(c);
    });
    return out;
}

}  // namespace engine

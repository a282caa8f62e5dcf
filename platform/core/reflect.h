// Reflection: one table per component class (its fields, operations and class-wide signals).
//
// The table serves three jobs: loading scenes and templates from JSON, the dump of a live
// scene, and `set` / `call` in scripts (and button bindings). A class declares itself with
// SAURHUNT_COMPONENT(Class) in its body and fills its table in its .cpp:
//
//   SAURHUNT_REFLECT(Timer) {
//       t.Field("RemainingTime", &Timer::RemainingTime);
//       t.Method("StartTimer", &Timer::StartTimer);
//       t.Static("paused", &Timer::paused);
//   }
//
// Field kinds are deduced from the C++ type through Codec<T>: bool, int, float, string,
// enums (with SAURHUNT_ENUM), vectors, quaternions (as Euler angles), colours, object and
// component references (Handle<T>, written as object paths), arrays (std::vector), assets
// (std::shared_ptr<A> for A derived from Asset, written as asset paths) and event bindings.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"

namespace engine {

using Json = nlohmann::json;

// An error in a data file: names the file, the object path and the field.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& objectPath, const std::string& field,
              const std::string& message);
};

// What a field decoder needs: where it is (for error messages) and how to resolve object
// paths once every object of the file exists.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;
    // The root of the tree being loaded; paths starting with "./" are relative to it.
    GameObject* root = nullptr;
    // The scene being built: its roots are searched first, before it is loaded.
    Scene* scene = nullptr;

    [[noreturn]] void Fail(const std::string& message) const;
    // Runs `fn` after every object of the file has been created (references need that).
    void Defer(std::function<void(LoadContext&)> fn);
    // Resolves an object path: "/A/B" from a scene root, "./B" from the loaded tree's root,
    // "." for the root itself. Fails (with context) when nothing is there.
    GameObject* Resolve(const std::string& path);
    void RunDeferred();

private:
    std::vector<std::pair<LoadContext, std::function<void(LoadContext&)>>> deferred_;
};

// Base of data loaded by path (clips, sprites, controllers...). Cached by path.
struct Asset {
    virtual ~Asset() = default;
    std::string path;
};
// Loads an asset of type A from the assets folder; A provides
// `static std::shared_ptr<A> LoadAsset(const std::string& path)` and throws DataError or
// std::runtime_error on a bad file.
template <class A>
std::shared_ptr<A> LoadAssetCached(const std::string& path);
std::shared_ptr<Asset> FindCachedAsset(const std::string& key);
void CacheAsset(const std::string& key, std::shared_ptr<Asset> asset);
void ClearAssetCache();

// Enumerations name their values for data files and the dump.
template <class E>
struct EnumTraits;
#define SAURHUNT_ENUM(E, ...)                                                            \
    template <>                                                                          \
    struct engine::EnumTraits<E> {                                                       \
        static const std::vector<std::pair<std::string, E>>& Entries() {                 \
            static const std::vector<std::pair<std::string, E>> entries = {__VA_ARGS__}; \
            return entries;                                                              \
        }                                                                                \
    };

std::string PathOf(const GameObject* object);
// While alive, PathOf writes objects inside `root`'s tree as "./..." (used to copy a tree).
class RelativePathScope {
public:
    explicit RelativePathScope(const GameObject* root);
    ~RelativePathScope();

private:
    const GameObject* previous_;
};

// A short rendering of a value for error messages: at most about 60 characters, cut with
// "...", and it never walks more of the value than it shows.
std::string Excerpt(const Json& value);

// --- Codecs -------------------------------------------------------------------------------
template <class T, class Enable = void>
struct Codec;  // static Json Encode(const T&); static void Decode(T&, const Json&, LoadContext&);

template <>
struct Codec<bool> {
    static Json Encode(bool v) { return v; }
    static void Decode(bool& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<int> {
    static Json Encode(int v) { return v; }
    static void Decode(int& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<float> {
    static Json Encode(float v);
    static void Decode(float& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<std::string> {
    static Json Encode(const std::string& v) { return v; }
    static void Decode(std::string& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<Vector2> {
    static Json Encode(const Vector2& v);
    static void Decode(Vector2& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<Vector3> {
    static Json Encode(const Vector3& v);
    static void Decode(Vector3& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<Vector4> {
    static Json Encode(const Vector4& v);
    static void Decode(Vector4& v, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<Quaternion> {
    static Json Encode(const Quaternion& q);  // as Euler angles
    static void Decode(Quaternion& q, const Json& j, LoadContext& ctx);
};
template <>
struct Codec<Color> {
    static Json Encode(const Color& c);
    // [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
    static void Decode(Color& c, const Json& j, LoadContext& ctx);
};
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Json Encode(E v) {
        for (const auto& [n, e] : EnumTraits<E>::Entries())
            if (e == v) return n;
        return static_cast<int>(v);
    }
    static void Decode(E& v, const Json& j, LoadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [n, e] : EnumTraits<E>::Entries())
                if (n == j.get<std::string>()) {
                    v = e;
                    return;
                }
            ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
        }
        if (j.is_number_integer()) {
            for (const auto& [n, e] : EnumTraits<E>::Entries())
                if (static_cast<int>(e) == j.get<int>()) {
                    v = e;
                    return;
                }
            ctx.Fail("no value " + Excerpt(j));
        }
        ctx.Fail("expected a name or a number, got " + Excerpt(j));
    }
};
template <class T>
struct Codec<Handle<T>> {
    static Json Encode(const Handle<T>& h) {
        T* p = h.Get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return PathOf(p);
        else
            return PathOf(p->gameObject());
    }
    static void Decode(Handle<T>& h, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            h = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path, got " + Excerpt(j));
        std::string path = j.get<std::string>();
        ctx.Defer([&h, path](LoadContext& c) {
            GameObject* go = c.Resolve(path);
            if constexpr (std::is_same_v<T, GameObject>) {
                h = go;
            } else {
                T* comp = go->GetComponent<T>();
                if (!comp) c.Fail("\"" + path + "\" has no component of the needed type");
                h = comp;
            }
        });
    }
};
template <class T>
struct Codec<std::vector<T>> {
    static Json Encode(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(Codec<T>::Encode(e));
        return out;
    }
    static void Decode(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + Excerpt(j));
        v.clear();
        v.resize(j.size());
        std::string base = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            Codec<T>::Decode(v[i], j[i], ctx);
        }
        ctx.field = base;
    }
};
template <class A>
struct Codec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static Json Encode(const std::shared_ptr<A>& a) { return a ? Json(a->path) : Json(nullptr); }
    static void Decode(std::shared_ptr<A>& a, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            a.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an asset path, got " + Excerpt(j));
        try {
            a = LoadAssetCached<A>(j.get<std::string>());
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
    }
};
template <>
struct Codec<Event> {
    static Json Encode(const Event& e);
    // [{"target": "/Path", "component": "Class", "handler": "Operation", "arg": ...}, ...]
    static void Decode(Event& e, const Json& j, LoadContext& ctx);
};
Json EncodeMessageArg(const MessageArg& a);
MessageArg DecodeMessageArg(const Json& j, LoadContext& ctx);

// --- Type tables --------------------------------------------------------------------------
struct FieldInfo {
    std::string name;
    std::function<Json(const Component&)> get;
    // Empty for read-only properties.
    std::function<void(Component&, const Json&, LoadContext&)> set;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MessageArg&)> call;
};

struct StaticInfo {
    std::string name;
    std::function<Json()> get;
    std::function<void(const Json&, LoadContext&)> set;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<StaticInfo> statics;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
    // Every field including inherited ones, base class first.
    std::vector<const FieldInfo*> AllFields() const;
};

namespace TypeRegistry {
void Register(const TypeInfo& type);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
}  // namespace TypeRegistry

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    void Base() {
        info_.base = &B::StaticType();
    }

    template <class V>
    void Field(const std::string& name, V T::*member) {
        info_.fields.push_back(
            {name,
             [member](const Component& c) { return Codec<V>::Encode(static_cast<const T&>(c).*member); },
             [member](Component& c, const Json& j, LoadContext& ctx) {
                 Codec<V>::Decode(static_cast<T&>(c).*member, j, ctx);
             }});
    }

    // A value read and written through functions (read-only when `setter` is empty).
    template <class V>
    void Property(const std::string& name, std::function<V(const T&)> getter,
                  std::function<void(T&, const V&)> setter = {}) {
        FieldInfo f{
            name,
            [getter](const Component& c) { return Codec<V>::Encode(getter(static_cast<const T&>(c))); },
            {}};
        if (setter)
            f.set = [setter](Component& c, const Json& j, LoadContext& ctx) {
                V v{};
                Codec<V>::Decode(v, j, ctx);
                setter(static_cast<T&>(c), v);
            };
        info_.fields.push_back(std::move(f));
    }

    // A read-only value computed as JSON (for the dump).
    void Computed(const std::string& name, std::function<Json(const T&)> getter) {
        info_.fields.push_back(
            {name, [getter](const Component& c) { return getter(static_cast<const T&>(c)); }, {}});
    }

    template <class V>
    void Static(const std::string& name, V* variable) {
        info_.statics.push_back(
            {name, [variable] { return Codec<V>::Encode(*variable); },
             [variable](const Json& j, LoadContext& ctx) { Codec<V>::Decode(*variable, j, ctx); }});
    }

    // An operation callable by name (button bindings, messages, delayed calls, `call`).
    // Operations returning a Sequence are started on the component.
    template <class R>
    void Method(const std::string& name, R (T::*fn)()) {
        info_.methods.push_back({name, [fn](Component& c, const MessageArg&) {
                                     Run(c, [&] { return (static_cast<T&>(c).*fn)(); });
                                 }});
    }
    template <class R, class A>
    void Method(const std::string& name, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back({name, [fn, name](Component& c, const MessageArg& arg) {
                                     const Arg* v = std::get_if<Arg>(&arg);
                                     Arg converted{};
                                     if (!v) {
                                         if (!ConvertArg(arg, converted))
                                             throw std::runtime_error("operation " + name +
                                                                      " needs an argument of another kind");
                                         v = &converted;
                                     }
                                     Run(c, [&] { return (static_cast<T&>(c).*fn)(*v); });
                                 }});
    }

private:
    template <class Fn>
    static void Run(Component& c, Fn&& fn) {
        if constexpr (std::is_same_v<decltype(fn()), Sequence>)
            c.StartCoroutine(fn());
        else
            fn();
    }
    template <class Arg>
    static bool ConvertArg(const MessageArg& arg, Arg& out) {
        if constexpr (std::is_same_v<Arg, float>) {
            if (auto* i = std::get_if<int>(&arg)) {
                out = static_cast<float>(*i);
                return true;
            }
        }
        if constexpr (std::is_same_v<Arg, int>) {
            if (auto* f = std::get_if<float>(&arg)) {
                out = static_cast<int>(*f);
                return true;
            }
        }
        if constexpr (std::is_same_v<Arg, MessageArg>) {
            out = arg;
            return true;
        }
        return false;
    }
    TypeInfo& info_;
};

template <class T>
const TypeInfo& BuildType(const char* qualifiedName) {
    static TypeInfo info = [&] {
        TypeInfo i;
        std::string n = qualifiedName;
        auto pos = n.rfind("::");
        i.name = pos == std::string::npos ? n : n.substr(pos + 2);
        if constexpr (!std::is_abstract_v<T>) i.create = [] { return std::unique_ptr<Component>(new T()); };
        return i;
    }();
    static bool built = [&] {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
        TypeRegistry::Register(info);
        return true;
    }();
    (void)built;
    return info;
}

template <class T>
struct TypeRegistrar {
    TypeRegistrar() { T::StaticType(); }
};

// Makes a component class known by name (for scene files, scripts and the dump). The game's
// classes are listed in one function that the composition root calls; see
// game/game_types.cpp.
template <class T>
void RegisterComponent() {
    T::StaticType();
}

// In the class body.
#define SAURHUNT_COMPONENT(T)                         \
public:                                               \
    static const ::engine::TypeInfo& StaticType();    \
    const ::engine::TypeInfo& Type() const override { \
        return StaticType();                          \
    }                                                 \
    static void Reflect(::engine::TypeBuilder<T>& t);

#define SAURHUNT_CONCAT_(a, b) a##b
#define SAURHUNT_CONCAT(a, b) SAURHUNT_CONCAT_(a, b)
// Engine and test classes register themselves when their library loads. The game's classes
// (compiled with SAURHUNT_EXPLICIT_REGISTRATION) do not: the game names every class it runs
// in RegisterGameTypes().
#ifdef SAURHUNT_EXPLICIT_REGISTRATION
#define SAURHUNT_SELF_REGISTER(T)
#else
#define SAURHUNT_SELF_REGISTER(T) \
    static const ::engine::TypeRegistrar<T> SAURHUNT_CONCAT(saurhunt_registrar_, __COUNTER__);
#endif
// In the .cpp, followed by the body that fills the table through `t`.
#define SAURHUNT_REFLECT(T)                                                                    \
    const ::engine::TypeInfo& T::StaticType() {                                                \
        return ::engine::BuildType<T>(#T);                                                     \
    }                                                                                          \
    SAURHUNT_SELF_REGISTER(T)                                                                  \
    void T::Reflect([[maybe_unused]] ::engine::TypeBuilder<T>& t)

// --- Helpers over live objects --------------------------------------------------------------
// Encodes every reflected field of a component, plus "type" and "enabled".
Json EncodeComponent(const Component& c);
// Sets one field ("Class.field" resolved by the caller) from JSON.
void SetField(Component& c, const std::string& field, const Json& value, LoadContext& ctx);
// Calls a registered operation; false when the component has no such operation.
bool CallMethod(Component& c, std::string_view method, const MessageArg& arg = {});
// Every class-wide signal as "Class.field": value.
Json EncodeStatics();

template <class A>
std::shared_ptr<A> LoadAssetCached(const std::string& path) {
    std::string key = std::string(typeid(A).name()) + ":" + path;
    if (auto cached = FindCachedAsset(key)) return std::static_pointer_cast<A>(cached);
    std::shared_ptr<A> loaded = A::LoadAsset(path);
    loaded->path = path;
    CacheAsset(key, loaded);
    return loaded;
}

}  // namespace engine

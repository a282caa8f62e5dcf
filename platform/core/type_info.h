// Type tables: one per component class (its fields, operations and class-wide signals).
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
// Field kinds are deduced from the C++ type through Codec<T> (platform/core/codec.h).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/sequence.h"

namespace engine {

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
#define SAURHUNT_REFLECT(T)                     \
    const ::engine::TypeInfo& T::StaticType() { \
        return ::engine::BuildType<T>(#T);      \
    }                                           \
    SAURHUNT_SELF_REGISTER(T)                   \
    void T::Reflect([[maybe_unused]] ::engine::TypeBuilder<T>& t)

// --- Helpers over live objects --------------------------------------------------------------
// Encodes every reflected field of a component, plus "type" and "enabled".
Json EncodeComponent(const Component& c);
// Sets one field (`field` is the name within the class, or "enabled") from JSON: the one
// routine scene loading and the script's `set` share. References it names are resolved
// later, by the caller's ctx.RunDeferred().
void ApplyField(Component& c, const std::string& field, const Json& value, LoadContext& ctx);
// ApplyField, then resolves the references at once (a change to a live object, e.g. the
// script's `set`); a name that is no field may also be a class-wide static of the class.
void SetField(Component& c, const std::string& field, const Json& value, LoadContext& ctx);
// Calls a registered operation; false when the component has no such operation.
bool CallMethod(Component& c, std::string_view method, const MessageArg& arg = {});
// Every class-wide signal as "Class.field": value.
Json EncodeStatics();

}  // namespace engine

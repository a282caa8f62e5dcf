// Codecs: how each kind of field value is read from JSON and written back.
//
// Codec<T> has `static Json Encode(const T&)` and `static void Decode(T&, const Json&,
// LoadContext&)`. Kinds: bool, int, float, string, enums (with SAURHUNT_ENUM), vectors,
// quaternions (as Euler angles), colours, object and component references (Handle<T>, written
// as object paths), arrays (std::vector), assets (std::shared_ptr<A> for A derived from
// Asset, written as asset paths), event bindings, and records (platform/core/record.h).
// Decoders fail through the context, so every error names the file, the object and the field.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/json_text.h"
#include "platform/core/load_context.h"
#include "platform/core/object_path.h"

namespace engine {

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
            ctx.Fail("unknown value " + Excerpt(j));
        }
        if (j.is_number_integer()) {
            for (const auto& [n, e] : EnumTraits<E>::Entries())
                if (j == Json(static_cast<int>(e))) {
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
                if (!comp) c.Fail(Quote(path) + " has no component of the needed type");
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

}  // namespace engine

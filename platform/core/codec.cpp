// The codecs of the field kinds that are not templates.
#include "platform/core/codec.h"

#include <cfloat>
#include <cmath>

#include "platform/core/type_info.h"

namespace engine {

// Besides true and false, the integers 0 and 1 are taken; 2, 1.0 and "true" fail.
void Codec<bool>::Decode(bool& v, const Json& j, LoadContext& ctx) {
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer() && (j == 0 || j == 1))
        v = j == 1;
    else
        ctx.Fail("expected true or false, got " + Excerpt(j));
}

void Codec<int>::Decode(int& v, const Json& j, LoadContext& ctx) {
    // Range checks come before any conversion: a large unsigned value read as int64 wraps,
    // and a double outside the int range has no int value at all.
    if (j.is_number_unsigned()) {
        // Non-negative integers from parsed text arrive here as unsigned: 3000000000 is above
        // 2147483647 and fails instead of turning negative.
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
            ctx.Fail("number out of range: " + Excerpt(j));
        v = static_cast<int>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        // Reached by negative integers, and by positive ones that code stored as signed, so both
        // ends are checked.
        auto big = j.get<int64_t>();
        if (big < INT32_MIN || big > INT32_MAX) ctx.Fail("number out of range: " + Excerpt(j));
        // A float with no fraction counts as whole: 3.0 gives 3 and 3.5 fails. NaN isn't equal to
        // itself, so it fails too, while an infinity gets through to the range check below.
        v = static_cast<int>(big);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        double d = j.get<double>();
        if (d < INT32_MIN || d > INT32_MAX) ctx.Fail("number out of range: " + Excerpt(j));
        v = static_cast<int>(d);
    } else {
        ctx.Fail("expected a whole number, got " + Excerpt(j));
    }
}

Json Codec<float>::Encode(float v) {
    // JSON has no NaN or infinity, so these are written as null.
    if (!std::isfinite(v)) return nullptr;
    // Round to 6 significant digits so dumps stay readable and stable.
    double d = v;
    if (std::abs(d) < 1e-5) d = 0;  // float noise around zero
    if (d != 0) {
        // The ceil of log10 is the number of digits before the point. For 123.456789 it is 3, the
        // scale is 10^3, and 123456.789 rounds to 123457, giving 123.457. For 0.0123456789 it is
        // -1, the scale is 10^7, and the result is 0.0123457.
        double scale = std::pow(10.0, 6 - static_cast<int>(std::ceil(std::log10(std::abs(d)))));
        d = std::round(d * scale) / scale;
    }
    if (d == 0) d = 0;  // no "-0"
    return d;
}

void Codec<float>::Decode(float& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + Excerpt(j));
    double d = j.get<double>();
    // Checked as a double before narrowing, since converting a value beyond the float range, such
    // as 1e39, is undefined.
    if (std::abs(d) > FLT_MAX) ctx.Fail("number out of range: " + Excerpt(j));
    v = static_cast<float>(d);
}

void Codec<std::string>::Decode(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + Excerpt(j));
    v = j.get<std::string>();
}

namespace {
// Writes N floats in a row starting at out. The array must have exactly N entries; a short one
// isn't filled up with defaults. Values are stored as they are read, so a bad last entry fails
// after the earlier ones have been written.
template <int N>
void DecodeFloats(float* out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + Excerpt(j));
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers, got " + Excerpt(j));
        Codec<float>::Decode(out[i], j[i], ctx);
    }
}
}  // namespace

Json Codec<Vector2>::Encode(const Vector2& v) {
    return Json::array({Codec<float>::Encode(v.x), Codec<float>::Encode(v.y)});
}
void Codec<Vector2>::Decode(Vector2& v, const Json& j, LoadContext& ctx) {
    DecodeFloats<2>(&v.x, j, ctx);
}
Json Codec<Vector3>::Encode(const Vector3& v) {
    return Json::array({Codec<float>::Encode(v.x), Codec<float>::Encode(v.y), Codec<float>::Encode(v.z)});
}
void Codec<Vector3>::Decode(Vector3& v, const Json& j, LoadContext& ctx) {
    DecodeFloats<3>(&v.x, j, ctx);
}
Json Codec<Vector4>::Encode(const Vector4& v) {
    return Json::array({Codec<float>::Encode(v.x), Codec<float>::Encode(v.y), Codec<float>::Encode(v.z),
                        Codec<float>::Encode(v.w)});
}
void Codec<Vector4>::Decode(Vector4& v, const Json& j, LoadContext& ctx) {
    DecodeFloats<4>(&v.x, j, ctx);
}
// A rotation is written as three Euler angles, not as its four components, to match Decode, which
// refuses an array of four.
Json Codec<Quaternion>::Encode(const Quaternion& q) {
    return Codec<Vector3>::Encode(Math::EulerAngles(q));
}
void Codec<Quaternion>::Decode(Quaternion& q, const Json& j, LoadContext& ctx) {
    // The angles go to a local first, so q stays unchanged if an entry is bad.
    Vector3 e;
    DecodeFloats<3>(&e.x, j, ctx);
    q = Math::Euler(e);
}

Json Codec<Color>::Encode(const Color& c) {
    return Json::array({Codec<float>::Encode(c.r), Codec<float>::Encode(c.g), Codec<float>::Encode(c.b),
                        Codec<float>::Encode(c.a)});
}

// Takes hex text or an array. "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1. Array
// values are used as they are, without clamping, so [2, 0, 0] keeps its red of 2.
void Codec<Color>::Decode(Color& c, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads the two digits at `at` and at + 1. It doesn't check the length itself, so the size
        // test below has to run before the first call.
        auto hex = [&](size_t at) -> float {
            auto digit = [&](char ch) -> int {
                if (ch >= '0' && ch <= '9') return ch - '0';
                if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
                if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
                ctx.Fail("bad colour " + Quote(s));
            };
            return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
        };
        if (s.size() != 7 && s.size() != 9) ctx.Fail("colour must be #rrggbb or #rrggbbaa, got " + Quote(s));
        if (s[0] != '#') ctx.Fail("colour must start with #, got " + Quote(s));
        c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour [r, g, b(, a)], got " + Excerpt(j));
    // The fourth value stays 1 when the array has only three, so such a colour is opaque.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers in colour, got " + Excerpt(j));
        Codec<float>::Decode(v[i], j[i], ctx);
    }
    c = {v[0], v[1], v[2], v[3]};
}

// Vectors and floats go through their codecs to get the same rounding and null for non-finite
// values as fields do. The remaining kinds convert to JSON directly.
Json EncodeMessageArg(const MessageArg& a) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, Vector3>)
                return Codec<Vector3>::Encode(v);
            else if constexpr (std::is_same_v<V, float>)
                return Codec<float>::Encode(v);
            else
                return v;
        },
        a);
}

// The JSON type picks the kind of argument, so 2 becomes an int and 2.0 a float.
MessageArg DecodeMessageArg(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Must come before the is_number test, which is true for integers as well and would turn them
    // into floats.
    if (j.is_number_integer()) {
        int v = 0;
        Codec<int>::Decode(v, j, ctx);
        return v;
    }
    if (j.is_number()) {
        float v = 0;
        Codec<float>::Decode(v, j, ctx);
        return v;
    }
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array() && j.size() == 3) {
        Vector3 v;
        Codec<Vector3>::Decode(v, j, ctx);
        return v;
    }
    ctx.Fail("an argument must be none, a bool, a number, a string or a 3-vector; got " + Excerpt(j));
}

Json Codec<Event>::Encode(const Event& e) {
    Json out = Json::array();
    for (const auto& b : e.bindings) {
        // A resolved target is written with its path at this moment, which may differ from the one
        // read; an unresolved one keeps the path it was read with.
        Json one = {{"target", b.target ? Json(PathOf(b.target.Get())) : Json(b.targetPath)},
                    {"component", b.component},
                    {"handler", b.handler}};
        // An absent argument leaves the key out, and Decode then leaves arg at its default.
        if (!std::holds_alternative<std::monostate>(b.arg)) one["arg"] = EncodeMessageArg(b.arg);
        out.push_back(one);
    }
    return out;
}

void Codec<Event>::Decode(Event& e, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of bindings, got " + Excerpt(j));
    e.bindings.clear();
    // Sized once, before the loop: the reference `out` and the deferred calls, which find their
    // binding by index, both need the list to keep its size. Clearing first means no component or
    // argument of an old binding survives.
    e.bindings.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("handler"))
            ctx.Fail("a binding needs \"target\" and \"handler\", got " + Excerpt(b));
        // Unknown keys are refused so that a slip such as "args" is reported and not silently
        // dropped.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "handler" && it.key() != "arg")
                ctx.Fail("unknown key " + Quote(it.key()) + " in binding");
        EventBinding& out = e.bindings[i];
        if (!b["target"].is_string() || !b["handler"].is_string())
            ctx.Fail("binding target and handler must be strings");
        out.targetPath = b["target"].get<std::string>();
        out.handler = b["handler"].get<std::string>();
        if (b.contains("component")) {
            if (!b["component"].is_string()) ctx.Fail("binding component must be a class name");
            out.component = b["component"].get<std::string>();
            // With a component given, the handler's name is checked at load time. Without one,
            // nothing here checks that the handler exists.
            const TypeInfo* type = TypeRegistry::Find(out.component);
            if (!type) ctx.Fail("unknown component type " + Quote(out.component) + " in binding");
            bool found = false;
            // Walks up the base types, so a handler declared in a base class counts as the
            // component's own.
            for (const TypeInfo* t = type; t && !found; t = t->base)
                found = t->FindMethod(out.handler) != nullptr;
            if (!found) ctx.Fail(out.component + " has no operation " + Quote(out.handler));
        }
        if (b.contains("arg")) out.arg = DecodeMessageArg(b["arg"], ctx);
        std::string path = out.targetPath;
        // The target may be an object that is not loaded yet, so finding it is put off. The call
        // holds a reference to e, which therefore must neither move nor be destroyed before it
        // runs; the path is copied because the local ends with this pass.
        ctx.Defer([&e, i, path](LoadContext& c) { e.bindings[i].target = c.Resolve(path); });
    }
}

}  // namespace engine

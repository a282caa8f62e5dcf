// Reflection tables, codecs for field values, the load context and the asset cache.
#include "platform/core/reflect.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/record.h"
#include "platform/core/world.h"

namespace engine {

// --- errors and load context -------------------------------------------------------------

namespace {
// Encodes and decodes field values as JSON, turns object paths into objects and back, and reads,
// sets and calls component members by name. A decoder reports bad data through LoadContext::Fail,
// which throws a DataError built from the file, object path and field the context holds at that
// moment. Event targets may not exist yet while data is being read, so their lookup is queued with
// Defer, and the owner of the context calls RunDeferred once the objects are built. The relative
// path root, the type registry and the asset cache are shared by the whole program without a lock.
std::string FormatDataError(const std::string& file, const std::string& objectPath, const std::string& field,
                            const std::string& message) {
    std::string out = file;
    // The separator goes in front of a part only when text is already there, so an error without a
    // file does not start with ": ". File "a.json", object "/Panel" and field "speed" give
    // "a.json: object /Panel: field speed: " and then the message.
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ": ") + part; };
    if (!objectPath.empty()) add("object " + objectPath);
    if (!field.empty()) add("field " + field);
    add(message);
    return out;
}
}  // namespace

DataError::DataError(const std::string& file, const std::string& objectPath, const std::string& field,
                     const std::string& message)
    : std::runtime_error(FormatDataError(file, objectPath, field, message)) {}

// Never returns. Decoders depend on that: after a failed check they go on without a return, as
// SetField does before it uses the field it looked up.
void LoadContext::Fail(const std::string& message) const {
    throw DataError(file, objectPath, field, message);
}

// Takes a snapshot of the current position, because the decoder has moved on to other fields by
// the time fn runs. The pending queue is not part of the snapshot.
void LoadContext::Defer(std::function<void(LoadContext&)> fn) {
    LoadContext where;
    where.file = file;
    where.objectPath = objectPath;
    where.field = field;
    where.root = root;
    where.scene = scene;
    deferred_.emplace_back(std::move(where), std::move(fn));
}

// Runs each function with the context saved when it was queued, so an error names the field that
// asked for the work. A throw drops whatever was still waiting in the batch.
void LoadContext::RunDeferred() {
    // Deferred work may defer more (arrays of references); run until none is left.
    while (!deferred_.empty()) {
        // The batch is moved out first because the loop appends to deferred_, which would
        // invalidate iterators into it.
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& [where, fn] : batch) {
            where.deferred_.clear();
            fn(where);
            // A function queues further work on its own context, so that work is carried over here
            // for the next round of the while loop.
            for (auto& more : where.deferred_) deferred_.push_back(std::move(more));
        }
    }
}

namespace {
// An empty rest means the start object itself. Null means not found, which lets Resolve try
// another root before it gives up.
GameObject* WalkPath(GameObject* from, std::string_view rest) {
    if (rest.empty()) return from;
    Transform* t = from->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

// Accepts ".", "./Child/Path" and "/Root/Child/Path". The first two need a root in the context.
// The result is never null, since a failed lookup throws.
GameObject* LoadContext::Resolve(const std::string& path) {
    GameObject* found = nullptr;
    if (path == "." && root) {
        found = root;
    } else if (path.rfind("./", 0) == 0 && root) {
        found = WalkPath(root, std::string_view(path).substr(2));
    } else if (!path.empty() && path[0] == '/') {
        std::string_view rest = std::string_view(path).substr(1);
        // "/Panel/Title/Icon" splits into head "Panel" and tail "Title/Icon". "/Panel" has no
        // second slash, so the tail is empty and the root itself is the answer.
        size_t slash = rest.find('/');
        std::string_view head = rest.substr(0, slash);
        std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::vector<Scene*> scenes;
        // The context's own scene is searched first, so its objects win over those with the same
        // path elsewhere. It need not be among the loaded scenes, which matters while a scene is
        // still being built.
        if (scene) scenes.push_back(scene);
        if (World* w = World::CurrentOrNull())
            for (Scene* s : w->LoadedScenes())
                if (s != scene) scenes.push_back(s);
        for (Scene* s : scenes) {
            // Roots may share a name. If the tail does not exist under one of them, found stays
            // null and the search goes on with the next.
            for (GameObject* r : s->roots)
                if (!r->IsDestroyPending() && r->name == head)
                    if ((found = WalkPath(r, tail))) break;
            if (found) break;
        }
    } else {
        Fail("object path \"" + path + "\" must start with \"/\" (from a scene root) or \"./\"");
    }
    if (!found) Fail("no object at \"" + path + "\"");
    return found;
}

// --- paths -------------------------------------------------------------------------------

namespace {
// While this is set, PathOf writes paths inside that object's tree as relative ones. Null means
// absolute paths throughout.
const GameObject* g_relativeRoot = nullptr;
}

// Keeps the previous root so that scopes can nest; they must end in the reverse order of their
// creation.
RelativePathScope::RelativePathScope(const GameObject* r) : previous_(g_relativeRoot) {
    g_relativeRoot = r;
}
RelativePathScope::~RelativePathScope() {
    g_relativeRoot = previous_;
}

// Climbs from the object to its root and joins the names in reverse. For B under A under R the
// result is "/R/A/B", or "./A/B" while R is the relative root. An object outside the relative
// root's tree still gets an absolute path, and null gives an empty string.
std::string PathOf(const GameObject* object) {
    if (!object) return "";
    std::vector<const GameObject*> chain;
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        // Tested before the object joins the chain, so the relative root's own name stays out of
        // the path and the root itself becomes ".".
        if (g_relativeRoot && t->gameObject() == g_relativeRoot) {
            std::string out = ".";
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
            return out;
        }
        chain.push_back(t->gameObject());
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
    return out;
}

// --- excerpts ----------------------------------------------------------------------------

namespace {
// Counted in bytes, not characters, and without the "..." that Excerpt adds.
constexpr size_t kExcerptLength = 60;

// Appends `v` until `out` holds `limit` characters; false when it had to stop early. Every
// level of nesting adds a bracket first, so the recursion is as shallow as the excerpt.
bool AppendExcerpt(std::string& out, const Json& v, size_t limit) {
    if (out.size() >= limit) return false;
    if (v.is_array() || v.is_object()) {
        out += v.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // Replacing invalid UTF-8 matters here: the library's default is to throw, which would
            // hide the data error being reported.
            if (v.is_object())
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
            // Stopping early leaves the brackets open; Excerpt marks the cut with "...".
            if (!AppendExcerpt(out, *it, limit)) return false;
        }
        out += v.is_array() ? ']' : '}';
        return true;
    }
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        // Cutting the text before dumping keeps a huge string cheap. The cut can split a UTF-8
        // character, which the replace handler tolerates.
        out += Json(text.substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return text.size() <= limit;
    }
    out += v.dump();
    return true;
}
}  // namespace

std::string Excerpt(const Json& value) {
    std::string out;
    bool whole = AppendExcerpt(out, value, kExcerptLength);
    // Both tests are needed. A string of 60 characters counts as whole, but its quotes make it 62
    // bytes long, so it is still cut.
    if (whole && out.size() <= kExcerptLength) return out;
    size_t cut = std::min(out.size(), kExcerptLength);
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return out.substr(0, cut) + "...";
}

std::string NestedFieldName(const std::string& base, const std::string& field) {
    return base.empty() ? field : base + "." + field;
}

// --- codecs ------------------------------------------------------------------------------

void Codec<bool>::Decode(bool& v, const Json& j, LoadContext& ctx) {
    // The integers 0 and 1 are accepted as well as true and false. The float 1.0 and the string
    // "true" are not.
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1))
        v = j.get<int>() == 1;
    else
        ctx.Fail("expected true or false, got " + Excerpt(j));
}

// A float without a fraction counts as whole, so 3.0 gives 3 while 3.5 fails.
void Codec<int>::Decode(int& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        // Read in 64 bits first, so that 3000000000 is reported as out of range instead of being
        // wrapped to fit an int.
        auto big = j.get<int64_t>();
        if (big < INT32_MIN || big > INT32_MAX) ctx.Fail("number out of range: " + Excerpt(j));
        v = static_cast<int>(big);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        v = static_cast<int>(j.get<double>());
    } else {
        ctx.Fail("expected a whole number, got " + Excerpt(j));
    }
}

Json Codec<float>::Encode(float v) {
    // JSON has no NaN or infinity, so such a value is written as null.
    if (!std::isfinite(v)) return nullptr;
    // Round to 6 significant digits so dumps stay readable and stable.
    double d = v;
    if (std::abs(d) < 1e-5) d = 0;  // float noise around zero
    if (d != 0) {
        // The scale moves six digits in front of the decimal point. For 123.456789 log10 is about
        // 2.09, rounded up to 3, so the scale is 10^3 and the result is 123.457. The logarithm
        // needs a nonzero d, hence the test above.
        double scale = std::pow(10.0, 6 - static_cast<int>(std::ceil(std::log10(std::abs(d)))));
        d = std::round(d * scale) / scale;
    }
    if (d == 0) d = 0;  // no "-0"
    return d;
}

void Codec<float>::Decode(float& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + Excerpt(j));
    v = j.get<float>();
}

void Codec<std::string>::Decode(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + Excerpt(j));
    v = j.get<std::string>();
}

namespace {
// Requires out to point at N adjacent floats; the vector codecs pass the address of x and depend
// on the other members following it. Elements are stored as they are read, so a bad one leaves
// those before it already changed.
template <int N>
void DecodeFloats(float* out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + Excerpt(j));
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers, got " + Excerpt(j));
        out[i] = j[i].get<float>();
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
// Stored as three Euler angles, not four components, so files stay editable by hand.
// Math::EulerAngles and Math::Euler must use the same convention for a rotation to survive the
// round trip.
Json Codec<Quaternion>::Encode(const Quaternion& q) {
    return Codec<Vector3>::Encode(Math::EulerAngles(q));
}
void Codec<Quaternion>::Decode(Quaternion& q, const Json& j, LoadContext& ctx) {
    // Decoded into a temporary, so q keeps its value when the array is bad.
    Vector3 e;
    DecodeFloats<3>(&e.x, j, ctx);
    q = Math::Euler(e);
}

Json Codec<Color>::Encode(const Color& c) {
    return Json::array({Codec<float>::Encode(c.r), Codec<float>::Encode(c.g), Codec<float>::Encode(c.b),
                        Codec<float>::Encode(c.a)});
}

// Takes "#rrggbb", "#rrggbbaa" or an array of three or four numbers. Alpha is 1 when left out, and
// c is assigned after the whole value has been checked.
void Codec<Color>::Decode(Color& c, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads the two digits starting at the given position. In "#ff8000" hex(1) is 255 / 255 =
        // 1, hex(3) is 128 / 255, about 0.502, and hex(5) is 0.
        auto hex = [&](size_t at) -> float {
            auto digit = [&](char ch) -> int {
                if (ch >= '0' && ch <= '9') return ch - '0';
                if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
                if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
                ctx.Fail("bad colour \"" + s + "\"");
            };
            return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
        };
        // The length check keeps the digit reads inside the string: with 9 characters the last
        // pair sits at 7 and 8.
        if (s.size() != 7 && s.size() != 9)
            ctx.Fail("colour must be #rrggbb or #rrggbbaa, got \"" + s + "\"");
        if (s[0] != '#') ctx.Fail("colour must start with #, got \"" + s + "\"");
        c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour [r, g, b(, a)], got " + Excerpt(j));
    // Starting from ones supplies the alpha for a three-number array.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers in colour, got " + Excerpt(j));
        v[i] = j[i].get<float>();
    }
    c = {v[0], v[1], v[2], v[3]};
}

// Floats and vectors go through their codecs to get the same rounding as fields. An empty argument
// becomes null, which DecodeMessageArg turns back into an empty one.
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

MessageArg DecodeMessageArg(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Must come before the general number test, which is also true for integers. This way 3
    // becomes an int and 3.0 a float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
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
        // A live target is written by its current path, so renames and moves are picked up, and as
        // a relative path inside a RelativePathScope. Without one the path from the data is kept.
        Json one = {{"target", b.target ? Json(PathOf(b.target.Get())) : Json(b.targetPath)},
                    {"component", b.component},
                    {"handler", b.handler}};
        if (!std::holds_alternative<std::monostate>(b.arg)) one["arg"] = EncodeMessageArg(b.arg);
        out.push_back(one);
    }
    return out;
}

// Replaces the whole list. Names and shapes are checked at once, while the target objects are
// looked up in the deferred pass.
void Codec<Event>::Decode(Event& e, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of bindings, got " + Excerpt(j));
    e.bindings.clear();
    // Sized once up front because the deferred functions refer to bindings by index.
    e.bindings.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("handler"))
            ctx.Fail("a binding needs \"target\" and \"handler\", got " + Excerpt(b));
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "handler" && it.key() != "arg")
                ctx.Fail("unknown key \"" + it.key() + "\" in binding");
        EventBinding& out = e.bindings[i];
        if (!b["target"].is_string() || !b["handler"].is_string())
            ctx.Fail("binding target and handler must be strings");
        out.targetPath = b["target"].get<std::string>();
        out.handler = b["handler"].get<std::string>();
        if (b.contains("component")) {
            if (!b["component"].is_string()) ctx.Fail("binding component must be a class name");
            out.component = b["component"].get<std::string>();
            // When a component is named, the handler is checked against its class and bases here,
            // so a misspelt operation fails at load and not when the event fires.
            const TypeInfo* type = TypeRegistry::Find(out.component);
            if (!type) ctx.Fail("unknown component type \"" + out.component + "\" in binding");
            bool found = false;
            for (const TypeInfo* t = type; t && !found; t = t->base)
                found = t->FindMethod(out.handler) != nullptr;
            if (!found) ctx.Fail(out.component + " has no operation \"" + out.handler + "\"");
        }
        if (b.contains("arg")) out.arg = DecodeMessageArg(b["arg"], ctx);
        std::string path = out.targetPath;
        // The target may be built later than this event. The function holds a reference to e, so
        // the Event must stay at its address, with its bindings in place, until RunDeferred has
        // run.
        ctx.Defer([&e, i, path](LoadContext& c) { e.bindings[i].target = c.Resolve(path); });
    }
}

// --- type tables -------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // Searches from the class up to its bases, so a derived field hides a base field of the same
    // name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

// Same order as FindField: a derived operation hides the base's.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

// Compares addresses, not names, so a class must have a single TypeInfo. A type counts as its own
// kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Base fields come first. If a name repeats, the derived field is written last in EncodeComponent
// and wins, in line with FindField.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace {
// Built on first use, so a type can register while other globals are still being initialised. The
// transparent comparison lets Find search with a string_view without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

// Keeps the address, so the TypeInfo must outlive its use through the registry. A second type with
// the same name replaces the first.
void TypeRegistry::Register(const TypeInfo& type) {
    Types()[type.name] = &type;
}
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}
// The map is sorted, so types come in name order whatever order they registered in.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

// --- helpers over live objects -----------------------------------------------------------

Json EncodeComponent(const Component& c) {
    Json out = Json::object();
    out["type"] = c.Type().name;
    out["enabled"] = c.enabled();
    // Read-only fields are included, so not everything written here can be given back to SetField.
    for (const FieldInfo* f : c.Type().AllFields()) out[f->name] = f->get(c);
    return out;
}

// Tries "enabled", then the fields of the class and its bases, then their statics. References are
// resolved before returning, since the objects already exist.
void SetField(Component& c, const std::string& field, const Json& value, LoadContext& ctx) {
    const FieldInfo* f = c.Type().FindField(field);
    // Set before the checks so that their errors name the class and field.
    ctx.field = c.Type().name + "." + field;
    if (field == "enabled") {
        bool on = true;
        Codec<bool>::Decode(on, value, ctx);
        // Goes through SetEnabled, not a plain field write, so the component handles the change
        // itself.
        c.SetEnabled(on);
        return;
    }
    if (!f) {
        // A class-wide static of the class or a base ("set /Panel GamePlayPanel.animalsToKill 2").
        for (const TypeInfo* t = &c.Type(); t; t = t->base)
            for (const StaticInfo& s : t->statics)
                if (s.name == field) {
                    s.set(value, ctx);
                    ctx.RunDeferred();
                    return;
                }
        ctx.Fail(c.Type().name + " has no field \"" + field + "\"");
    }
    // A field without a setter can be read but not written.
    if (!f->set) ctx.Fail("the field is read-only");
    f->set(c, value, ctx);
    ctx.RunDeferred();
}

// False means that neither the class nor its bases have the operation; the argument is passed on
// unchecked.
bool CallMethod(Component& c, std::string_view method, const MessageArg& arg) {
    const MethodInfo* m = c.Type().FindMethod(method);
    if (!m) return false;
    m->call(c, arg);
    return true;
}

// Keys have the form "Class.name". An inherited static appears once, under the class that declares
// it.
Json EncodeStatics() {
    Json out = Json::object();
    for (const TypeInfo* t : TypeRegistry::All())
        for (const auto& s : t->statics) out[t->name + "." + s.name] = s.get();
    return out;
}

// --- asset cache -------------------------------------------------------------------------

namespace {
std::map<std::string, std::shared_ptr<Asset>>& AssetCache() {
    static std::map<std::string, std::shared_ptr<Asset>> cache;
    return cache;
}
}  // namespace

// Null means a miss; an entry stored as null would look the same.
std::shared_ptr<Asset> FindCachedAsset(const std::string& key) {
    auto it = AssetCache().find(key);
    return it == AssetCache().end() ? nullptr : it->second;
}
// Replaces an earlier entry with the same key; code that holds the old asset keeps it alive.
void CacheAsset(const std::string& key, std::shared_ptr<Asset> asset) {
    AssetCache()[key] = std::move(asset);
}
// Drops the cache's own references, so assets still held elsewhere live on.
void ClearAssetCache() {
    AssetCache().clear();
}

}  // namespace engine

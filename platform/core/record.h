// Records: plain data structs (species, prey and enemy tables, widget, tween and actor
// settings) read from and written to JSON through the same codecs as component fields.
//
// A record declares itself with SAURHUNT_RECORD(Name) in its body and lists its fields in
// its .cpp:
//
//   struct PreyKind {
//       std::string name;
//       float speed = 3;
//       std::vector<std::string> clips;
//       SAURHUNT_RECORD(PreyKind)
//   };
//   SAURHUNT_RECORD_FIELDS(PreyKind) {
//       t.Field("name", &PreyKind::name).Required();
//       t.Field("speed", &PreyKind::speed);
//       t.Field("clips", &PreyKind::clips);
//   }
//
// A record is then a field kind like any other (a component field, an element of a
// std::vector, a field of another record), and a whole file is read with
// LoadRecord<T>("wildlife/prey.json"). A key that names no field is an error, a field left
// out keeps the value it had (its default for a new record) unless it is Required, and
// every error names the file and the field, e.g. "prey[2].speed".
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/codec.h"

namespace engine {

template <class R>
struct RecordField {
    std::string name;
    bool required = false;
    std::function<Json(const R&)> get;
    std::function<void(R&, const Json&, LoadContext&)> set;
};

template <class R>
struct RecordType {
    std::string name;
    std::vector<RecordField<R>> fields;

    const RecordField<R>* Find(std::string_view field) const {
        for (const auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordType<R>& type) : type_(type) {}

    // Returned by Field() to mark the field as one every entry must give.
    class FieldOptions {
    public:
        FieldOptions(RecordType<R>& type, size_t index) : type_(type), index_(index) {}
        FieldOptions& Required() {
            type_.fields[index_].required = true;
            return *this;
        }

    private:
        RecordType<R>& type_;
        size_t index_;
    };

    template <class V, class Owner>
    FieldOptions Field(const std::string& name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, R>, "the member belongs to another record");
        type_.fields.push_back(
            {name, false, [member](const R& r) { return Codec<V>::Encode(r.*member); },
             [member](R& r, const Json& j, LoadContext& ctx) { Codec<V>::Decode(r.*member, j, ctx); }});
        return FieldOptions(type_, type_.fields.size() - 1);
    }

    // Takes over every field of the record R derives from (listed first).
    template <class B>
    void Base() {
        static_assert(std::is_base_of_v<B, R>, "a record's base must be a base class");
        std::vector<RecordField<R>> inherited;
        for (const auto& f : B::RecordTable().fields)
            inherited.push_back({f.name, f.required, [get = f.get](const R& r) { return get(r); },
                                 [set = f.set](R& r, const Json& j, LoadContext& ctx) { set(r, j, ctx); }});
        type_.fields.insert(type_.fields.begin(), inherited.begin(), inherited.end());
    }

private:
    RecordType<R>& type_;
};

template <class R>
concept ReflectedRecord = requires {
    { R::RecordTable() } -> std::same_as<const RecordType<R>&>;
};

template <class R>
const RecordType<R>& BuildRecordType(const char* qualifiedName) {
    static const RecordType<R> type = [&] {
        RecordType<R> t;
        std::string n = qualifiedName;
        auto pos = n.rfind("::");
        t.name = pos == std::string::npos ? n : n.substr(pos + 2);
        RecordBuilder<R> builder(t);
        R::Reflect(builder);
        return t;
    }();
    return type;
}

// "field" inside a record found at "base" ("prey[2]" + "speed" -> "prey[2].speed").
inline std::string NestedFieldName(const std::string& base, const std::string& field) {
    return base.empty() ? field : base + "." + field;
}

template <ReflectedRecord R>
struct Codec<R> {
    static Json Encode(const R& r) {
        Json out = Json::object();
        for (const auto& f : R::RecordTable().fields) out[f.name] = f.get(r);
        return out;
    }
    static void Decode(R& r, const Json& j, LoadContext& ctx) {
        const RecordType<R>& type = R::RecordTable();
        if (!j.is_object()) ctx.Fail("expected an object of " + type.name + " fields, got " + Excerpt(j));
        const std::string base = ctx.field;
        for (const auto& f : type.fields)
            if (f.required && !j.contains(f.name)) {
                ctx.field = NestedFieldName(base, f.name);
                ctx.Fail("missing (every " + type.name + " needs it)");
            }
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.field = NestedFieldName(base, it.key());
            const RecordField<R>* f = type.Find(it.key());
            if (!f) ctx.Fail(type.name + " has no field \"" + it.key() + "\"");
            f->set(r, *it, ctx);
        }
        ctx.field = base;
    }
};

// Reads a record from JSON; `file` and `field` name where it came from in errors.
// References to objects (Handle fields) are resolved in the loaded scenes before it returns.
template <ReflectedRecord R>
R ReadRecord(const Json& j, const std::string& file, const std::string& field = "") {
    LoadContext ctx;
    ctx.file = file;
    ctx.field = field;
    R r{};
    Codec<R>::Decode(r, j, ctx);
    ctx.RunDeferred();
    return r;
}

template <ReflectedRecord R>
Json WriteRecord(const R& r) {
    return Codec<R>::Encode(r);
}

// Reads a whole data file under the assets folder as one record.
template <ReflectedRecord R>
R LoadRecord(const std::string& path) {
    return ReadRecord<R>(Assets::ReadJson(path), path);
}

// In the record's body.
#define SAURHUNT_RECORD(R)                               \
public:                                                  \
    static const ::engine::RecordType<R>& RecordTable(); \
    static void Reflect(::engine::RecordBuilder<R>& t);

// In the .cpp, followed by the body that lists the fields through `t`.
#define SAURHUNT_RECORD_FIELDS(R)                     \
    const ::engine::RecordType<R>& R::RecordTable() { \
        return ::engine::BuildRecordType<R>(#R);      \
    }                                                 \
    void R::Reflect([[maybe_unused]] ::engine::RecordBuilder<R>& t)

}  // namespace engine

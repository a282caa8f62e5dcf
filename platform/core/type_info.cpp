// Type tables, the registry, and field application on live components.
#include "platform/core/type_info.h"

#include <map>

namespace engine {

// Answers by-name questions about component classes from their TypeInfo tables and uses those
// tables on live components. Lookups walk from the class itself up through base, so an entry in a
// derived class hides one of the same name in its base, and a null result means that no class in
// the chain has it. Reading, setting and calling all go through the functions stored in the
// tables, with "enabled" handled apart because it is no table entry.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The chain is collected derived first and then read backwards: for a class C with base B it holds
// C, B and yields B's fields, then C's. If both declare a name, C's value is written last in
// EncodeComponent, which agrees with FindField.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace {
// A function-local static is built on first use, so classes that register themselves during static
// initialisation find the map ready.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    // Keeps the address only, so the table must outlive the registry. A second type with the same
    // name replaces the first.
    Types()[type.name] = &type;
}
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}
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
    for (const FieldInfo* f : c.Type().AllFields()) out[f->name] = f->get(c);
    return out;
}

void ApplyField(Component& c, const std::string& field, const Json& value, LoadContext& ctx) {
    ctx.field = c.Type().name + "." + field;
    if (field == "enabled") {
        bool on = true;
        Codec<bool>::Decode(on, value, ctx);
        c.SetEnabled(on);  // while a tree is being built, activation is held: no hooks yet
        return;
    }
    const FieldInfo* f = c.Type().FindField(field);
    if (!f) ctx.Fail(c.Type().name + " has no field " + Quote(field));
    if (!f->set) ctx.Fail("the field is read-only");
    f->set(c, value, ctx);
}

void SetField(Component& c, const std::string& field, const Json& value, LoadContext& ctx) {
    // A real field wins over a static of the same name.
    if (field != "enabled" && !c.Type().FindField(field)) {
        // A class-wide static of the class or a base ("set /Panel GamePlayPanel.animalsToKill 2").
        for (const TypeInfo* t = &c.Type(); t; t = t->base)
            for (const StaticInfo& s : t->statics)
                if (s.name == field) {
                    ctx.field = c.Type().name + "." + field;
                    s.set(value, ctx);
                    // References named by the value stay unresolved until this runs.
                    ctx.RunDeferred();
                    return;
                }
    }
    ApplyField(c, field, value, ctx);
    ctx.RunDeferred();
}

bool CallMethod(Component& c, std::string_view method, const MessageArg& arg) {
    const MethodInfo* m = c.Type().FindMethod(method);
    if (!m) return false;
    m->call(c, arg);
    return true;
}

Json EncodeStatics() {
    Json out = Json::object();
    for (const TypeInfo* t : TypeRegistry::All())
        for (const auto& s : t->statics) out[t->name + "." + s.name] = s.get();
    return out;
}

}  // namespace engine

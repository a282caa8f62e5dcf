// Controller loading: every error names the controller file and the field.
#include "platform/animation/animator_controller.h"

#include <cmath>

#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/scene.h"

namespace engine {

namespace {

// Turns a controller's JSON into an AnimatorController, checking each field as it is read and
// throwing a DataError with the file and the field's path at the first problem. The Reader carries
// the file name and the typed checks, and the free parse functions and FromJson work through it.
// FromJson builds in dependency order: parameters, then states, then the default state and the
// transitions, because the later parts look up the earlier ones by name and store their indices. A
// failure abandons the half-built controller, so callers receive a complete one or an exception.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Being noreturn lets the parse functions end in a call to this without a return value, and
    // lets code after a failed check rely on the check having held.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw DataError(file_, "", field, message);
    }
    // Catches misspelt optional keys, which would otherwise be skipped and leave the default in
    // place without a word. Callers check that j is an object first, since the loop needs keys. A
    // new field in the format must also be added to the caller's list.
    void OnlyFields(const Json& j, const std::string& field,
                    std::initializer_list<const char*> allowed) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) Fail(Join(field, it.key()), "unknown field");
        }
    }
    // Tests for the key before indexing, because indexing a const Json does not insert a missing
    // key. The result refers into j and must not outlive it. A key present with null passes here
    // and is left to the typed check that follows.
    const Json& Required(const Json& j, const std::string& field, const char* key) const {
        if (!j.contains(key)) Fail(Join(field, key), "missing");
        return j[key];
    }
    std::string String(const Json& j, const std::string& field) const {
        if (!j.is_string() || j.get<std::string>().empty())
            Fail(field, "expected a non-empty text, got " + j.dump());
        return j.get<std::string>();
    }
    // The finite test runs on the value after conversion to float: 1e39 is a valid JSON number but
    // is too large for a float, so it is refused here instead of reaching the animation times as
    // infinity.
    float Number(const Json& j, const std::string& field) const {
        if (!j.is_number() || !std::isfinite(j.get<float>()))
            Fail(field, "expected a number, got " + j.dump());
        return j.get<float>();
    }
    bool Bool(const Json& j, const std::string& field) const {
        if (!j.is_boolean()) Fail(field, "expected true or false, got " + j.dump());
        return j.get<bool>();
    }
    // An empty base means the top level, so "states" stays "states", while "states[2]" and "speed"
    // give "states[2].speed".
    static std::string Join(const std::string& base, const std::string& key) {
        return base.empty() ? key : base + "." + key;
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive the Reader.
    // FromJson meets this by keeping its Reader local.
    const std::string& file_;
};

// Accepted spellings come from the SAURHUNT_ENUM table in the header and must match exactly, case
// included. A type added there is accepted here at once, but the list in the error text is written
// by hand.
AnimatorControllerParameterType ParseType(const Reader& r, const Json& j, const std::string& field) {
    std::string t = r.String(j, field);
    for (const auto& [name, type] : EnumTraits<AnimatorControllerParameterType>::Entries())
        if (name == t) return type;
    r.Fail(field, "unknown parameter type \"" + t + "\" (expected int, bool, float or trigger)");
}

// A new mode needs a row in this table, a mention in the error text and a place in
// ParseCondition's switch, which otherwise rejects it for every parameter type.
AnimatorConditionMode ParseMode(const Reader& r, const Json& j, const std::string& field) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"Equals", AnimatorConditionMode::Equals},   {"NotEquals", AnimatorConditionMode::NotEquals},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"True", AnimatorConditionMode::True},       {"False", AnimatorConditionMode::False},
        {"Trigger", AnimatorConditionMode::Trigger}};
    std::string m = r.String(j, field);
    for (const auto& [name, mode] : modes)
        if (m == name) return mode;
    r.Fail(field, "unknown condition mode \"" + m +
                      "\" (expected Equals, NotEquals, Greater, Less, True, False or Trigger)");
}

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Needs the controller's parameters to be loaded already, since the name is resolved to an index
// into them. It then checks that the mode suits the parameter's type and that a value is given
// exactly when the comparison uses one.
AnimatorCondition ParseCondition(const Reader& r, const AnimatorController& c, const Json& j,
                                 const std::string& field) {
    if (!j.is_object()) r.Fail(field, "expected {\"parameter\", \"mode\", \"value\"}");
    r.OnlyFields(j, field, {"parameter", "mode", "value"});
    AnimatorCondition cond;
    std::string name = r.String(r.Required(j, field, "parameter"), field + ".parameter");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) r.Fail(field + ".parameter", "no parameter \"" + name + "\" in this controller");
    AnimatorControllerParameterType type = c.parameters[cond.parameter].type;
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    // Trigger is the sole mode a trigger parameter can have, so it may be left out: {"parameter":
    // "Jump"} is a full condition. Other types must spell the mode out.
    if (type == T::Trigger && !j.contains("mode")) {
        cond.mode = M::Trigger;
    } else {
        cond.mode = ParseMode(r, r.Required(j, field, "mode"), field + ".mode");
    }
    // Stays false unless the switch finds a permitted pairing. Equality is offered for ints but
    // not for floats, which can be compared with Greater and Less alone.
    bool fits = false;
    switch (type) {
        case T::Int:
            fits = cond.mode == M::Equals || cond.mode == M::NotEquals || cond.mode == M::Greater ||
                   cond.mode == M::Less;
            break;
        case T::Float:
            fits = cond.mode == M::Greater || cond.mode == M::Less;
            break;
        case T::Bool:
            fits = cond.mode == M::True || cond.mode == M::False;
            break;
        case T::Trigger:
            fits = cond.mode == M::Trigger;
            break;
    }
    // Reading j["mode"] for the message is sound: the one path that omits the key sets Trigger on
    // a trigger parameter, which fits, so reaching this failure means the key exists.
    if (!fits)
        r.Fail(field + ".mode", "mode " + j["mode"].dump() + " does not apply to the " + TypeName(type) +
                                    " parameter \"" + name + "\"");
    bool needsValue = type == T::Int || type == T::Float;
    if (needsValue) {
        const Json& v = r.Required(j, field, "value");
        // A whole number must be written as one: 2 is accepted for an int parameter, 2.0 is not.
        // The threshold is still stored as a float, shared by both numeric types.
        if (type == T::Int && !v.is_number_integer())
            r.Fail(field + ".value", "expected a whole number, got " + v.dump());
        cond.threshold = r.Number(v, field + ".value");
    } else if (j.contains("value")) {
        r.Fail(field + ".value", "a " + std::string(TypeName(type)) + " condition takes no value");
    }
    return cond;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& path) {
    return FromJson(Assets::ReadJson(path), path);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& data, const std::string& file) {
    Reader r(file);
    if (!data.is_object()) r.Fail("", "a controller must be a JSON object");
    r.OnlyFields(data, "", {"parameters", "states", "transitions", "defaultState"});
    auto c = std::make_shared<AnimatorController>();
    using T = AnimatorControllerParameterType;

    // Optional: without it the list stays empty, and any condition in the transitions then fails
    // for naming an unknown parameter.
    if (data.contains("parameters")) {
        const Json& ps = data["parameters"];
        if (!ps.is_array()) r.Fail("parameters", "expected a list");
        for (size_t i = 0; i < ps.size(); ++i) {
            std::string field = "parameters[" + std::to_string(i) + "]";
            const Json& p = ps[i];
            if (!p.is_object()) r.Fail(field, "expected {\"name\", \"type\", \"default\"}");
            r.OnlyFields(p, field, {"name", "type", "default"});
            AnimatorControllerParameter param;
            param.name = r.String(r.Required(p, field, "name"), field + ".name");
            // Lookup returns the first match, so a second parameter with the same name could not
            // be reached by name.
            if (c->FindParameter(param.name) >= 0)
                r.Fail(field + ".name", "a second parameter named \"" + param.name + "\"");
            param.type = ParseType(r, r.Required(p, field, "type"), field + ".type");
            if (p.contains("default")) {
                const Json& d = p["default"];
                std::string df = field + ".default";
                // Fills just the member that matches the type; the others keep their zero values.
                // Triggers share defaultBool with bools.
                switch (param.type) {
                    case T::Int:
                        if (!d.is_number_integer()) r.Fail(df, "expected a whole number, got " + d.dump());
                        param.defaultInt = d.get<int>();
                        break;
                    case T::Float:
                        param.defaultFloat = r.Number(d, df);
                        break;
                    case T::Bool:
                    case T::Trigger:
                        param.defaultBool = r.Bool(d, df);
                        break;
                }
            }
            c->parameters.push_back(std::move(param));
        }
    }

    // At least one state is demanded, which is what makes the initial defaultState of 0 a valid
    // index when the file names none.
    const Json& states = r.Required(data, "", "states");
    if (!states.is_array() || states.empty()) r.Fail("states", "expected a non-empty list");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string field = "states[" + std::to_string(i) + "]";
        const Json& s = states[i];
        if (!s.is_object()) r.Fail(field, "expected {\"name\", \"clip\", ...}");
        r.OnlyFields(s, field, {"name", "clip", "speed", "loop", "behaviours"});
        AnimatorState state;
        state.name = r.String(r.Required(s, field, "name"), field + ".name");
        if (c->FindState(state.name) >= 0)
            r.Fail(field + ".name", "a second state named \"" + state.name + "\"");
        // An absent clip and an explicit null mean the same: the pointer stays null and the
        // state's length() is one second.
        if (s.contains("clip") && !s["clip"].is_null()) {
            std::string clipPath = r.String(s["clip"], field + ".clip");
            try {
                state.clip = LoadAssetCached<AnimationClip>(clipPath);
            } catch (const DataError& e) {
                // The clip's own error names its file and field; say which state wanted it.
                r.Fail(field + ".clip", e.what());
            }
        }
        if (s.contains("speed")) state.speed = r.Number(s["speed"], field + ".speed");
        if (s.contains("loop")) state.loop = r.Bool(s["loop"], field + ".loop");
        if (s.contains("behaviours")) {
            const Json& bs = s["behaviours"];
            if (!bs.is_array()) r.Fail(field + ".behaviours", "expected a list of class names");
            for (size_t b = 0; b < bs.size(); ++b) {
                std::string bf = field + ".behaviours[" + std::to_string(b) + "]";
                std::string name = r.String(bs[b], bf);
                // The class name is checked while the field is still known, so a bad name is
                // reported against this file. Only names are kept here; the behaviour objects
                // belong to each Animator.
                if (!StateBehaviourRegistry::Has(name))
                    r.Fail(bf, "no state behaviour class \"" + name + "\"");
                state.behaviours.push_back(name);
            }
        }
        c->states.push_back(std::move(state));
    }

    if (data.contains("defaultState")) {
        std::string name = r.String(data["defaultState"], "defaultState");
        // Looked up once all states are in, so the default may be any of them. A miss stores -1
        // briefly, but the failure on the next line discards the controller.
        c->defaultState = c->FindState(name);
        if (c->defaultState < 0) r.Fail("defaultState", "no state \"" + name + "\"");
    }

    // Two lists split the any-state transitions from the rest while keeping file order in each. A
    // file listing Idle to Walk, any to Die, Walk to Idle, any to Hit ends up as any to Die, any
    // to Hit, Idle to Walk, Walk to Idle.
    std::vector<AnimatorStateTransition> fromAny, fromState;
    if (data.contains("transitions")) {
        const Json& ts = data["transitions"];
        if (!ts.is_array()) r.Fail("transitions", "expected a list");
        for (size_t i = 0; i < ts.size(); ++i) {
            std::string field = "transitions[" + std::to_string(i) + "]";
            const Json& t = ts[i];
            if (!t.is_object()) r.Fail(field, "expected {\"from\", \"to\", ...}");
            r.OnlyFields(
                t, field,
                {"from", "to", "conditions", "exitTime", "duration", "fixedDuration", "canTransitionToSelf"});
            AnimatorStateTransition tr;
            std::string from = r.String(r.Required(t, field, "from"), field + ".from");
            // The word "any" is taken before state names are searched, so as a source it means any
            // state even if a state bears that name. As a destination it is an ordinary name.
            if (from == "any") {
                tr.from = AnimatorStateTransition::kAnyState;
            } else {
                tr.from = c->FindState(from);
                // This check has to stay inside the branch: a failed lookup gives -1, the same
                // value as kAnyState, so an unknown source would otherwise pass as an any-state
                // transition.
                if (tr.from < 0) r.Fail(field + ".from", "no state \"" + from + "\"");
            }
            std::string to = r.String(r.Required(t, field, "to"), field + ".to");
            tr.to = c->FindState(to);
            if (tr.to < 0) r.Fail(field + ".to", "no state \"" + to + "\"");
            if (t.contains("conditions")) {
                const Json& cs = t["conditions"];
                if (!cs.is_array()) r.Fail(field + ".conditions", "expected a list");
                for (size_t k = 0; k < cs.size(); ++k)
                    tr.conditions.push_back(
                        ParseCondition(r, *c, cs[k], field + ".conditions[" + std::to_string(k) + "]"));
            }
            // Null counts as no exit time. The number has no upper limit here, and 0 is allowed.
            if (t.contains("exitTime") && !t["exitTime"].is_null()) {
                tr.hasExitTime = true;
                tr.exitTime = r.Number(t["exitTime"], field + ".exitTime");
                if (tr.exitTime < 0) r.Fail(field + ".exitTime", "must not be negative");
                if (tr.from == AnimatorStateTransition::kAnyState)
                    r.Fail(field + ".exitTime", "an any-state transition has no source state to time");
            }
            // Left out, the duration is 0. How the number is read depends on fixedDuration: with a
            // 2 second source clip, 0.25 means 0.25 seconds by default, but a quarter of the
            // source's cycle when fixedDuration is false.
            if (t.contains("duration")) {
                tr.duration = r.Number(t["duration"], field + ".duration");
                if (tr.duration < 0) r.Fail(field + ".duration", "must not be negative");
            }
            if (t.contains("fixedDuration"))
                tr.hasFixedDuration = r.Bool(t["fixedDuration"], field + ".fixedDuration");
            if (t.contains("canTransitionToSelf")) {
                tr.canTransitionToSelf = r.Bool(t["canTransitionToSelf"], field + ".canTransitionToSelf");
                // Tests that the key is present, not its value, so even false is refused on a
                // transition from a named state.
                if (tr.from != AnimatorStateTransition::kAnyState)
                    r.Fail(field + ".canTransitionToSelf", "applies to any-state transitions only");
            }
            // Without either gate the transition would fire every frame.
            if (tr.conditions.empty() && !tr.hasExitTime)
                r.Fail(field, "a transition needs conditions or an exit time");
            (tr.from == AnimatorStateTransition::kAnyState ? fromAny : fromState).push_back(std::move(tr));
        }
    }
    // From here on the order is the priority in which an animator tries the transitions, so
    // anything that inserts or sorts must keep the any-state group in front.
    c->transitions = std::move(fromAny);
    for (auto& t : fromState) c->transitions.push_back(std::move(t));
    return c;
}

// Exact, case-sensitive scan giving the first match or -1. Loading also calls it on the partly
// filled list to detect duplicates. Conditions store the index, so reordering parameters after
// loading would point them at the wrong ones.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works as FindParameter does, and the same caution holds: defaultState and the transitions' from
// and to are indices into this list.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine

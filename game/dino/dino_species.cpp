/*
 * Loads the three dinosaur species from one JSON table, checks it and hands out references that
 * stay valid for the rest of the run. The field lists bind JSON names to members. Read() then
 * decodes, checks and sorts, and Table() runs it once, keeping either the result or the exception.
 * Dilo(), Comp(), Rex() and All() throw that stored exception when loading failed, whereas Find()
 * answers null, so callers choose between the two by whether they can go on without a table.
 */
#include "game/dino/dino_species.h"

#include <algorithm>
#include <exception>
#include <set>

#include "platform/core/scene.h"

using engine::LoadContext;

// --- the records' fields -----------------------------------------------------------------

SAURHUNT_RECORD_FIELDS(DinoBonePath) {
    // An entry without a parent keeps DinoBone::Count, which makes its path start at the
    // controller's object.
    t.Field("bone", &DinoBonePath::bone).Required();
    t.Field("parent", &DinoBonePath::parent);
    t.Field("path", &DinoBonePath::path).Required();
}

SAURHUNT_RECORD_FIELDS(StateRow) {
    t.Field("rule", &StateRow::rule).Required();
    t.Field("value", &StateRow::value).Required();
}

SAURHUNT_RECORD_FIELDS(IdleRow) {
    t.Field("rule", &IdleRow::rule).Required();
    // Optional here because only "Key" rows use it; CheckRows() demands it for those.
    t.Field("key", &IdleRow::key);
    t.Field("value", &IdleRow::value).Required();
}

SAURHUNT_RECORD_FIELDS(SteerRule) {
    t.Field("mirrored", &SteerRule::mirrored);
    t.Field("deadZone", &SteerRule::deadZone);
    t.Field("lockBlocksAxis", &SteerRule::lockBlocksAxis);
    t.Field("leftTurnOnFirst", &SteerRule::leftTurnOnFirst);
    t.Field("rightTurnOnSecond", &SteerRule::rightTurnOnSecond);
}

SAURHUNT_RECORD_FIELDS(PhysicsRule) {
    // Required() asks only that the list is present; CheckRows() also refuses an empty one.
    t.Field("states", &PhysicsRule::states).Required();
    t.Field("match", &PhysicsRule::match);
    t.Field("window", &PhysicsRule::window);
    t.Field("clearOnground", &PhysicsRule::clearOnground);
    t.Field("keyLean", &PhysicsRule::keyLean);
    t.Field("steer", &PhysicsRule::steer);
    t.Field("steerRule", &PhysicsRule::steerRule);
}

SAURHUNT_RECORD_FIELDS(FrameSound) {
    // None of these fields is required: a species without such a sound leaves the state list
    // empty, so no state can trigger it.
    t.Field("states", &FrameSound::states);
    t.Field("match", &FrameSound::match);
    t.Field("frame", &FrameSound::frame);
    t.Field("pitchMin", &FrameSound::pitchMin);
    t.Field("pitchMax", &FrameSound::pitchMax);
}

SAURHUNT_RECORD_FIELDS(DinoSpecies) {
    t.Field("className", &DinoSpecies::className).Required();
    t.Field("prefix", &DinoSpecies::prefix).Required();
    t.Field("number", &DinoSpecies::number).Required();
    t.Field("bonePaths", &DinoSpecies::bonePaths).Required();
    t.Field("spine", &DinoSpecies::spine);
    t.Field("neck", &DinoSpecies::neck);
    t.Field("tail", &DinoSpecies::tail);
    t.Field("hasArms", &DinoSpecies::hasArms);
    t.Field("stateRows", &DinoSpecies::stateRows).Required();
    t.Field("idleRows", &DinoSpecies::idleRows).Required();
    t.Field("jump", &DinoSpecies::jump);
    t.Field("jumpBlockers", &DinoSpecies::jumpBlockers);
    t.Field("runDisplay", &DinoSpecies::runDisplay);
    t.Field("attackButtonRaisesAttack2", &DinoSpecies::attackButtonRaisesAttack2);
    t.Field("lockedSecondAttack", &DinoSpecies::lockedSecondAttack);
    t.Field("lookControl", &DinoSpecies::lookControl);
    t.Field("attackByKeys", &DinoSpecies::attackByKeys);
    t.Field("appliesSkin", &DinoSpecies::appliesSkin);
    t.Field("setsGravity", &DinoSpecies::setsGravity);
    t.Field("sharesFlags", &DinoSpecies::sharesFlags);
    t.Field("balanceDecay", &DinoSpecies::balanceDecay);
    t.Field("poseForm", &DinoSpecies::poseForm);
    t.Field("turnLimit", &DinoSpecies::turnLimit);
    t.Field("runTurnLimit", &DinoSpecies::runTurnLimit);
    t.Field("tempLimit", &DinoSpecies::tempLimit);
    t.Field("pitchMin", &DinoSpecies::pitchMin);
    t.Field("pitchMax", &DinoSpecies::pitchMax);
    t.Field("pitch2Floor", &DinoSpecies::pitch2Floor);
    t.Field("runPitch2Floor", &DinoSpecies::runPitch2Floor);
    t.Field("runningStates", &DinoSpecies::runningStates);
    t.Field("strafeStates", &DinoSpecies::strafeStates);
    t.Field("lookResetStates", &DinoSpecies::lookResetStates);
    t.Field("physicsRules", &DinoSpecies::physicsRules);
    t.Field("frameSound", &DinoSpecies::frameSound);
}

SAURHUNT_RECORD_FIELDS(DinoSpeciesTable) {
    t.Field("species", &DinoSpeciesTable::species).Required();
}

// --- checks a reader of the table cannot make --------------------------------------------

namespace {

// The order carries meaning: a class's position plus one is its species number, so comp_cs at
// index 1 must have number 2. A new class goes at the end, or the existing numbers shift, and it
// also needs its own entry in All().
constexpr const char* kClasses[] = {"dilo_cs", "comp_cs", "rex_cs"};

// Fails naming the field `where` inside entry `index`.
[[noreturn]] void Fail(LoadContext& ctx, size_t index, const std::string& where, const std::string& message) {
    // Index 2 with "number" gives "species[2].number"; an empty `where` gives just "species[2]".
    ctx.field = "species[" + std::to_string(index) + "]" + (where.empty() ? "" : "." + where);
    ctx.Fail(message);
}

// Walks the bone paths in file order with `found` holding the bones accepted so far, so each test
// sees earlier entries only. If Arm2 names Arm1 as its parent and stands at index 4, Arm1 must be
// among indexes 0 to 3.
void CheckBones(LoadContext& ctx, size_t index, const DinoSpecies& s) {
    std::set<DinoBone> found;
    for (size_t i = 0; i < s.bonePaths.size(); ++i) {
        const DinoBonePath& p = s.bonePaths[i];
        const std::string where = "bonePaths[" + std::to_string(i) + "]";
        // Count is the member's default and stands for no bone. It is allowed as a parent but not
        // as the bone itself.
        if (p.bone == DinoBone::Count) Fail(ctx, index, where + ".bone", "names no bone");
        if (found.count(p.bone))
            Fail(ctx, index, where + ".bone", std::string(DinoBoneName(p.bone)) + " twice");
        // A bone is found from its parent, so the parent comes first.
        if (p.parent != DinoBone::Count && !found.count(p.parent))
            Fail(ctx, index, where + ".parent",
                 std::string(DinoBoneName(p.parent)) + " is not found before " + DinoBoneName(p.bone));
        if (p.path.empty()) Fail(ctx, index, where + ".path", "empty");
        // Inserted after the parent test, so a bone that names itself as parent is refused too.
        found.insert(p.bone);
    }
    // Runs after the loop, when `found` is complete, so a chain may list its bones in another
    // order than bonePaths. An empty chain passes; a third neck bone without a path is reported as
    // "neck[2]".
    auto chain = [&](const std::vector<DinoBone>& bones, const char* name) {
        for (size_t i = 0; i < bones.size(); ++i)
            if (!found.count(bones[i]))
                Fail(ctx, index, std::string(name) + "[" + std::to_string(i) + "]",
                     std::string(DinoBoneName(bones[i])) + " has no bone path");
    };
    chain(s.spine, "spine");
    chain(s.neck, "neck");
    chain(s.tail, "tail");
    if (s.hasArms && (!found.count(DinoBone::Arm1) || !found.count(DinoBone::Arm2)))
        Fail(ctx, index, "hasArms", "set, but Arm1 and Arm2 have no bone paths");
}

void CheckRows(LoadContext& ctx, size_t index, const DinoSpecies& s) {
    // Every frame writes a value, so the last row of each table holds always.
    if (s.stateRows.empty() || s.stateRows.back().rule != StateRule::Always)
        Fail(ctx, index, "stateRows", "must end with an \"Always\" row");
    // back() is undefined on an empty vector, so the empty test has to come first.
    if (s.idleRows.empty() || s.idleRows.back().rule != IdleRule::Always)
        Fail(ctx, index, "idleRows", "must end with an \"Always\" row");
    // None is the key's default, so this catches a "Key" row that left the field out. The other
    // rules may leave it at None.
    for (size_t i = 0; i < s.idleRows.size(); ++i)
        if (s.idleRows[i].rule == IdleRule::Key && s.idleRows[i].key == engine::KeyCode::None)
            Fail(ctx, index, "idleRows[" + std::to_string(i) + "].key", "a \"Key\" row needs a key");
    if (s.jump != JumpKind::None && s.jumpBlockers.empty())
        Fail(ctx, index, "jumpBlockers", "a species that jumps needs the states that block a jump");
    // A rule applies when one of its states holds, so one without states could never match.
    for (size_t i = 0; i < s.physicsRules.size(); ++i)
        if (s.physicsRules[i].states.empty())
            Fail(ctx, index, "physicsRules[" + std::to_string(i) + "].states", "empty");
}

// Checks each entry by itself, then the table as a whole. Once it returns, the table holds exactly
// one entry per name in kClasses, with numbers 1 to 3, and Read(), Named() and All() rely on that.
void Check(LoadContext& ctx, const DinoSpeciesTable& table) {
    std::set<std::string> seen;
    for (size_t i = 0; i < table.species.size(); ++i) {
        const DinoSpecies& s = table.species[i];
        const auto known = std::find(std::begin(kClasses), std::end(kClasses), s.className);
        if (known == std::end(kClasses))
            Fail(ctx, i, "className", "\"" + s.className + "\" is no controller class");
        // insert() reports false in `second` when the name was already there, so one call both
        // records the class and finds the duplicate.
        if (!seen.insert(s.className).second) Fail(ctx, i, "className", s.className + " twice");
        // `known` points into kClasses, so its distance from the start gives the expected number:
        // rex_cs at distance 2 must say 3.
        if (s.number != static_cast<int>(known - std::begin(kClasses)) + 1)
            Fail(ctx, i, "number",
                 s.className + " is number " + std::to_string(known - std::begin(kClasses) + 1));
        if (s.prefix.empty()) Fail(ctx, i, "prefix", "empty");
        CheckBones(ctx, i, s);
        CheckRows(ctx, i, s);
    }
    // Unknown and repeated classes are already refused, so a missing one is all that is left to
    // find. An empty species list also ends here, with "no entry for dilo_cs".
    for (const char* c : kClasses)
        if (!seen.count(c)) {
            // A missing entry has no index, so the error names the whole list instead of going
            // through Fail().
            ctx.field = "species";
            ctx.Fail(std::string("no entry for ") + c);
        }
}

// The table as read on first use, or the reason it could not be read.
struct Loaded {
    // Stays empty when reading fails, which is what makes Find() return null.
    DinoSpeciesTable table;
    std::exception_ptr error;
};

// The static is initialised on the first call, and its address never changes, so pointers into the
// table may be kept.
const Loaded& Table() {
    static const Loaded loaded = [] {
        Loaded l;
        try {
            l.table = DinoSpeciesTable::Read(engine::Assets::ReadJson(DinoSpeciesTable::kFile),
                                             DinoSpeciesTable::kFile);
        } catch (const std::exception&) {
            // Stored instead of thrown: an exception leaving the initialiser would leave the
            // static unset, and each later call would read the file again. It also lets Find()
            // report failure without throwing.
            l.error = std::current_exception();
        }
        return l;
    }();
    return loaded;
}

const DinoSpecies& Named(const std::string& className) {
    if (const DinoSpecies* s = DinoSpecies::Find(className)) return *s;
    // Read() guarantees every class, so only an unreadable table gets here.
    std::rethrow_exception(Table().error);
}

// Appends the names `out` does not hold yet, keeping the order of first mention. The linear search
// suits short lists.
void AddUnique(std::vector<std::string>& out, const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
}

}  // namespace

DinoSpeciesTable DinoSpeciesTable::Read(const engine::Json& data, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    DinoSpeciesTable table;
    engine::Codec<DinoSpeciesTable>::Decode(table, data, ctx);
    // Comes before the sort, so an index in an error message is the entry's position in the file.
    // It also ties each number to one class, so the sort has no equal keys.
    Check(ctx, table);
    // Entries in selectedGun order, whatever order the file gives.
    std::sort(table.species.begin(), table.species.end(),
              [](const DinoSpecies& a, const DinoSpecies& b) { return a.number < b.number; });
    return table;
}

// Gathers from every state list of the species, so a new list of state names must be added here
// too. A state named by several rules appears once.
std::vector<std::string> DinoSpecies::NamedStates() const {
    std::vector<std::string> out;
    for (const auto& r : physicsRules) AddUnique(out, r.states);
    AddUnique(out, jumpBlockers);
    AddUnique(out, runningStates);
    AddUnique(out, strafeStates);
    AddUnique(out, lookResetStates);
    AddUnique(out, frameSound.states);
    return out;
}

const DinoSpecies* DinoSpecies::Find(const std::string& className) {
    for (const DinoSpecies& s : Table().table.species)
        if (s.className == className) return &s;
    return nullptr;
}

const DinoSpecies& DinoSpecies::Dilo() {
    return Named("dilo_cs");
}
const DinoSpecies& DinoSpecies::Comp() {
    return Named("comp_cs");
}
const DinoSpecies& DinoSpecies::Rex() {
    return Named("rex_cs");
}

const std::vector<const DinoSpecies*>& DinoSpecies::All() {
    // If the table cannot be read, Dilo() throws before the list exists; the static then stays
    // unset, and the next call throws the stored exception again.
    static const std::vector<const DinoSpecies*> all = {&Dilo(), &Comp(), &Rex()};
    return all;
}

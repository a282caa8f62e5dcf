// JSON text the loaders can trust: a nesting limit checked before anything walks a value,
// the JSON library's errors turned into short messages that say where, and short excerpts of
// values for error messages.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects a data file or a script argument may have. The
// deepest shipped file nests 34 levels; loaders, copies and the dump walk values
// recursively, and this keeps them far from the end of the stack.
constexpr int kMaxJsonDepth = 512;

// One step from a value into an element: a key of an object or an index of an array.
struct JsonStep {
    std::string key;  // empty for an array index
    size_t index = 0;
};

// A JSON text that cannot be used; `what()` says why and where ("at line 3, column 7: ...").
class JsonTextError : public std::runtime_error {
public:
    explicit JsonTextError(const std::string& message, bool nestedTooDeep = false)
        : std::runtime_error(message), tooDeep(nestedTooDeep) {}
    // Valid JSON, but nested deeper than the limit.
    bool tooDeep;
};

// Parses `text`; throws JsonTextError for bad syntax, a number too large for a double, or
// nesting deeper than kMaxJsonDepth (the message then says where, e.g. "at [0].args").
Json ParseJson(std::string_view text);
// The same without the nesting check, for callers that check it themselves to name the
// place in their own terms. The parser itself does not recurse, so any depth is safe here.
Json ParseJsonSyntax(std::string_view text);
// "nested deeper than 512 levels"
std::string TooDeepMessage();

// The steps down to the first array or object nested deeper than `limit`, or nothing when
// the value is within it. Walks without recursion, so any value can be checked.
std::vector<JsonStep> FindTooDeep(const Json& value, int limit = kMaxJsonDepth);

// "a.b[2].c" for the steps (keys joined with dots, indices in brackets), cut when long.
std::string StepsText(const std::vector<JsonStep>& steps, size_t first = 0);

// A short rendering of a value for error messages: at most about 60 characters, cut with
// "...", and it never walks more of the value than it shows.
std::string Excerpt(const Json& value);
// A string as it would appear in JSON ("\"text\""), cut like Excerpt.
std::string Quote(std::string_view text);

// The message of a JSON library exception without its "[json.exception....] " prefix, with
// any quoted token cut short.
std::string JsonLibraryMessage(const std::exception& e);

}  // namespace engine

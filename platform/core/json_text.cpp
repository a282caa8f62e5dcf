/*
 * Parses JSON under a nesting limit and produces short texts for error messages. ParseJson first
 * has ParseJsonSyntax turn library exceptions into JsonTextError, then runs FindTooDeep over the
 * finished value and names the offending place through StepsText. Excerpts are built by
 * AppendExcerpt, which stops early on large values, and trimmed by Cut; kExcerptLength bounds them
 * all.
 */
#include "platform/core/json_text.h"

#include <algorithm>

namespace engine {

namespace {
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
            if (v.is_object())
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
            // Stopping early leaves the brackets open; Excerpt marks such a text with "...".
            if (!AppendExcerpt(out, *it, limit)) return false;
        }
        out += v.is_array() ? ']' : '}';
        return true;
    }
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        // The byte cut can split a UTF-8 character. The replace handler substitutes the broken
        // part, where the default one would throw.
        out += Json(text.substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return text.size() <= limit;
    }
    out += v.dump();
    return true;
}

std::string Cut(std::string text, size_t length) {
    if (text.size() <= length) return text;
    size_t cut = length;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where that
    // character starts. If a two-byte character occupies bytes 59 and 60, a length of 60 becomes
    // 59. The "..." comes on top of the length.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // whole UTF-8 characters
    return text.substr(0, cut) + "...";
}

std::string StripLibraryPrefix(std::string_view what) {
    if (what.rfind("[json.exception.", 0) == 0)
        if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    return std::string(what);
}
}  // namespace

std::string Excerpt(const Json& value) {
    std::string out;
    bool whole = AppendExcerpt(out, value, kExcerptLength);
    if (whole && out.size() <= kExcerptLength) return out;
    // An early stop can also leave exactly 60 characters. Cut would return those unchanged, so the
    // dots are added here.
    return out.size() > kExcerptLength ? Cut(out, kExcerptLength) : out + "...";
}

std::string Quote(std::string_view text) {
    // One character beyond the limit is enough for Excerpt to see that the text is too long,
    // without copying all of a huge one.
    return Excerpt(Json(std::string(text.substr(0, kExcerptLength + 1))));
}

std::string JsonLibraryMessage(const std::exception& e) {
    std::string message = StripLibraryPrefix(e.what());
    // "number overflow parsing '999...'" quotes the whole token.
    if (size_t open = message.find('\''); open != std::string::npos && message.size() - open > kExcerptLength)
        message = Cut(message, open + kExcerptLength);
    return message;
}

// Returns the path to the first container nested deeper than limit, or nothing if there is none.
// With limit 2, [[[1]]] puts a third frame on the stack and yields the steps 0, 0. The limit must
// be at least 1, as the path to the root itself is empty. The explicit stack keeps deep input from
// using up the call stack.
std::vector<JsonStep> FindTooDeep(const Json& value, int limit) {
    struct Frame {
        const Json* node;
        Json::const_iterator next;
        size_t index;
    };
    std::vector<Frame> stack;
    auto enter = [&](const Json& v) {
        if (v.is_array() || v.is_object()) stack.push_back({&v, v.cbegin(), 0});
    };
    enter(value);
    while (!stack.empty()) {
        if (static_cast<int>(stack.size()) > limit) {
            std::vector<JsonStep> steps;
            // The last frame is the container that is too deep. The step leading to it is held by
            // its parent's frame, so the loop ends one short.
            for (size_t i = 0; i + 1 < stack.size(); ++i) {
                const Frame& f = stack[i];
                // `next` has moved past the element being walked.
                if (f.node->is_object())
                    steps.push_back({std::prev(f.next).key(), 0});
                else
                    steps.push_back({"", f.index - 1});
            }
            return steps;
        }
        Frame& top = stack.back();
        if (top.next == top.node->cend()) {
            stack.pop_back();
            continue;
        }
        const Json& child = *top.next;
        // The frame has to advance before enter, whose push_back may reallocate the stack and
        // leave top dangling. child refers into the JSON value and is unaffected.
        ++top.next;
        ++top.index;
        enter(child);
    }
    return {};
}

std::string StepsText(const std::vector<JsonStep>& steps, size_t first) {
    std::string out;
    for (size_t i = first; i < steps.size() && out.size() <= kExcerptLength; ++i) {
        // An empty key marks an array step. The steps "a", index 2, "b" give "a[2].b". The loop
        // ends once the text exceeds what Cut would keep.
        if (steps[i].key.empty())
            out += "[" + std::to_string(steps[i].index) + "]";
        else
            out += (out.empty() ? "" : ".") + steps[i].key;
    }
    return Cut(out, kExcerptLength);
}

Json ParseJsonSyntax(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library says "parse error at line L, column C: ..."; keep from "at line".
        std::string what = JsonLibraryMessage(e);
        size_t at = what.find("at line");
        throw JsonTextError("not valid JSON: " + (at == std::string::npos ? what : what.substr(at)));
    } catch (const Json::out_of_range& e) {
        // The one the parser throws is "number overflow parsing '<token>'".
        std::string what = JsonLibraryMessage(e);
        size_t quote = what.find('\'');
        throw JsonTextError("not valid JSON: a number too large" +
                            (quote == std::string::npos ? std::string() : ": " + what.substr(quote)));
    } catch (const Json::exception& e) {
        throw JsonTextError("not valid JSON: " + JsonLibraryMessage(e));
    }
}

std::string TooDeepMessage() {
    return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

Json ParseJson(std::string_view text) {
    Json value = ParseJsonSyntax(text);
    // Depth is checked only after the whole text has parsed, so a syntax error is reported ahead
    // of excessive nesting.
    if (std::vector<JsonStep> steps = FindTooDeep(value); !steps.empty())
        throw JsonTextError(TooDeepMessage() + " at " + StepsText(steps), true);
    return value;
}

}  // namespace engine

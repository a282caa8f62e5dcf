// RequiredList<T>: an array field that a scene must fill.
//
// Loading one from data fails at once, naming the file, object and field, when the array is
// empty or holds a null entry; the file it was read from is kept (`origin`) so that checks
// made later, when the creature wakes, can name that same file.
#pragma once
#include <string>
#include <vector>

#include "platform/core/reflect.h"

template <class T>
struct RequiredList : std::vector<T> {
    using std::vector<T>::vector;
    // The data file the list was read from ("" when set by code).
    std::string origin;
};

template <class T>
struct engine::Codec<RequiredList<T>> {
    static Json Encode(const RequiredList<T>& v) { return Codec<std::vector<T>>::Encode(v); }
    static void Decode(RequiredList<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_array() && j.empty()) ctx.Fail("needs at least one entry");
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i)
                if (j[i].is_null()) ctx.Fail("entry " + std::to_string(i) + " is null");
        Codec<std::vector<T>>::Decode(v, j, ctx);
        v.origin = ctx.file;
    }
};

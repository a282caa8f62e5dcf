// The web compiler's standard library (emscripten 3.1's libc++) has coroutines only as
// <experimental/coroutine>; its clang finds them there when they are also named in std.
// platform/core/sequence.h includes this in place of <coroutine> when that is missing.
#pragma once
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std

// Preconditions: a mistake in the calling code (not bad data, which is a DataError naming the
// file) stops a checked build at once, naming the condition and where it is; a release build
// skips the check and the code after it takes its early out:
//
//   SAURHUNT_PRECONDITION(!newParent || !newParent->IsChildOf(this));
//   if (newParent && newParent->IsChildOf(this)) return;
//
// Checked builds are every build but Release (SAURHUNT_CHECKS, set by engine_core).
#pragma once

namespace engine {
[[noreturn]] void PreconditionFailed(const char* condition, const char* function, const char* file, int line);
}  // namespace engine

#ifdef SAURHUNT_CHECKS
#define SAURHUNT_PRECONDITION(condition) \
    ((condition) ? void(0) : ::engine::PreconditionFailed(#condition, __func__, __FILE__, __LINE__))
#else
#define SAURHUNT_PRECONDITION(condition) ((void)0)
#endif

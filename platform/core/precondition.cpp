/*
 * Reports the failed condition and its place on stderr, flushes so the message survives, then
 * aborts the process.
 */
#include "platform/core/precondition.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void PreconditionFailed(const char* condition, const char* function, const char* file, int line) {
    std::fprintf(stderr, "precondition failed in %s (%s:%d): %s\n", function, file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine

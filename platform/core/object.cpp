/*
 * Numbers objects from 1 and clears the shared target on destruction, which empties their handles.
 */
#include "platform/core/object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(g_nextId++) {
    life_->target = this;
}

Object::~Object() {
    life_->target = nullptr;
}

}  // namespace engine

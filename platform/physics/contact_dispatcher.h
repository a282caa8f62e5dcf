// Turns a step's ContactEvents into the contact and trigger hooks.
//
// Ended pairs go first, then the pairs that began, each in the order it began. Every live,
// active and enabled component on a side's object hears it, and those of the side's body's
// object when that is another object. A side that has left the physics world hears nothing,
// nor does anyone hear about a destroyed other side; a hook that throws is logged with its
// type, hook and object, and the others still run (a DataError stops the run).
#pragma once
#include "platform/physics/contact_events.h"

namespace engine {

class ContactDispatcher {
public:
    static void Dispatch(const ContactEvents& events);
};

}  // namespace engine

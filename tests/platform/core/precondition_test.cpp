// Caller mistakes in code stop a checked build at the spot; a release build takes the early
// out and nothing changes.
#include "platform/core/precondition.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace engine;

namespace {

// A component type that is registered but cannot be constructed, because Spin is pure virtual. It
// still has a StaticType to hand to AddComponent, which is how that call gets a request it must
// refuse.
class AbstractPart : public Component {
    SAURHUNT_COMPONENT(AbstractPart)
public:
    virtual void Spin() = 0;
};

}  // namespace

SAURHUNT_REFLECT(AbstractPart) {}

namespace {

TEST(Preconditions, CallerMistakesStopCheckedBuildsAndChangeNothingInRelease) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    World world;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
#ifdef SAURHUNT_CHECKS
    // The child already hangs below the parent, so this call would close a loop in the hierarchy.
    // A death test runs its statement in a separate process, so the world here stays as it was for
    // the next check.
    EXPECT_DEATH(parent->transform()->SetParent(child->transform()), "precondition failed in SetParent");
    EXPECT_DEATH(parent->transform()->SetParent(parent->transform()), "precondition failed in SetParent");
    EXPECT_DEATH(parent->AddComponent(AbstractPart::StaticType()), "precondition failed in AddComponent");
#else
    // The same loop as in the checked branch, but here the call returns, so both ends of the link
    // are read back to show that neither moved.
    parent->transform()->SetParent(child->transform());
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(parent->AddComponent(AbstractPart::StaticType()), nullptr);
#endif
}

}  // namespace

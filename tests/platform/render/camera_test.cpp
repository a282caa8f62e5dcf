// Cameras: which one is the main camera, and the mapping between world and screen.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/screen.h"

using namespace engine;

namespace {

// Compares each axis on its own, so the tolerance bounds the error per component and not the
// length of the difference. For screen points x and y are pixels while z is a distance in world
// units.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct MainCase {
    const char* name;
    bool taggedEnabled;
    bool taggedActive;
    bool plainEnabled;
    const char* expected;  // name of the main camera, "" for none
};

class MainCamera : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainCamera, PrefersTheEnabledTaggedCamera) {
    const MainCase& c = GetParam();
    World world;
    // The plain camera is created first, so a lookup that simply took the earliest enabled camera
    // would return it and fail the first case.
    auto* plain = GameObject::Create("Plain")->AddComponent<Camera>();
    auto* taggedObject = GameObject::Create("Tagged");
    taggedObject->tag = "MainCamera";
    auto* tagged = taggedObject->AddComponent<Camera>();
    // A camera drops out in two separate ways: its component is disabled, or its object is
    // inactive. The cases switch off one at a time.
    tagged->SetEnabled(c.taggedEnabled);
    taggedObject->SetActive(c.taggedActive);
    plain->SetEnabled(c.plainEnabled);
    Camera* main = Camera::main();
    if (std::string(c.expected).empty()) {
        EXPECT_EQ(main, nullptr);
        return;
    }
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject()->name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainCamera,
                         ::testing::Values(MainCase{"TaggedWinsOverEarlier", true, true, true, "Tagged"},
                                           MainCase{"DisabledTaggedFallsBack", false, true, true, "Plain"},
                                           MainCase{"InactiveTaggedFallsBack", true, false, true, "Plain"},
                                           MainCase{"OnlyTagged", true, true, false, "Tagged"},
                                           MainCase{"NoneEnabled", false, true, false, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Cameras, AllCamerasInDepthOrder) {
    World world;
    // Created in the opposite order to their depths (5, then -1), so creation order cannot pass
    // for depth order.
    auto* top = GameObject::Create("Top")->AddComponent<Camera>();
    top->depth = 5;
    auto* bottom = GameObject::Create("Bottom")->AddComponent<Camera>();
    bottom->depth = -1;
    GameObject::Create("Off")->AddComponent<Camera>()->SetEnabled(false);
    std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], bottom);
    EXPECT_EQ(all[1], top);
}

class Projection : public ::testing::Test {
protected:
    // On an 800 x 400 screen the centre is (400, 200) and the aspect is 2. The camera stands off
    // the origin and is turned about two axes, so a mapping that ignored its position or rotation
    // would fail.
    void SetUp() override {
        Screen::SetSize(800, 400);
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition(Vector3(1, 2, 3));
        go->transform()->SetRotation(Math::Euler(10, 30, 0));
        camera_ = go->AddComponent<Camera>();
        camera_->fieldOfView = 60;
    }
    // The screen size is static and outlives the fixture, so it is set back for tests that run
    // later in the same process.
    void TearDown() override { Screen::SetSize(1280, 720); }
    World world_;
    Camera* camera_ = nullptr;
};

TEST_F(Projection, PointAheadIsAtTheScreenCentre) {
    Transform* t = camera_->transform();
    Vector3 ahead = t->position() + t->forward() * 10.0f;
    // The z of a screen point is the distance along the view axis, here the 10 units walked
    // forward, not a depth scaled to 0..1.
    ExpectNear(camera_->WorldToScreenPoint(ahead), Vector3(400, 200, 10), 1e-3f);
    ExpectNear(camera_->WorldToViewportPoint(ahead), Vector3(0.5f, 0.5f, 10), 1e-5f);
    // Right of the view is right on the screen, above is up, behind has z < 0.
    EXPECT_GT(camera_->WorldToScreenPoint(ahead + t->right()).x, 400);
    EXPECT_GT(camera_->WorldToScreenPoint(ahead + t->up()).y, 200);
    EXPECT_LT(camera_->WorldToScreenPoint(t->position() - t->forward()).z, 0);
}

TEST_F(Projection, TopEdgeIsHalfTheFieldOfViewUp) {
    Transform* t = camera_->transform();
    // 30 degrees above the view axis, 10 units ahead: on the top edge of the screen.
    Vector3 p = t->position() + t->forward() * 10.0f + t->up() * (10.0f * std::tan(glm::radians(30.0f)));
    // The point is 10 * tan(30) = 5.77 units up, half the view's height at that distance. It lands
    // on y = 400 only if fieldOfView is the full vertical angle in degrees and screen y grows
    // upwards.
    EXPECT_NEAR(camera_->WorldToScreenPoint(p).y, 400, 1e-2f);
}

TEST_F(Projection, ScreenToWorldUndoesWorldToScreen) {
    for (Vector3 p : {Vector3(0, 0, 20), Vector3(5, 4, 12), Vector3(-3, 1, 8)}) {
        Vector3 s = camera_->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0);
        // The z kept in s picks one point on the line of sight; x and y alone would fit all of
        // them.
        ExpectNear(camera_->ScreenToWorldPoint(s), p, 1e-3f);
    }
}

TEST_F(Projection, RayThroughAScreenPointPassesItsWorldPoint) {
    Vector3 p(4, 3, 15);
    Vector3 s = camera_->WorldToScreenPoint(p);
    Ray ray = camera_->ScreenPointToRay(Vector3(s.x, s.y, 0));
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    // The ray starts on the near plane in front of the camera.
    EXPECT_NEAR(glm::dot(ray.origin - camera_->transform()->position(), camera_->transform()->forward()),
                camera_->nearClipPlane, 1e-4f);
    // With a unit direction this dot product is the distance along the ray to the point nearest p.
    // GetPoint then gives back p only if the ray really passes through it.
    float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 1e-3f);
    // The centre of the screen looks straight ahead.
    Ray centre = camera_->ScreenPointToRay(Vector2(400, 200));
    ExpectNear(centre.direction, camera_->transform()->forward(), 1e-5f);
}

TEST_F(Projection, AspectFollowsTheScreen) {
    EXPECT_FLOAT_EQ(camera_->aspect(), 2.0f);
    // Resized after the camera was made, so an aspect stored at creation would still read 2.
    Screen::SetSize(300, 300);
    EXPECT_FLOAT_EQ(camera_->aspect(), 1.0f);
    EXPECT_EQ(camera_->pixelWidth(), 300);
}

}  // namespace

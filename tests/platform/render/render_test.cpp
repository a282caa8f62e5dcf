// The renderer drawn offscreen at 320 x 180 and read back: sky, fog, light, blob shadows
// and the UI on top. Checks look at small regions and compare colours loosely, so
// rasteriser differences between GL drivers do not matter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_data.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/segment_body.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "tests/platform/render/offscreen_context.h"

using namespace engine;

namespace {

// The two UI canvases set up for RenderTest fixtures use a 160 x 90 reference, exactly half of
// this, so the pixel positions written into the UI tests hold only for this size. Changing either
// number means working those positions out again.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Rgb {
    float r, g, b;
};

// Filled by RenderSystem::ReadPixels with four bytes a pixel and the top row first. The accessors
// need a frame that was really read: with a width or height of 0 there is no valid range to clamp
// to.
class Frame {
public:
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    // Pixel (x, y) with y from the top, as images are stored.
    Rgb At(int x, int y) const {
        // A projected point may land just off the screen, and Mean may reach past an edge. Both
        // then read the nearest edge pixel instead of running outside the buffer.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        // Widened to size_t before multiplying, so the index is not computed in int. At width 320,
        // pixel (5, 5) starts at byte (5 * 320 + 5) * 4 = 6420.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The mean over a small square, to ride over edge pixels.
    Rgb Mean(int cx, int cy, int half = 1) const {
        // The default half of 1 averages 3 x 3 = 9 pixels. Near a border the clamping in At
        // repeats edge pixels, so n still counts the full square.
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                Rgb c = At(x, y);
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
};

// Straight-line distance between the stored channel values, with no gamma or perceptual weighting.
// Black to white is about 1.73, and colours that differ by 0.8 in one channel alone are 0.8 apart,
// which is the scale to judge the thresholds by.
float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}
// A plain mean of the channels, not luminance: pure green counts as 0.33, the same as pure red or
// pure blue.
float Brightness(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// The GL context is made once per test suite, while the world and its render system are new for
// each test. A test's world is destroyed with its fixture object, before TearDownTestSuite deletes
// the context, so the renderer never outlives the context it was set up on.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context_ = new render_test::OffscreenContext();
        // A failed Open is not a test failure here. The null pointer and the saved message let
        // SetUp skip each test with the reason, so machines without a usable driver still get a
        // clean run.
        if (!context_->Open(kWidth, kHeight, contextError_)) {
            delete context_;
            context_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override {
        // The skip returns from this function only. A derived SetUp carries on after calling it
        // and has to check IsSkipped() itself before touching the scene.
        if (!context_) GTEST_SKIP() << "no GL context can be made here: " << contextError_;
        // RenderSettings is static state shared by the whole process, so it is put back both here
        // and in TearDown. Without that, one test's fog, skybox or Low quality would leak into the
        // next picture.
        RenderSettings::Reset();
        RenderSettings::SetQuality(RenderQuality::High);
        render_ = &world_.GetSystem<RenderSystem>();
        std::string error;
        // Needs a current GL context, which Open leaves behind. The viewport is set afterwards so
        // that the picture matches the size Draw expects to read back.
        ASSERT_TRUE(render_->InitGL(error)) << error;
        render_->SetViewport(kWidth, kHeight);
    }
    void TearDown() override { RenderSettings::Reset(); }

    // A camera 2 units up looking along +z, and a sun from above and behind it.
    Camera* AddCameraAndSun(float sunIntensity = 1.0f) {
        auto* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        // With no rotation set, an object at (0, 2, 0) is 10 units straight ahead and lands in the
        // middle of the picture. Many tests place their objects at height 2 for this reason.
        camObject->transform()->SetPosition(Vector3(0, 2, -10));
        auto* camera = camObject->AddComponent<Camera>();
        auto* sunObject = GameObject::Create("Sun");
        sunObject->transform()->SetRotation(Math::Euler(50, 30, 0));
        auto* sun = sunObject->AddComponent<Light>();
        sun->color = {1, 1, 1, 1};
        sun->intensity = sunIntensity;
        return camera;
    }

    // The material is attached as shared, so passing one pointer to several boxes makes them use
    // the same object. The returned renderer belongs to its game object, not to the caller.
    MeshRenderer* AddBox(const std::string& name, const Vector3& position, const Vector3& size,
                         std::shared_ptr<Material> material) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveType::Box;
        r->size = size;
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    // One world step renders the frame, then the pixels are read back. Changes to objects,
    // materials or RenderSettings therefore show only in the next Draw, and each call also moves
    // the world on by 1/60 s. The checks are EXPECT rather than ASSERT because ASSERT needs a
    // function returning void.
    Frame Draw() {
        world_.Step(1.0f / 60);
        Frame f;
        EXPECT_TRUE(render_->ReadPixels(f.rgba, f.width, f.height));
        EXPECT_EQ(f.width, kWidth);
        EXPECT_EQ(f.height, kHeight);
        return f;
    }

    // Screen point of a world point as image coordinates (y from the top).
    static void ToImage(const Camera& camera, const Vector3& world, int& x, int& y) {
        // Screen points count y from the bottom and frames count rows from the top, hence the flip
        // below: a screen y of 0 becomes row 179, and 90 becomes row 89.
        Vector3 s = camera.WorldToScreenPoint(world);
        x = static_cast<int>(std::lround(s.x));
        y = kHeight - 1 - static_cast<int>(std::lround(s.y));
    }

    // Makes a new material on each call, so two calls never share colour changes. Tests that
    // compare against an exact colour pass "Unlit", because the default "Standard" result depends
    // on the lights.
    static std::shared_ptr<Material> Solid(const Color& c, const std::string& shader = "Standard") {
        auto m = std::make_shared<Material>(shader);
        m->SetColor("_Color", c);
        return m;
    }

    // Destroyed after TearDown has run, together with the render system that render_ points at.
    // That pointer is borrowed and must not be deleted.
    World world_;
    RenderSystem* render_ = nullptr;
    static render_test::OffscreenContext* context_;
    static std::string contextError_;
};

render_test::OffscreenContext* RenderTest::context_ = nullptr;
std::string RenderTest::contextError_;

TEST_F(RenderTest, SkyFollowsTheSkyboxTint) {
    AddCameraAndSun();
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    RenderSettings::skybox = sky;
    Frame blue = Draw();
    Rgb top = blue.Mean(kWidth / 2, 2);
    // Looking level with a 60-degree view, the top edge sees the sky 30 degrees up: blue.
    EXPECT_GT(top.b, top.r + 0.15f);
    EXPECT_GT(top.b, top.g);

    // The material is edited in place; RenderSettings holds the same pointer, so nothing has to be
    // assigned again. Blue drops from 0.5 to 0.1, a fifth, which leaves room under the 0.4 bound
    // below.
    sky->SetColor("_Tint", {0.5f, 0.1f, 0.1f, 1});
    Frame red = Draw();
    Rgb tinted = red.Mean(kWidth / 2, 2);
    EXPECT_GT(tinted.r, tinted.b);
    EXPECT_LT(tinted.b, top.b * 0.4f);

    sky->SetColor("_Tint", {0, 0, 0, 1});
    EXPECT_LT(Brightness(Draw().Mean(kWidth / 2, 2)), 0.03f);
}

TEST_F(RenderTest, SolidColorCameraClearsToItsBackground) {
    Camera* camera = AddCameraAndSun();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.6f, 0.1f, 1};
    Rgb c = Draw().Mean(10, 10);
    EXPECT_LT(Distance(c, {0.2f, 0.6f, 0.1f}), 0.03f);
}

TEST_F(RenderTest, FogTintsADistantObjectMoreThanANearOne) {
    Camera* camera = AddCameraAndSun();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    // Squared exponential fog keeps exp(-(density * distance)^2) of the object's colour. At 8
    // units that is exp(-0.0576), about 94%; at 80 units it is exp(-5.76), about 0.3%. The two
    // boxes thus sit at opposite ends of the curve.
    RenderSettings::fogDensity = 0.03f;
    RenderSettings::fogColor = {0.9f, 0.1f, 0.9f, 1};
    auto red = Solid({0.9f, 0.1f, 0.1f, 1}, "Unlit");
    // The sideways offsets keep the boxes apart on screen. With a 60-degree view their centres
    // fall near columns 131 and 172, so the near box does not cover the far one.
    Vector3 nearPos(-1.5f, 2, -2), farPos(6, 2, 70);
    AddBox("Near", nearPos, Vector3(1.5f), red);
    AddBox("Far", farPos, Vector3(8), red);
    Frame f = Draw();
    int nx, ny, fx, fy;
    ToImage(*camera, nearPos, nx, ny);
    ToImage(*camera, farPos, fx, fy);
    Rgb nearColor = f.Mean(nx, ny), farColor = f.Mean(fx, fy);
    Rgb fog{0.9f, 0.1f, 0.9f}, object{0.9f, 0.1f, 0.1f};
    // About 8 units away: little fog; about 80: nearly all fog.
    EXPECT_LT(Distance(nearColor, object), Distance(nearColor, fog)) << nearColor.r << " " << nearColor.b;
    EXPECT_LT(Distance(farColor, fog), 0.15f) << farColor.r << " " << farColor.g << " " << farColor.b;
    // Object and fog colour differ in blue alone, 0.1 against 0.9, so blue measures the amount of
    // fog. The expected values are roughly 0.15 near and 0.9 far, well over the 0.4 asked for.
    EXPECT_GT(farColor.b - nearColor.b, 0.4f);

    // The control: the same far pixel must go back to the plain material colour, which shows that
    // the tint came from the fog and not from distance or lighting.
    RenderSettings::fog = false;
    Rgb clear = Draw().Mean(fx, fy);
    EXPECT_LT(Distance(clear, object), 0.05f);
}

TEST_F(RenderTest, LightColourAndIntensityLightTheWorld) {
    Camera* camera = AddCameraAndSun(1.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    Vector3 pos(0, 2, 0);
    AddBox("Box", pos, Vector3(3), Solid({0.8f, 0.8f, 0.8f, 1}));
    // Ambient light does not shrink with the sun's intensity, so cutting the sun to a fifth does
    // not cut the picture to a fifth. The check below therefore asks only for less than half the
    // brightness.
    RenderSettings::ambientLight = {0.1f, 0.1f, 0.1f, 1};
    int x, y;
    // The box is 3 units deep, so its camera-facing side is at z = -1.5. Projecting that point
    // samples the middle of the lit front face.
    ToImage(*camera, pos + Vector3(0, 0, -1.5f), x, y);
    Rgb bright = Draw().Mean(x, y);

    Light* sun = FindObjectOfType<Light>();
    sun->intensity = 0.2f;
    Rgb dim = Draw().Mean(x, y);
    EXPECT_LT(Brightness(dim), Brightness(bright) * 0.5f);

    sun->intensity = 1.0f;
    sun->color = {1, 0.2f, 0.2f, 1};
    Rgb reddish = Draw().Mean(x, y);
    EXPECT_GT(reddish.r, reddish.g + 0.2f);
}

// What a dark zone fades to (black sky tint, black light at 0.2, black fog at 0.02) darkens
// the whole picture, sky and land alike.
TEST_F(RenderTest, DarkZoneValuesDarkenTheWholeFrame) {
    AddCameraAndSun(0.85f);
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.5f, 0.5f, 0.5f, 1};
    RenderSettings::fogDensity = 0.004f;
    auto* ground = GameObject::Create("Ground");
    // Terrain extends from its object's position towards +x and +z, so moving it by -100 centres
    // the 200 x 200 ground on the origin, with the camera standing above it.
    ground->transform()->SetPosition(Vector3(-100, 0, -100));
    ground->AddComponent<Terrain>()->terrainData = TerrainData::Hills(Vector3(200, 6, 200), 33, 5, 40);
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->mesh = PrimitiveType::Terrain;
    groundRenderer->SetSharedMaterial(Solid({0.4f, 0.65f, 0.3f, 1}));
    // Averages whole rows from y0 up to but not including y1. The thirds compared below are rows 0
    // to 59 for the sky and 120 to 179 for the land.
    auto mean = [](const Frame& f, int y0, int y1) {
        float sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < f.width; ++x) sum += Brightness(f.At(x, y));
        return sum / static_cast<float>((y1 - y0) * f.width);
    };
    Frame day = Draw();
    sky->SetColor("_Tint", {0, 0, 0, 1});
    Light* sun = FindObjectOfType<Light>();
    sun->color = {0, 0, 0, 1};
    sun->intensity = 0.2f;
    RenderSettings::fogColor = {0, 0, 0, 1};
    RenderSettings::fogDensity = 0.02f;
    // A little ambient light stays on, so the land need not turn fully black. That is why the
    // checks compare dark with day as a ratio instead of asking for black.
    RenderSettings::ambientLight = {0.08f, 0.08f, 0.1f, 1};
    Frame dark = Draw();
    // Upper third sky, lower third land.
    EXPECT_LT(mean(dark, 0, kHeight / 3), mean(day, 0, kHeight / 3) * 0.3f);
    EXPECT_LT(mean(dark, 2 * kHeight / 3, kHeight), mean(day, 2 * kHeight / 3, kHeight) * 0.3f);
}

TEST_F(RenderTest, MaterialInstanceRecoloursOnlyItsRenderer) {
    Camera* camera = AddCameraAndSun();
    camera->clearFlags = CameraClearFlags::SolidColor;
    auto shared = Solid({0.1f, 0.8f, 0.1f, 1}, "Unlit");
    Vector3 left(-2, 2, 0), right(2, 2, 0);
    MeshRenderer* a = AddBox("A", left, Vector3(1.5f), shared);
    AddBox("B", right, Vector3(1.5f), shared);
    // Asking for material() must give this renderer its own copy of the shared material. If it
    // returned the shared object, box B would turn red as well and the last check would fail.
    a->material()->SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    Frame f = Draw();
    int lx, ly, rx, ry;
    ToImage(*camera, left, lx, ly);
    ToImage(*camera, right, rx, ry);
    EXPECT_LT(Distance(f.Mean(lx, ly), {0.9f, 0.1f, 0.1f}), 0.05f);
    EXPECT_LT(Distance(f.Mean(rx, ry), {0.1f, 0.8f, 0.1f}), 0.05f);
}

TEST_F(RenderTest, BlobShadowUnderARigidBodyNotUnderAPlainObject) {
    // Blobs are the low-quality stand-in for the shadow map.
    RenderSettings::SetQuality(RenderQuality::Low);
    Camera* camera = AddCameraAndSun();
    // Body at x = 7 and Prop at x = 13 are mirrored about the camera's x = 10, so both are seen
    // from the same distance and angle and their ground samples can be compared directly.
    camera->transform()->SetPosition(Vector3(10, 8, -2));
    camera->transform()->LookAt(Vector3(10, 0, 10));
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<Terrain>()->terrainData = TerrainData::Flat(Vector3(20, 5, 20), 5, 0);
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->mesh = PrimitiveType::Terrain;
    // An unlit ground ignores the sun, so a darker spot on it can only come from a blob shadow.
    groundRenderer->SetSharedMaterial(Solid({0.7f, 0.7f, 0.7f, 1}, "Unlit"));
    // Two small boxes just above the ground; only the left one has a rigid body.
    auto grey = Solid({0.2f, 0.2f, 0.9f, 1}, "Unlit");
    MeshRenderer* body = AddBox("Body", Vector3(7, 0.8f, 10), Vector3(1), grey);
    // Kinematic, so the physics in Draw's world step does not let the box fall away from the place
    // the samples are computed for.
    body->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    AddBox("Prop", Vector3(13, 0.8f, 10), Vector3(1), grey);
    Frame f = Draw();
    // Just in front of each box on the ground (towards the camera), inside the blob.
    int bx, by, px, py;
    // The box is 1 unit deep and centred at z = 10, so its front is at 9.5. Sampling at 9.35 reads
    // the ground just clear of the box.
    ToImage(*camera, Vector3(7, 0, 9.35f), bx, by);
    ToImage(*camera, Vector3(13, 0, 9.35f), px, py);
    Rgb underBody = f.Mean(bx, by), underProp = f.Mean(px, py);
    EXPECT_LT(Brightness(underBody), Brightness(underProp) - 0.1f);
    EXPECT_LT(Distance(underProp, {0.7f, 0.7f, 0.7f}), 0.05f);
    EXPECT_EQ(render_->lastFrame().shadows, 1);
}

TEST_F(RenderTest, SegmentBodyIsDrawnAtItsBonePose) {
    Camera* camera = AddCameraAndSun();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    auto* bone = GameObject::Create("Bone");
    bone->transform()->SetPosition(Vector3(-3, 2, 0));
    auto* segment = bone->AddComponent<SegmentBody>();
    segment->length = 4;
    segment->radius = 0.5f;
    // The segment runs 4 units along the bone's local x, from (-3, 2, 0) to (1, 2, 0), so the
    // first sample at (-1, 2, 0) is its midpoint. After the quarter turn local x points up, the
    // far end is at (-3, 6, 0) and the midpoint is at (-3, 4, 0).
    segment->axis = Vector3(1, 0, 0);
    segment->color = {1, 1, 0, 1};
    segment->SetSharedMaterial(Solid({1, 1, 1, 1}, "Unlit"));
    int x, y;
    ToImage(*camera, Vector3(-1, 2, 0), x, y);
    EXPECT_GT(Draw().Mean(x, y).g, 0.9f);
    // Turn the bone a quarter turn about z: the segment now points up, and the old spot is empty.
    bone->transform()->SetRotation(Math::Euler(0, 0, 90));
    Frame f = Draw();
    // The old midpoint is now 2 units to the side of a segment of radius 0.5, so the black
    // background must show there. A pose kept from the first frame would leave it yellow.
    EXPECT_LT(Brightness(f.Mean(x, y)), 0.05f);
    ToImage(*camera, Vector3(-3, 4, 0), x, y);
    EXPECT_GT(f.Mean(x, y).g, 0.9f);
}

// --- the UI on top -----------------------------------------------------------------------------

class RenderUiTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp does not stop this one. Without the check the canvas would be
        // built for a test that is not going to run.
        if (IsSkipped()) return;
        Camera* camera = AddCameraAndSun();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.1f, 0.1f, 0.4f, 1};
        canvas_ = GameObject::Create("Canvas");
        auto* c = canvas_->AddComponent<Canvas>();
        // Half the screen's size: every canvas unit is two pixels.
        c->referenceResolution = {160, 90};
        canvas_->AddComponent<RectTransform>();
    }

    // Zero anchors and pivot make the numbers literal: the element's lower-left corner sits at
    // lowerLeft, measured from the parent's lower-left corner, in canvas units. At two pixels a
    // unit, x = 20 with width 100 covers columns 40 to 239.
    RectTransform* AddElement(const std::string& name, GameObject* parent, const Vector2& lowerLeft,
                              const Vector2& size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = lowerLeft;
        rt->sizeDelta = size;
        return rt;
    }

    // Pixels along row `y` (from the top) from x0 to x1 close to `colour`.
    static int CountAlongRow(const Frame& f, int y, int x0, int x1, const Rgb& colour) {
        // Both ends of the range are included, and each match adds its bool as 1. The colour must
        // be within 0.1, so blended edge pixels may be left out; callers allow a few pixels of
        // slack for that.
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += Distance(f.At(x, y), colour) < 0.1f;
        return n;
    }

    GameObject* canvas_ = nullptr;
};

struct BarCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
};

class BarFill : public RenderUiTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarFill, FillCoversItsShareOfTheBar) {
    const BarCase& c = GetParam();
    // A 100 x 10 unit bar (200 x 20 pixels) at (20, 20) units; a black back, a green fill.
    RectTransform* back = AddElement("Back", canvas_, {20, 20}, {100, 10});
    back->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 1};
    // A child at offset (0, 0) with its parent's size, so the green lies exactly over the black
    // back and the unfilled share shows as black.
    RectTransform* fill = AddElement("Fill", back->gameObject(), {0, 0}, {100, 10});
    auto* image = fill->gameObject()->AddComponent<Image>();
    image->color = {0, 1, 0, 1};
    image->type = ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->SetFillAmount(c.amount);
    Frame f = Draw();
    // The bar spans x 40..239 and image rows 119..138 (y from the top).
    int green = 0;
    if (c.method == FillMethod::Horizontal) {
        // Scans columns 30 to 250, wider than the bar, so a fill that spills over an end is
        // counted too. An amount of 0.25 should give 50 pixels, 0.75 gives 150.
        green = CountAlongRow(f, 129, 30, 250, {0, 1, 0});
        EXPECT_NEAR(green, 200 * c.amount, 2.5);
        // The filled part starts at the origin's end.
        int probe = c.origin == 0 ? 42 : 237;
        // An empty bar has no filled end to probe. Otherwise the probe column, 42 or 237, lies 2
        // pixels inside the end where the fill starts.
        if (c.amount > 0) {
            EXPECT_LT(Distance(f.At(probe, 129), {0, 1, 0}), 0.1f);
        }
    } else {
        // The vertical fill is counted down one column near the bar's middle. At amount 0.5 about
        // 10 of its 20 rows should be green.
        for (int y = 110; y < 150; ++y) green += Distance(f.At(140, y), {0, 1, 0}) < 0.1f;
        EXPECT_NEAR(green, 20 * c.amount, 1.5);
    }
    // Outside the bar nothing of it shows.
    EXPECT_LT(Distance(f.At(20, 129), {0.1f, 0.1f, 0.4f}), 0.05f);
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these names to
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Fills, BarFill,
                         ::testing::Values(BarCase{"QuarterFromLeft", FillMethod::Horizontal, 0, 0.25f},
                                           BarCase{"ThreeQuartersFromLeft", FillMethod::Horizontal, 0, 0.75f},
                                           BarCase{"HalfFromRight", FillMethod::Horizontal, 1, 0.5f},
                                           BarCase{"Empty", FillMethod::Horizontal, 0, 0.0f},
                                           BarCase{"HalfFromBottom", FillMethod::Vertical, 0, 0.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderUiTest, RadialFillSweepsFromItsOrigin) {
    // A 40 x 40 unit square (80 x 80 pixels) centred at (80, 45) units: pixels 120..199 by 50..129.
    RectTransform* dial = AddElement("Dial", canvas_, {60, 25}, {40, 40});
    auto* image = dial->gameObject()->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 2;  // top
    image->fillClockwise = true;
    image->SetFillAmount(0.25f);
    Frame f = Draw();
    Rgb white{1, 1, 1};
    // A quarter clockwise from the top is the upper-right quadrant (image y runs down).
    EXPECT_LT(Distance(f.Mean(180, 70), white), 0.1f);
    // The dial's centre is at pixel (160, 90), and each probe is 20 pixels away from it both ways,
    // well clear of the sweep's edges. The background is about 1.4 from white, so an unfilled
    // quadrant passes the 0.5 bound easily.
    EXPECT_GT(Distance(f.Mean(140, 70), white), 0.5f);
    EXPECT_GT(Distance(f.Mean(180, 110), white), 0.5f);
    EXPECT_GT(Distance(f.Mean(140, 110), white), 0.5f);
}

TEST_F(RenderUiTest, TextIsDrawnInItsRectangle) {
    RectTransform* label = AddElement("Label", canvas_, {10, 60}, {100, 20});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "Hunt 5";
    text->fontSize = 12;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleLeft;
    // Created before Draw so that a missing-font message logged while drawing is caught. The
    // ASSERT then stops the test with that cause, ahead of the less telling pixel counts.
    LogCapture log;
    Frame f = Draw();
    ASSERT_FALSE(log.Contains("not found")) << "DejaVu Sans is needed (fonts-dejavu-core)";
    // The label covers pixels 20..219 by image rows 20..59.
    int lit = 0, outside = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 220; ++x) lit += Brightness(f.At(x, y)) > 0.6f;
    for (int y = 70; y < 170; ++y)
        for (int x = 20; x < 300; ++x) outside += Brightness(f.At(x, y)) > 0.6f;
    // The background's brightness is 0.2, so the 0.6 threshold counts only pixels that are mostly
    // glyph. The region below the label starts 10 rows under it and must stay free of them.
    EXPECT_GT(lit, 60);
    EXPECT_EQ(outside, 0);

    // An empty text draws nothing.
    text->text = "";
    // The same text component is drawn again, so this also fails if the glyphs of the earlier
    // string are kept after the text is cleared.
    Frame empty = Draw();
    int left = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 220; ++x) left += Brightness(empty.At(x, y)) > 0.6f;
    EXPECT_EQ(left, 0);
}

TEST_F(RenderUiTest, CanvasGroupAlphaAndPressedTintShowInTheDrawnColour) {
    RectTransform* panel = AddElement("Panel", canvas_, {0, 0}, {80, 90});
    auto* image = panel->gameObject()->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Rgb opaque = Draw().Mean(40, 90);
    EXPECT_LT(Distance(opaque, {1, 1, 1}), 0.03f);
    // Expected mix: 0.5 * 1 + 0.5 * 0.1 = 0.55 for red and green, and 0.5 * 1 + 0.5 * 0.4 = 0.7
    // for blue. Blending works on the stored values, with no gamma step.
    group->SetAlpha(0.5f);
    Rgb half = Draw().Mean(40, 90);
    // Half white over the dark blue background.
    EXPECT_LT(Distance(half, {0.55f, 0.55f, 0.7f}), 0.05f);
    group->SetAlpha(0);
    EXPECT_LT(Distance(Draw().Mean(40, 90), {0.1f, 0.1f, 0.4f}), 0.03f);
}

TEST_F(RenderUiTest, HigherSortingOrderDrawsOnTopAndInactiveTreesAreHidden) {
    // Red covers the whole screen and green only the left half, so (40, 90) shows which canvas is
    // on top while (240, 90) shows red whatever the order.
    RectTransform* low = AddElement("Red", canvas_, {0, 0}, {160, 90});
    low->gameObject()->AddComponent<Image>()->color = {1, 0, 0, 1};
    auto* overlayObject = GameObject::Create("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    overlay->referenceResolution = {160, 90};
    overlay->sortingOrder = 5;
    overlayObject->AddComponent<RectTransform>();
    RectTransform* high = AddElement("Green", overlayObject, {0, 0}, {80, 90});
    high->gameObject()->AddComponent<Image>()->color = {0, 1, 0, 1};
    Frame f = Draw();
    EXPECT_LT(Distance(f.Mean(40, 90), {0, 1, 0}), 0.03f);
    EXPECT_LT(Distance(f.Mean(240, 90), {1, 0, 0}), 0.03f);

    // Order, not scene order: the overlay comes later in the scene but now sorts first.
    overlay->sortingOrder = -1;
    EXPECT_LT(Distance(Draw().Mean(40, 90), {1, 0, 0}), 0.03f);

    // The image sits on a child that is itself still active; switching off the canvas object must
    // hide it as well. The overlay stays on the left, and the camera's background appears on the
    // right.
    canvas_->SetActive(false);
    Frame hidden = Draw();
    EXPECT_LT(Distance(hidden.Mean(40, 90), {0, 1, 0}), 0.03f);
    EXPECT_LT(Distance(hidden.Mean(240, 90), {0.1f, 0.1f, 0.4f}), 0.03f);
}

// A 2 x 2 picture (red, green over blue, white) written as a PNG under a scratch assets
// folder, then drawn as a sprite: its corners must land where the picture has them.
class RenderSpriteTest : public RenderUiTest {
protected:
    void SetUp() override {
        RenderUiTest::SetUp();
        if (IsSkipped()) return;
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir_ = std::string(tmp ? tmp : "/tmp") + "/render_sprite_assets";
        std::filesystem::create_directories(dir_);
        // Top row first, as image files are.
        std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        std::string error;
        ASSERT_TRUE(WritePng(dir_ + "/quad.png", pixels, 2, 2, error)) << error;
        // The asset root is shared by the process, so the old one is kept for TearDown. It is
        // saved only once the picture is written: after a skip or a failed write assets_ stays
        // empty, and TearDown leaves the root alone.
        assets_ = Assets::Root();
        Assets::SetRoot(dir_);
    }
    void TearDown() override {
        if (!assets_.empty()) Assets::SetRoot(assets_);
        // Pictures cached from the scratch folder are dropped so that they cannot answer for the
        // same names in a later test.
        ClearAssetCache();
        RenderUiTest::TearDown();
    }
    // The texture is a path relative to the asset root. A missing file goes unnoticed here and
    // comes up only when the sprite is drawn.
    Image* AddSprite(const std::string& texture) {
        RectTransform* rt = AddElement("Picture", canvas_, {40, 20}, {80, 50});  // pixels 80..239 by 40..139
        auto* image = rt->gameObject()->AddComponent<Image>();
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        image->sprite = sprite;
        return image;
    }
    std::string dir_, assets_;
};

TEST_F(RenderSpriteTest, SpriteIsDrawnTheRightWayUp) {
    AddSprite("quad.png");
    // The probes below are 5 pixels in from the rectangle's corners, far from the borders between
    // the four colours. Four different colours also expose a flip in either direction or a swap of
    // axes.
    Frame f = Draw();
    // Image rows run down: the picture's top row is at the top of the rectangle.
    EXPECT_LT(Distance(f.Mean(85, 45), {1, 0, 0}), 0.1f);
    EXPECT_LT(Distance(f.Mean(234, 45), {0, 1, 0}), 0.1f);
    EXPECT_LT(Distance(f.Mean(85, 134), {0, 0, 1}), 0.1f);
    EXPECT_LT(Distance(f.Mean(234, 134), {1, 1, 1}), 0.1f);
}

TEST_F(RenderSpriteTest, MissingPictureIsLoggedOnceAndDrawnAsItsColour) {
    Image* image = AddSprite("none.png");
    image->color = {1, 0.5f, 0, 1};
    LogCapture log;
    Frame f = Draw();
    // The second frame is drawn only for the log: a failed load must be remembered, not tried and
    // reported again each frame.
    Draw();
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("none.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_LT(Distance(f.Mean(160, 90), {1, 0.5f, 0}), 0.03f);
}

TEST_F(RenderSpriteTest, MainTextureColoursAWorldSurface) {
    Camera* camera = Camera::main();
    auto material = std::make_shared<Material>("Unlit");
    material->mainTexture = LoadAssetCached<Texture2D>("quad.png");
    // A plane facing the camera: the picture's top (v = 1, far side of the plane) tilted up.
    auto* go = GameObject::Create("Board");
    go->transform()->SetPosition(Vector3(0, 2, 0));
    // Turning the flat plane by -90 degrees about x points its upper side at the camera on -z and
    // raises its +z edge to the top. The board then spans x from -2 to 2 and y from 0 to 4.
    go->transform()->SetRotation(Math::Euler(-90, 0, 0));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Plane;
    r->size = {4, 1, 4};
    r->SetSharedMaterial(material);
    canvas_->SetActive(false);
    Frame f = Draw();
    int x, y;
    // At the texel centres, a quarter of the way in from the edges.
    ToImage(*camera, Vector3(-1, 3, 0), x, y);
    EXPECT_LT(Distance(f.Mean(x, y), {1, 0, 0}), 0.15f);
    ToImage(*camera, Vector3(1, 1, 0), x, y);
    EXPECT_LT(Distance(f.Mean(x, y), {1, 1, 1}), 0.15f);
}

TEST_F(RenderUiTest, WritePngSavesTheFrame) {
    Frame f = Draw();
    std::string dir = std::getenv("SAURHUNT_TEST_TMP") ? std::getenv("SAURHUNT_TEST_TMP") : "/tmp";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/render_test_frame.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, f.rgba, f.width, f.height, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    // The root is swapped only for this one load and restored before the checks, so a failed
    // EXPECT cannot leave it changed for later tests.
    std::string assets = Assets::Root();
    Assets::SetRoot(dir);
    auto back = Texture2D::LoadAsset("render_test_frame.png");
    Assets::SetRoot(assets);
    EXPECT_EQ(back->width(), kWidth);
    EXPECT_EQ(back->height(), kHeight);
    // Texture rows are bottom first, the frame's top first.
    Color c = back->GetPixel(5, kHeight - 1 - 5);
    // Row 5 of the frame is row 180 - 1 - 5 = 174 of the texture. Red is 0.1 and blue 0.4 in the
    // background, so swapped channels would show in the checks as well as a wrong pixel.
    Rgb expected = f.At(5, 5);
    EXPECT_NEAR(c.r, expected.r, 0.01f);
    EXPECT_NEAR(c.b, expected.b, 0.01f);

    // Writing into a missing folder must fail instead of creating it, and the message must name
    // the path so the cause can be found.
    EXPECT_FALSE(WritePng(dir + "/no-such-dir/x.png", f.rgba, f.width, f.height, error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos);
}

}  // namespace

// The same shader sources build on OpenGL ES 3.0 and draw the same picture.
TEST(RenderOnGles, SameShadersDrawOnAnEsContext) {
    // Declared before the world so that it is destroyed after it. This test does not use the
    // fixture and relies on RenderSettings being at its defaults, as the fixture's TearDown leaves
    // them.
    render_test::OffscreenContext context;
    std::string error;
    if (!context.Open(kWidth, kHeight, error, true)) GTEST_SKIP() << "no OpenGL ES context here: " << error;
    World world;
    auto& render = world.GetSystem<RenderSystem>();
    ASSERT_TRUE(render.InitGL(error)) << error;
    // Confirms that the driver really gave an ES context; otherwise the test would pass without
    // having tried the ES shaders.
    EXPECT_NE(render.glVersion().find("OpenGL ES"), std::string::npos) << render.glVersion();
    render.SetViewport(kWidth, kHeight);
    auto* camObject = GameObject::Create("Camera");
    camObject->transform()->SetPosition(Vector3(0, 2, -10));
    camObject->AddComponent<Camera>();
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    box->size = Vector3(3);
    box->transform()->SetPosition(Vector3(0, 2, 0));
    box->material()->SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    // Unlit, so the box shows its material colour unchanged and can be compared closely, with no
    // sun in this scene.
    box->material()->shader = "Unlit";
    // The box as the camera's focus, the camera near enough for the near-fade programs to
    // draw it (its front face is still past where they fade anything).
    camObject->transform()->SetPosition(Vector3(0, 2, -5));
    camObject->GetComponent<Camera>()->focus = box->transform();
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {320, 180};
    canvasObject->AddComponent<RectTransform>();
    auto* label = GameObject::Create("Label");
    label->transform()->SetParent(canvasObject->transform(), false);
    label->AddComponent<RectTransform>()->sizeDelta = {200, 40};
    label->AddComponent<Text>()->text = "ES";
    world.Step(1.0f / 60);
    Frame f;
    ASSERT_TRUE(render.ReadPixels(f.rgba, f.width, f.height));
    // From 3.5 units away the box's 3-unit front face reaches about 67 pixels either side of the
    // centre. Point (170, 100) is therefore on the box, and row 2 is above it, in the sky.
    Rgb sky = f.Mean(kWidth / 2, 2), centre = f.Mean(kWidth / 2 + 10, kHeight / 2 + 10);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    EXPECT_LT(Distance(centre, {0.9f, 0.1f, 0.1f}), 0.05f);
    // GL objects have to be released while their context still exists, and the context closes when
    // this function ends.
    render.ShutdownGL();
}

// Without a context nothing is drawn and nothing fails.
TEST(RenderWithoutGl, RenderIsANoOpAndReadPixelsFails) {
    World world;
    auto& render = world.GetSystem<RenderSystem>();
    GameObject::Create("Camera")->AddComponent<Camera>();
    // InitGL was never called, so this step must pass over rendering without touching GL, even
    // with a camera in the scene. That lets a world run with no display.
    world.Step(1.0f / 60);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(render.initialised());
    EXPECT_FALSE(render.ReadPixels(rgba, w, h));
}

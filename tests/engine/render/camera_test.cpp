/*
 * Checks how a camera converts between world, viewport and screen positions, then how cameras are
 * selected and what colour they clear to. Expected values assume a 1280 by 720 screen with y
 * counted from the bottom, and the z of a screen point is the distance along the camera's forward
 * axis. Perspective and orthographic cameras use the same calls, so several tests switch the mode
 * or the viewport and compare the results. The matrices are checked against those calls too.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/render/matrix4x4.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"
#include "tests/support/expect_near.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

using test::ExpectNear;

class CameraTest : public test::WorldFixture {
protected:
    Camera* MakeCamera(Vector3 position, Vector3 euler) {
        auto* cam = MakeWith<Camera>("Camera");
        cam->transform().setPosition(position);
        cam->transform().setEulerAngles(euler);
        return cam;
    }
};

TEST_F(CameraTest, CentreRayLooksAlongForwardFromTheNearPlane) {
    // The camera is moved and turned on two axes, so mixing up axes or leaving out the position
    // would show.
    Camera* cam = MakeCamera({3, 2, -10}, {15, 40, 0});
    const Ray ray = cam->ScreenPointToRay({640, 360, 0});
    ExpectNear(ray.direction, cam->transform().forward());
    // The ray starts on the near plane, not at the camera's own position.
    ExpectNear(ray.origin, cam->transform().position() + cam->transform().forward() * cam->nearClipPlane);
}

TEST_F(CameraTest, PointOnTheAxisProjectsToTheScreenCentreAtItsDistance) {
    Camera* cam = MakeCamera({3, 2, -10}, {15, 40, 0});
    const Vector3 p = cam->transform().position() + cam->transform().forward() * 7.0f;
    // The viewport runs from 0 to 1 and the screen in pixels, but z is 7 world units in both.
    ExpectNear(cam->WorldToScreenPoint(p), {640, 360, 7});
    ExpectNear(cam->WorldToViewportPoint(p), {0.5f, 0.5f, 7});
}

TEST_F(CameraTest, FieldOfViewEdgeMapsToTheTopOfTheScreen) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const float d = 20.0f;
    // The field of view is the full vertical angle, so half of it reaches the top edge: tan(30°) *
    // 20 is about 11.55. Sideways the limit is that times the aspect, about 20.5.
    const float top = std::tan(30.0f * Mathf::Deg2Rad) * d;  // default fov 60
    ExpectNear(cam->WorldToScreenPoint({0, top, d}), {640, 720, d}, 1e-2f);
    ExpectNear(cam->WorldToScreenPoint({top * cam->aspect(), 0, d}), {1280, 360, d}, 1e-2f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheScreenHeight) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 4.0f;
    // In this mode y = 4 is the top edge at any depth. The camera stands at z = -5, so a point at
    // z = 10 is 15 away and one at z = 3 is 8 away.
    ExpectNear(cam->WorldToScreenPoint({0, 4, 10}), {640, 720, 15});
    ExpectNear(cam->WorldToScreenPoint({0, -4, 3}), {640, 0, 8});
    // The right edge lies at half the height times the aspect, 4 * 1280 / 720, or about 7.11.
    // Depth 5 from z = -5 gives z = 0.
    ExpectNear(cam->ScreenToWorldPoint({1280, 360, 5}), {4.0f * 1280.0f / 720.0f, 0, 0});
    const Ray ray = cam->ScreenPointToRay({0, 0, 0});
    // Even from a corner the ray runs parallel to the view axis.
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 screen;
    };
    // The same four points go through both projections: the centre, a corner, a far point near the
    // opposite corner, and one closer than a unit.
    const Case cases[] = {
        {false, {640, 360, 5}}, {false, {0, 0, 1}}, {false, {1279, 719, 250}}, {false, {100, 600, 0.5f}},
        {true, {640, 360, 5}},  {true, {0, 0, 1}},  {true, {1279, 719, 250}},  {true, {100, 600, 0.5f}},
    };
    // Pitch, yaw and roll are all non-zero, so each part of the rotation has to be undone
    // correctly on the way back.
    Camera* cam = MakeCamera({-4, 12, 30}, {35, 200, 10});
    for (const Case& c : cases) {
        cam->orthographic = c.ortho;
        const Vector3 world = cam->ScreenToWorldPoint(c.screen);
        SCOPED_TRACE(testing::Message() << "ortho " << c.ortho << " screen " << c.screen.x << "," << c.screen.y);
        ExpectNear(cam->WorldToScreenPoint(world), c.screen, 2e-2f);
        // The ray through a screen point passes through the world point at that distance.
        const Ray ray = cam->ScreenPointToRay(c.screen);
        const Vector3 along = world - ray.origin;
        // The cross product is zero when the two vectors are parallel, so the check does not
        // depend on how far along the ray the point lies.
        ExpectNear(Vector3::Cross(along, ray.direction), Vector3::zero(), 2e-2f);
    }
}

TEST_F(CameraTest, ViewportRectHalvesThePixelWidthAndTheAspect) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The rect holds fractions of the screen. Half of 1280 is 640 pixels at full height, and the
    // aspect is taken from those pixels.
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
    EXPECT_EQ(cam->pixelRect(), Rect(640, 0, 640, 720));
    // The camera's own centre is the middle of its half of the screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 360, 10});
    // A rect reaching past the screen is clamped to it.
    cam->rect = {0.75f, -0.5f, 0.5f, 1};
    // The left edge is 0.75 * 1280 = 960, and the width is cut at the screen's edge to 320.
    // Vertically the rect spans -0.5 to 0.5, of which 0 to 360 pixels remain.
    EXPECT_EQ(cam->pixelRect(), Rect(960, 0, 320, 360));
}

TEST_F(CameraTest, TargetTextureSetsThePixelSize) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100, 16);
    // With a target texture its size replaces the screen's, so the aspect becomes 200 / 100.
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    cam->Render();
    const auto& px = cam->targetTexture->pixels();
    // The assert guards the reads of the first and last pixel, which together show that the clear
    // reached both ends of the buffer.
    ASSERT_EQ(px.size(), 200u * 100u);
    EXPECT_EQ(px[0], (Color32{255, 0, 0, 255}));
    EXPECT_EQ(px.back(), (Color32{255, 0, 0, 255}));
}

TEST_F(CameraTest, MatricesAgreeWithTheProjectionFunctions) {
    Camera* cam = MakeCamera({1, 5, -3}, {20, -30, 0});
    const Vector3 p{4, 1, 9};
    const Vector3 ndc = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(p);
    const Vector3 vp = cam->WorldToViewportPoint(p);
    // Clip coordinates run from -1 to 1, so adding 1 and halving gives the viewport's 0 to 1.
    EXPECT_NEAR((ndc.x + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, vp.y, 1e-4f);
    // View space looks down -Z.
    EXPECT_NEAR(-cam->worldToCameraMatrix().MultiplyPoint3x4(p).z, vp.z, 1e-4f);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    const Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // TRS scales first, then rotates, then moves. The point (1, 1, 1) becomes (2, 3, 4) before the
    // rotation, and (1, 2, 3) is added last.
    ExpectNear(m.MultiplyPoint({1, 1, 1}), Vector3{1, 2, 3} + Quaternion::Euler(10, 20, 30) * Vector3{2, 3, 4});
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAllCamerasSortByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera({}, {});
    ui->depth = 5;
    Camera* first = MakeCamera({}, {});
    first->gameObject().setTag("MainCamera");
    first->depth = 1;
    Camera* second = MakeCamera({}, {});
    second->gameObject().setTag("MainCamera");
    second->depth = -1;
    // The tagged camera made earlier wins although second has the lower depth, so depth plays no
    // part in choosing main. The ui camera has no tag and does not qualify.
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    first->gameObject().SetActive(false);
    // An inactive object rules its camera out just as a disabled component does.
    EXPECT_EQ(Camera::main(), second);
    // Lower depth comes first: second at -1, then ui at 5. Once active again, first goes between
    // them at 1.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, ui}));
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, first, ui}));
    Destroy(first->gameObject());
    Step();
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, SkyCamerasClearToTheSkyWhenOneIsSet) {
    Camera* cam = MakeCamera({}, {});
    cam->backgroundColor = Color::blue();
    EXPECT_EQ(cam->clearColor(), Color::blue());
    RenderSettings::skybox = Material::CreateSky("Sky", {0.2f, 0.4f, 0.8f, 1}, Color::white());
    // The sky's first colour is used, not the camera's background. Switching to SolidColor brings
    // the background back although the sky is still set.
    EXPECT_EQ(cam->clearColor(), Color(0.2f, 0.4f, 0.8f, 1));
    cam->clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(cam->clearColor(), Color::blue());
}

}  // namespace
}  // namespace fc

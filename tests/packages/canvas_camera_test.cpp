/*
 * Checks the size, format and sharing of the render texture that a canvas camera creates for a raw
 * image. The screen is set up first, then the object is built, and the texture must reach both the
 * image and the connected cameras.
 */
#include "packages/tools/canvas_camera.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/raw_image.h"
#include "tests/support/world_fixture.h"

namespace fc::Packages::Tools {
namespace {

using CanvasCameraTest = test::WorldFixture;

// The picture's scale follows the screen's density, never above what 300 dpi needs.
TEST_F(CanvasCameraTest, PictureSizeFollowsTheScreenDensity) {
    struct Case {
        int width, height;
        float dpi;
        float scale;
        int pictureWidth, pictureHeight;
    };
    // The scale is 300 / dpi, capped at 0.5. At 480 dpi the quotient 0.625 is cut to 0.5; at 750
    // it is 0.4, so 2560 x 1440 becomes 1024 x 576.
    const Case cases[] = {
        {1920, 1080, 480, 0.5f, 960, 540},
        {1920, 1080, 600, 0.5f, 960, 540},
        {2560, 1440, 750, 0.4f, 1024, 576},
        {1000, 1000, 1000, 0.3f, 300, 300},
    };
    for (const Case& c : cases) {
        // Size and density must be set before the component is added, because its texture already
        // exists right after that.
        Screen::SetResolution(c.width, c.height, false);
        Screen::SetDpi(c.dpi);
        GameObject* go = Make("canvas");
        go->AddComponent<RawImage>();
        auto* cc = go->AddComponent<CanvasCamera>();
        EXPECT_FLOAT_EQ(cc->GetScale(), c.scale) << c.dpi;
        ASSERT_TRUE(cc->renderTexture);
        EXPECT_EQ(cc->renderTexture->width(), c.pictureWidth) << c.dpi;
        EXPECT_EQ(cc->renderTexture->height(), c.pictureHeight) << c.dpi;
        EXPECT_EQ(cc->renderTexture->format(), RenderTextureFormat::RGB565);
        EXPECT_EQ(cc->renderTexture->depth(), 16);
        EXPECT_EQ(go->GetComponent<RawImage>()->texture, cc->renderTexture);
    }
    Screen::Reset();
}

TEST_F(CanvasCameraTest, SetScaleGivesTheCamerasANewPicture) {
    auto* camera = MakeWith<Camera>("Main Camera");
    GameObject* go = Make("canvas");
    go->AddComponent<RawImage>();
    // Kept inactive so that the camera list is filled before the component wakes on activation.
    go->SetActive(false);
    auto* cc = go->AddComponent<CanvasCamera>();
    cc->connectedCameras = {camera};
    go->SetActive(true);
    EXPECT_EQ(CanvasCamera::Instance(), cc);
    cc->SetScale(0.25f);
    EXPECT_EQ(camera->targetTexture, cc->renderTexture);
    // A quarter of the default width of 1280, which is why the test above resets the screen.
    EXPECT_EQ(cc->renderTexture->width(), 320);
    EXPECT_EQ(go->GetComponent<RawImage>()->texture, cc->renderTexture);
}

}  // namespace
}  // namespace fc::Packages::Tools

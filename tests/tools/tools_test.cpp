/*
 * Tests the development tools by running them in a real world, one fixture per test. Each test
 * places objects and a component, steps frames or sets keys, then checks the component's public
 * fields, the recorded GUI calls, the log or the files written to the fixture's temporary data
 * folder. The order of set-up matters in several tests, because a component's Awake has already
 * run when MakeWith or AddComponent returns. The last test calls the pixel conversion directly and
 * needs no frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/gui_system.h"
#include "tests/support/world_fixture.h"
#include "tools/camera_gui.h"
#include "tools/guy_fps.h"
#include "tools/make_billboard.h"
#include "tools/optimizer.h"
#include "tools/take_screenshot.h"

namespace firecity {
namespace {

using ToolsTest = fc::test::WorldFixture;

TEST_F(ToolsTest, FrameRateReadoutAveragesEachHalfSecondAndKeepsTheLongestFrame) {
    auto* fps = MakeWith<GuyFPS>("fps");
    // 33 frames of 1/60 s: the half-second interval ends at about the 30th, so one readout has
    // been written.
    StepSeconds(0.55f);
    EXPECT_EQ(fps->format, "60.00 fps");
    Step(1, 0.25f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(fps->longestFrame, 0.25f);
    // Only the tail of the label is searched for, since the 0.25 s frame adds a rate of 4 to the
    // average printed in front of it.
    const fc::GuiCall* label = fc::GuiSystem::Get().lastFrame().Find(" | -> 0.25");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->rect.y, static_cast<float>(fc::Screen::height()) - 30);

    // A paused game has frames that take no time; they do not spoil the readout.
    fc::Time::setTimeScale(0.0f);
    // Update returns early on these frames, so the interval under way is neither advanced nor
    // averaged with them.
    Step(30);
    fc::Time::setTimeScale(1.0f);
    // 36 frames are more than enough to finish the interval that the pause interrupted. The long
    // frame belonged to an earlier one, so the average is 60 again.
    StepSeconds(0.6f);
    EXPECT_EQ(fps->format, "60.00 fps");
}

TEST_F(ToolsTest, ScreenshotsTakeTheNextFreeNumber) {
    const auto folder = TakeScreenshot::Folder();
    std::filesystem::create_directories(folder);
    // A text file will do, as the numbering looks only at whether the path exists. The word inside
    // shows at the end whether the file was overwritten.
    std::ofstream(folder / "screenshot1.png") << "old";
    std::ofstream(folder / "screenshot2.png") << "old";
    auto* shots = MakeWith<TakeScreenshot>("shots");
    fc::Input::SetKey(fc::KeyCode::F12, true);
    Step();
    fc::Input::SetKey(fc::KeyCode::F12, false);
    Step();
    EXPECT_TRUE(std::filesystem::exists(folder / "screenshot3.png"));
    fc::Input::SetKey(fc::KeyCode::F9, true);
    Step();
    // The first press counted past 1 and 2 to reach 3, and the count carries on from there.
    EXPECT_EQ(shots->screenshotCount, 4);
    EXPECT_TRUE(std::filesystem::exists(folder / "screenshot4.png"));
    std::ifstream first(folder / "screenshot1.png");
    std::string kept;
    first >> kept;
    EXPECT_EQ(kept, "old") << "an earlier picture is never written over";
}

TEST_F(ToolsTest, OptimizerShowsNearObjectsAndHidesFarOnes) {
    fc::GameObject* nearby = Make("near");
    nearby->setTag("Optimizer");
    // Squared horizontal distance is 49 * 49 = 2401, under the limit of 2500. With the height it
    // would be 2401 + 900 = 3301, and the object would count as far.
    nearby->transform().setPosition({49, 30, 0});
    fc::GameObject* far = Make("far");
    far->setTag("Optimizer");
    // 51 * 51 = 2601, just over the limit.
    far->transform().setPosition({0, 0, 51});
    nearby->SetActive(true);
    fc::Ref<fc::GameObject> nearRef = nearby;
    auto* optimizer = MakeWith<Optimizer>("optimizer");
    optimizer->dist = 2500;
    optimizer->steps = 1;
    // The optimizer listed its objects in Awake, so hiding this one now leaves it on the list, to
    // be shown again when its turn comes.
    nearby->SetActive(false);
    Step();
    EXPECT_EQ(optimizer->x, 1) << "the first frame starts with the second entry";
    EXPECT_FALSE(far->activeSelf());
    EXPECT_FLOAT_EQ(optimizer->d, 2601);
    // With two entries, x wraps from 1 to 0, which is the near object.
    Step();
    EXPECT_TRUE(nearRef->activeSelf()) << "height does not count: 49 units away is near";

    auto* lonely = MakeWith<Optimizer>("lonely");
    lonely->gos.clear();
    lonely->steps = 3;
    // Update returns on an empty list before taking any of the three steps, so x is not moved.
    Step();
    EXPECT_EQ(lonely->x, 0);
}

TEST_F(ToolsTest, DemonstrationScreenCountsAndDrawsOnlyTheSceneButtonWithoutStats) {
    // The tagged objects must exist before the component is added, because Awake counts them once.
    for (int i = 0; i < 3; ++i) Make("node")->setTag("Node");
    Make("walker")->setTag("Player");
    fc::GameObject* cam = Make("Camera");
    cam->AddComponent<fc::Camera>();
    auto* gui = cam->AddComponent<CameraGUI>();
    EXPECT_EQ(gui->x, 3);
    EXPECT_EQ(gui->y, 1);
    Step();
    EXPECT_EQ(fc::GuiSystem::Get().lastFrame().calls.size(), 1u);
    gui->stats = true;
    Step();
    EXPECT_NE(fc::GuiSystem::Get().lastFrame().Find("# if nodes = 3"), nullptr);
    EXPECT_NE(fc::GuiSystem::Get().lastFrame().Find("# if AI = 1"), nullptr);
}

TEST_F(ToolsTest, BillboardTurnsBlackTransparentAndWritesUnderTheDataFolder) {
    fc::GameObject* cam = Make("Camera");
    auto* camera = cam->AddComponent<fc::Camera>();
    camera->clearFlags = fc::CameraClearFlags::SolidColor;
    // Black, so that the empty area around the white box is what the tool makes transparent.
    camera->backgroundColor = fc::Color(0, 0, 0, 1);
    fc::GameObject* box = fc::CreatePrimitive(fc::PrimitiveType::Cube, "box", fc::Color::white());
    auto* billboard = MakeWith<MakeBillboard>("billboard");
    billboard->imageWidth = 64;
    billboard->imageHeight = 32;
    billboard->objectToRender = box;
    // Start launches the capture, which waits for the end of a frame before it reads any pixels.
    Step(2);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    const auto path = fc::Application::persistentDataPath() / "Billboards" / "billboard.png";
    ASSERT_TRUE(std::filesystem::exists(path)) << "the folder is made when missing";
    EXPECT_TRUE(log().Contains("PATH: " + path.string()));
    EXPECT_EQ(log().Count("BillboardScriptStart"), 1);
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The PNG header holds the width in bytes 16 to 19 and the height in 20 to 23, high byte
    // first, so for sizes under 256 the last byte of each is enough. Byte 25 is the colour type,
    // and 6 means colour with alpha.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[19], 64) << "width";
    EXPECT_EQ(png[23], 32) << "height";
    EXPECT_EQ(png[25], 6) << "with an alpha channel";

    auto* idle = MakeWith<MakeBillboard>("idle");
    (void)idle;
    Step(2);
    EXPECT_EQ(log().Count("BillboardScriptStart"), 1) << "nothing to photograph, nothing logged";
}

TEST_F(ToolsTest, OnlyExactBlackBecomesTransparent) {
    fc::Texture2D picture(3, 1, fc::TextureFormat::ARGB32, false);
    picture.SetPixel(0, 0, fc::Color(0, 0, 0, 1));
    // One step of an 8-bit channel above black, the smallest difference that the format can hold.
    picture.SetPixel(1, 0, fc::Color(0, 0, 1.0f / 255.0f, 0.5f));
    // Starts with zero alpha, to show that the old alpha is replaced and not kept.
    picture.SetPixel(2, 0, fc::Color(1, 0.5f, 0, 0));
    MakeBillboard::BlackToTransparent(picture, fc::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(picture.GetPixel(0, 0).a, 0.0f);
    EXPECT_NEAR(picture.GetPixel(0, 0).b, 0.6f, 0.01f) << "the transparent colour is the background's";
    EXPECT_EQ(picture.GetPixel(1, 0).a, 1.0f) << "near black stays, made opaque";
    EXPECT_EQ(picture.GetPixel(2, 0).a, 1.0f);
}

}  // namespace
}  // namespace firecity

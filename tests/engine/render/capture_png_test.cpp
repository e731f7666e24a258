/*
 * Checks texture pixels, PNG encoding and screen capture down to single bytes. PNG headers are
 * read by hand and the image is decoded with stb_image, so the encoder is not judged by its own
 * code. Texture rows count from the bottom and PNG rows from the top, so expected y values swap
 * between the two. ReadPixels can draw on camera viewports, an active render texture or an
 * installed source, while screenshots wait in a queue until the frame ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture2d.h"
#include "tests/support/world_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace fc {
namespace {

// PNG stores integers with the most significant byte first. Each byte is widened before the shift
// so that the top one does not overflow a signed int. The caller must make sure that at + 3 is
// inside the buffer.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}

// Checks the signature and the IHDR chunk by hand.
void ExpectPngHeader(const std::vector<uint8_t>& png, uint32_t width, uint32_t height, uint8_t colourType) {
    // 33 bytes are the 8-byte signature plus the IHDR chunk: 4 for length, 4 for type, 13 of data
    // and 4 of checksum. A failed assert leaves only this helper, and the calling test goes on.
    ASSERT_GE(png.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(png[i], signature[i]) << "signature byte " << i;
    EXPECT_EQ(BigEndian(png, 8), 13u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), width);
    EXPECT_EQ(BigEndian(png, 20), height);
    EXPECT_EQ(png[24], 8) << "bit depth";
    // In PNG, type 6 is RGB with alpha and type 2 is RGB without.
    EXPECT_EQ(png[25], colourType);
}

struct Decoded {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // top-down, as the file stores it
    Color32 At(int x, int yFromTop) const {
        // Four bytes per pixel, row by row: At(0, 1) in an image 3 wide starts at (1 * 3 + 0) * 4
        // = 12. Nothing is checked against the size, so tests assert the dimensions first.
        const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

Decoded Decode(const std::vector<uint8_t>& png) {
    Decoded d;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a PNG without alpha comes back with
    // alpha 255. The returned buffer belongs to stb and is freed after copying; on failure it is
    // null and rgba stays empty.
    unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.w, &d.h, &channels, 4);
    if (px != nullptr) {
        d.rgba.assign(px, px + static_cast<size_t>(d.w) * static_cast<size_t>(d.h) * 4);
        stbi_image_free(px);
    }
    return d;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    // Binary mode keeps line-end bytes in the PNG from being translated on platforms that do so. A
    // file that cannot be opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using CaptureTest = test::WorldFixture;

TEST_F(CaptureTest, EncodeToPngWritesTheSizeAndFlipsRowsTopDown) {
    Texture2D tex(3, 2, TextureFormat::ARGB32, false);
    tex.SetPixel(0, 0, Color::red());    // bottom-left
    tex.SetPixel(2, 1, Color::green());  // top-right
    tex.SetPixel(1, 1, {0, 0, 1, 0.5f});
    tex.Apply();
    const std::vector<uint8_t> png = tex.EncodeToPNG();
    ExpectPngHeader(png, 3, 2, 6);
    const Decoded d = Decode(png);
    ASSERT_EQ(d.w, 3);
    ASSERT_EQ(d.h, 2);
    // Texture row 0 is the bottom one, which in a two-row PNG is row 1.
    EXPECT_EQ(d.At(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(d.At(2, 0), (Color32{0, 255, 0, 255}));
    // Alpha 0.5 * 255 = 127.5 is rounded up to 128, and the blue is not scaled by it.
    EXPECT_EQ(d.At(1, 0), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(d.At(1, 1), (Color32{0, 0, 0, 0})) << "a fresh texture is clear";
}

TEST_F(CaptureTest, PixelAccessClampsReadsAndIgnoresWritesOutside) {
    Texture2D tex(2, 2);
    tex.SetPixel(1, 1, Color::white());
    // Were this write clamped like a read, it would turn (1, 1) red and the next check would fail.
    tex.SetPixel(5, 5, Color::red());
    EXPECT_EQ(tex.GetPixel(9, 9), Color::white());
    // This read clamps to (0, 0), which was never written and so is still clear.
    EXPECT_EQ(tex.GetPixel(-1, 0), Color::clear());
    const auto before = tex.version();
    tex.Apply();
    EXPECT_GT(tex.version(), before);
    // Four pixels are needed for a 2 by 2 texture, so three are reported in the log.
    tex.SetPixels32(std::vector<Color32>(3));
    EXPECT_TRUE(log().Contains("SetPixels32"));
    // Channels are clamped before conversion: 1.5 gives 255 and -1 gives 0.
    EXPECT_EQ(ToColor32({1.5f, -1, 0.5f, 1}), (Color32{255, 0, 128, 255}));
}

TEST_F(CaptureTest, ReadPixelsFromTheHeadlessScreenSeesCameraViewports) {
    Screen::SetResolution(200, 100, false);
    auto* cam = MakeWith<Camera>("Camera");
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 0, 0};
    // The fractions give a viewport of 50 by 40 pixels, so (49, 39) is its last pixel and x = 50
    // or y = 40 is just outside.
    cam->rect = {0, 0, 50.0f / 200.0f, 40.0f / 100.0f};
    Texture2D shot(60, 50);
    shot.ReadPixels({0, 0, 60, 50}, 0, 0);
    EXPECT_EQ(shot.GetPixel(0, 0), Color::red()) << "the viewport colour, made opaque";
    EXPECT_EQ(shot.GetPixel(49, 39), Color::red());
    EXPECT_EQ(shot.GetPixel(50, 39), Color::black()) << "outside every viewport";
    EXPECT_EQ(shot.GetPixel(49, 40), Color::black());
    EXPECT_FALSE(log().Contains("out of bounds"));
    // 190 + 20 = 210 goes past the screen's width of 200.
    shot.ReadPixels({190, 0, 20, 10}, 0, 0);
    EXPECT_TRUE(log().Contains("out of bounds"));
    // The resolution is static state, so it is put back for whatever runs next.
    Screen::Reset();
}

TEST_F(CaptureTest, ReadPixelsPrefersTheActiveRenderTexture) {
    auto* cam = MakeWith<Camera>("Camera");
    cam->targetTexture = std::make_shared<RenderTexture>(16, 16, 16, RenderTextureFormat::RGB565);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::green();
    // The camera has to render before the read, since that is what fills the texture.
    cam->Render();
    RenderTexture::active = cam->targetTexture;
    Texture2D shot(16, 16);
    shot.ReadPixels({0, 0, 16, 16}, 0, 0);
    // The active texture is a static shared pointer. Clearing it releases the texture and stops
    // later reads from being directed to it.
    RenderTexture::active.reset();
    EXPECT_EQ(shot.GetPixel(8, 8), Color::green());
}

TEST_F(CaptureTest, AnInstalledSourceReplacesTheHeadlessScreen) {
    // A source sets the size and the pixels itself and returns true when it has delivered an
    // image.
    ScreenCapture::SetSource([](std::vector<Color32>& px, int& w, int& h) {
        w = 2;
        h = 1;
        px = {{1, 2, 3, 255}, {4, 5, 6, 255}};
        return true;
    });
    Texture2D shot(2, 1);
    shot.ReadPixels({0, 0, 2, 1}, 0, 0);
    // An empty function removes the source again, so later tests get the headless screen.
    ScreenCapture::SetSource({});
    EXPECT_EQ(shot.GetPixels32()[1], (Color32{4, 5, 6, 255}));
}

TEST_F(CaptureTest, ScreenshotIsWrittenAtTheEndOfTheFrameIntoNewFolders) {
    auto* cam = MakeWith<Camera>("Camera");
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::blue();
    const auto file = dataDir().path() / "shots" / "deep" / "screenshot1.png";
    ScreenCapture::CaptureScreenshot(file.string());
    EXPECT_FALSE(std::filesystem::exists(file)) << "written when the frame ends";
    EXPECT_EQ(ScreenCapture::pendingCount(), 1);
    // The frame's end writes the file and must also create the two missing folders above it.
    Step();
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::vector<uint8_t> png = ReadFile(file);
    // Screenshots are stored without alpha, hence colour type 2.
    ExpectPngHeader(png, 1280, 720, 2);
    const Decoded d = Decode(png);
    ASSERT_EQ(d.w, 1280);
    EXPECT_EQ(d.At(640, 360), (Color32{0, 0, 255, 255}));
}

TEST_F(CaptureTest, AnUnwritableScreenshotIsLoggedNotThrown) {
    const auto blocker = dataDir().path() / "file";
    // The path names a plain file where a folder is needed, so nothing can be created beneath it.
    // The temporary stream closes at the end of this statement, before the step runs.
    std::ofstream(blocker) << "x";
    ScreenCapture::CaptureScreenshot((blocker / "shot.png").string());
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(log().Contains("Failed to store screenshot"));
    // A failed request leaves the queue too, so it is not tried again on the next frame.
    EXPECT_EQ(ScreenCapture::pendingCount(), 0);
}

}  // namespace
}  // namespace fc

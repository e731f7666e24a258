// The rendering tools in the window, under a virtual X server with Mesa's
// software renderer: the 3D view drawn through the reduced-scale canvas, the
// billboard picture and a numbered screenshot written with their sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Width and height from a PNG file's header; 0, 0 when it is not one.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
    const auto be = [&b](size_t at) {
        return static_cast<int>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
    };
    return {be(16), be(20)};
}

TEST(WindowTools, CanvasBillboardAndNumberedScreenshot) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb and xauth)";
    const char* binDir = std::getenv("FC_TEST_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const std::filesystem::path game = std::filesystem::path(binDir) / "app" / "firecity";
    fc::test::TempDir dir;
    const std::filesystem::path shot = dir.path() / "canvas.png";
    // As in the screenshot test, the windowed child leaves the GL driver's own allocations to it.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1024x768x24' env LIBGL_ALWAYS_SOFTWARE=1 "
        "ASAN_OPTIONS=detect_leaks=0 '" +
        game.string() + "' --scene CanvasDemo --frames 32 --width 800 --height 600 --data-dir '" + dir.path().string() +
        "' --screenshot '" + shot.string() + "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) {
        std::ifstream out(dir.path() / "out.txt");
        FAIL() << command << "\nexit status " << status << ":\n"
               << std::string(std::istreambuf_iterator<char>(out), {});
    }
    EXPECT_EQ(PngSize(shot), std::make_pair(800, 600)) << "the canvas is stretched over the whole window";
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    int red = 0, green = 0;
    for (int i = 0; i < w * h; ++i) {
        const int r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2];
        if (r > 140 && g < 70 && b < 70) ++red;
        if (g > r + 20 && g > b + 20) ++green;
    }
    stbi_image_free(px);
    EXPECT_GT(red, w * h / 100) << "the box is not in the canvas's picture";
    EXPECT_GT(green, w * h / 10) << "the ground is not in the canvas's picture";
    EXPECT_EQ(PngSize(dir.path() / "Billboards" / "billboard.png"), std::make_pair(512, 512));
    EXPECT_EQ(PngSize(dir.path() / "screenshots" / "screenshot1.png"), std::make_pair(800, 600));
}

}  // namespace

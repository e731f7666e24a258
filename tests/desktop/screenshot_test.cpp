// The built game under a virtual X server with Mesa's software renderer:
// --screenshot draws the game scene into the window and writes the last frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

// Our own decoder copy, kept internal so it meets no other stb in the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(WindowScreenshot, GameSceneIsDrawnAtTheWindowSize) {
    if (!OnPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb and xauth); no window test";
    const char* binDir = std::getenv("FC_TEST_BIN_DIR");
    ASSERT_NE(binDir, nullptr) << "FC_TEST_BIN_DIR names the build folder";
    const std::filesystem::path game = std::filesystem::path(binDir) / "app" / "firecity";
    ASSERT_TRUE(std::filesystem::exists(game)) << game;

    fc::test::TempDir dir;
    const std::filesystem::path shot = dir.path() / "shot.png";
    // Under the sanitizers the GL driver and D-Bus leave allocations of their own at exit; the
    // leak check of our code is the rest of the suite's, so the windowed child skips it.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1024x768x24' env LIBGL_ALWAYS_SOFTWARE=1 "
        "ASAN_OPTIONS=detect_leaks=0 '" +
        game.string() + "' --scene GameMenu --frames 40 --width 800 --height 450 --seed 3" + " --data-dir '" +
        dir.path().string() + "' --screenshot '" + shot.string() + "' > '" + (dir.path() / "out.txt").string() +
        "' 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) {
        std::ifstream out(dir.path() / "out.txt");
        FAIL() << command << "\nexit status " << status << ", it printed:\n"
               << std::string(std::istreambuf_iterator<char>(out), {});
    }
    ASSERT_TRUE(std::filesystem::exists(shot));

    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    std::set<unsigned> colours;
    int red = 0, shadedGrey = 0, litGrey = 0;
    for (int i = 0; i < w * h; ++i) {
        const int r = pixels[3 * i], g = pixels[3 * i + 1], b = pixels[3 * i + 2];
        colours.insert(static_cast<unsigned>(r << 16 | g << 8 | b));
        // The fire engine fills the middle of the chase view.
        if (r > 140 && g < 60 && b < 60) ++red;
        // Road and pavement are grey: in the sun they are light, in a shadow dark.
        const bool grey = std::abs(r - g) < 14 && std::abs(g - b) < 18;
        const int luma = (r * 3 + g * 6 + b) / 10;
        if (grey && luma > 25 && luma < 85) ++shadedGrey;
        if (grey && luma > 135) ++litGrey;
    }
    stbi_image_free(pixels);
    // Textured walls, roads and sky give thousands of colours where flat boxes gave a few dozen.
    EXPECT_GT(colours.size(), 10000u) << "the picture is flat";
    EXPECT_GT(red, w * h / 100) << "no red fire engine in view";
    EXPECT_GT(shadedGrey, w * h / 200) << "no shadowed ground";
    EXPECT_GT(litGrey, w * h / 200) << "no sunlit ground";
}

}  // namespace

// Where the window draws the retained UI: canvases with a 1280 x 720
// reference resolution (matched half on width, half on height, as the game's
// HUD is made) on 4:3, 16:9 and 21:9 windows, elements anchored to corners,
// edges and the centre, drawn through the ImGui painter into pixels with the
// origin top-left.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/gl/gl_renderer.h"
#include "engine/backends/gl/ui_painter.h"
#include "engine/platform/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

struct Window {
    const char* name;
    int width, height;
    float scale;  // sqrt(width / 1280 * height / 720)
};

const Window kWindows[] = {
    {"FourByThree", 1024, 768, 0.9237604f},
    {"SixteenByNine", 1280, 720, 1.0f},
    {"TwentyOneByNine", 2560, 1080, 1.7320508f},
};

struct Element {
    const char* name;
    Vector2 anchor;  // also the pivot, as the HUD places its elements
    Vector2 position;
    Vector2 size;
};

const Element kElements[] = {
    {"TopLeftScore", {0, 1}, {20, -12}, {320, 40}},        {"TopRightPause", {1, 1}, {-16, -12}, {70, 64}},
    {"BottomCentreGetOut", {0.5f, 0}, {0, 24}, {200, 64}}, {"CentrePanel", {0.5f, 0.5f}, {0, 40}, {760, 260}},
    {"BottomRightPedal", {1, 0}, {-24, 24}, {120, 160}},
};

struct Box {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
};

class UiLayoutTest : public test::WorldFixture, public ::testing::WithParamInterface<std::tuple<Window, Element>> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        context_ = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the test
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::DestroyContext(context_);
        Screen::Reset();
        WorldFixture::TearDown();
    }

    GameObject* MakeHud() {
        GameObject* canvas = Make("HUD");
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = 0.5f;
        return canvas;
    }

    Image* Place(GameObject& canvas, const Element& e) {
        GameObject* go = Make(e.name);
        go->transform().SetParent(&canvas.transform(), false);
        RectTransform& rt = RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = rt.pivot = e.anchor;
        rt.anchoredPosition = e.position;
        rt.sizeDelta = e.size;
        return go->AddComponent<Image>();
    }

    // What the painter puts on screen, as the box around its vertices.
    Box Paint(int width, int height, const std::vector<WorldLabel>& labels = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        UiPainter painter(nullptr, nullptr);
        painter.Paint(list, width, height, labels, nullptr);
        Box b;
        for (const ImDrawVert& v : list.VtxBuffer) {
            b.x0 = std::min(b.x0, v.pos.x);
            b.y0 = std::min(b.y0, v.pos.y);
            b.x1 = std::max(b.x1, v.pos.x);
            b.y1 = std::max(b.y1, v.pos.y);
        }
        ImGui::EndFrame();
        return b;
    }

    ImGuiContext* context_ = nullptr;
};

TEST_P(UiLayoutTest, AnchoredElementKeepsItsCornerAndScalesWithTheWindow) {
    const auto& [window, element] = GetParam();
    Screen::SetResolution(window.width, window.height, false);
    GameObject* hud = MakeHud();
    Place(*hud, element);
    ASSERT_NEAR(hud->GetComponent<Canvas>()->scaleFactor(), window.scale, 1e-4f);

    const float s = window.scale;
    const auto w = static_cast<float>(window.width), h = static_cast<float>(window.height);
    // Bottom-up: the pivot sits at the anchor point plus the scaled offset.
    const float pivotX = element.anchor.x * w + element.position.x * s;
    const float pivotY = element.anchor.y * h + element.position.y * s;
    const float left = pivotX - element.anchor.x * element.size.x * s;
    const float bottom = pivotY - element.anchor.y * element.size.y * s;
    const float top = h - (bottom + element.size.y * s);

    const Box b = Paint(window.width, window.height);
    EXPECT_NEAR(b.x0, left, 0.01f);
    EXPECT_NEAR(b.x1, left + element.size.x * s, 0.01f);
    EXPECT_NEAR(b.y0, top, 0.01f);
    EXPECT_NEAR(b.y1, top + element.size.y * s, 0.01f);
    // Whatever the shape of the window, the HUD stays on it.
    EXPECT_GE(b.x0, 0.0f);
    EXPECT_LE(b.x1, w);
    EXPECT_GE(b.y0, 0.0f);
    EXPECT_LE(b.y1, h);
}

INSTANTIATE_TEST_SUITE_P(Windows, UiLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(kElements)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A label over a marker near the screen's edge is moved in until it fits, never cut by the edge; one
// whose point has left the screen is not drawn at all.
TEST_F(UiLayoutTest, WorldLabelsNearTheEdgeStayWholeOnTheScreen) {
    Screen::SetResolution(1280, 720, false);
    struct Case {
        const char* name;
        Vector2 point;
        bool drawn;
    };
    const Case cases[] = {
        {"middle", {640, 300}, true},       {"left edge", {10, 300}, true},        {"right edge", {1275, 300}, true},
        {"top edge", {640, 2}, true},       {"bottom edge", {640, 718}, true},     {"corner", {1279, 719}, true},
        {"off the left", {-5, 300}, false}, {"off the right", {1290, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldLabel label;
        label.text = "DELIVER THE VAN";
        label.position = c.point;
        label.pixelHeight = 40.0f;
        label.color = Color::white();
        label.anchor = TextMesh::Anchor::MiddleCenter;
        label.alignment = TextMesh::Alignment::Center;
        const Box b = Paint(1280, 720, {label});
        if (!c.drawn) {
            EXPECT_EQ(b.x0, FLT_MAX);
            continue;
        }
        ASSERT_NE(b.x0, FLT_MAX);
        EXPECT_GT(b.x1 - b.x0, 200.0f);  // the whole text, not a sliver of it
        EXPECT_GE(b.x0, 0.0f);
        EXPECT_LE(b.x1, 1280.0f);
        EXPECT_GE(b.y0, 0.0f);
        EXPECT_LE(b.y1, 720.0f);
    }
    // Away from the edges it sits centred on its point, as anchored.
    WorldLabel label;
    label.text = "SURVIVE";
    label.position = {640, 300};
    label.pixelHeight = 40.0f;
    label.color = Color::white();
    label.anchor = TextMesh::Anchor::MiddleCenter;
    const Box b = Paint(1280, 720, {label});
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 640.0f, 2.0f);
}

TEST_F(UiLayoutTest, StretchedElementFollowsTheWindowEdgesWithItsMargins) {
    Screen::SetResolution(2560, 1080, false);
    GameObject* hud = MakeHud();
    Image* bar = Place(*hud, {"Bar", {0, 1}, {0, 0}, {0, 0}});
    RectTransform& rt = bar->rectTransform();
    // Across the whole top, 10 canvas units in from each side, 50 high.
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {-20, 50};
    const float s = std::sqrt(3.0f);
    const Box b = Paint(2560, 1080);
    EXPECT_NEAR(b.x0, 10 * s, 0.01f);
    EXPECT_NEAR(b.x1, 2560 - 10 * s, 0.01f);
    EXPECT_NEAR(b.y0, 0.0f, 0.01f);
    EXPECT_NEAR(b.y1, 50 * s, 0.01f);
}

TEST_F(UiLayoutTest, HorizontalFillDrawsItsShareFromTheChosenSide) {
    Screen::SetResolution(1280, 720, false);
    GameObject* hud = MakeHud();
    Image* bar = Place(*hud, {"wbar", {0, 1}, {20, -100}, {240, 22}});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    Box b = Paint(1280, 720);
    EXPECT_NEAR(b.x0, 20.0f, 0.01f);
    EXPECT_NEAR(b.x1, 80.0f, 0.01f);

    bar->fillOrigin = 1;
    b = Paint(1280, 720);
    EXPECT_NEAR(b.x0, 200.0f, 0.01f);
    EXPECT_NEAR(b.x1, 260.0f, 0.01f);
}

TEST_F(UiLayoutTest, HiddenAndTransparentElementsDrawNothing) {
    Screen::SetResolution(1280, 720, false);
    GameObject* hud = MakeHud();
    Image* hidden = Place(*hud, {"hidden", {0.5f, 0.5f}, {0, 0}, {100, 100}});
    hidden->gameObject().SetActive(false);
    Image* clear = Place(*hud, {"clear", {0.5f, 0.5f}, {0, 0}, {100, 100}});
    clear->color = {1, 1, 1, 0};
    const Box b = Paint(1280, 720);
    EXPECT_EQ(b.x0, FLT_MAX);
}

// A shape sprite has its own colour, as a picture would; the image's colour tints it
// (a radar blip shown in white is the red flame, one faded out is not drawn).
TEST_F(UiLayoutTest, ShapeSpritesAreDrawnInTheirOwnColourTimesTheImageColour) {
    Screen::SetResolution(1280, 720, false);
    GameObject* hud = MakeHud();
    Image* blip = Place(*hud, {"blip", {0.5f, 0.5f}, {0, 0}, {40, 40}});
    blip->sprite = Sprite::Create("blip_fire", SpriteShape::Circle, {1.0f, 0.2f, 0.1f, 1});
    blip->color = {1, 1, 1, 0.5f};
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {1280, 720};
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    UiPainter painter(nullptr, nullptr);
    painter.Paint(list, 1280, 720, {}, nullptr);
    ASSERT_FALSE(list.VtxBuffer.empty());
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(list.VtxBuffer[0].col);
    ImGui::EndFrame();
    EXPECT_NEAR(c.x, 1.0f, 0.01f);
    EXPECT_NEAR(c.y, 0.2f, 0.01f);
    EXPECT_NEAR(c.z, 0.1f, 0.01f);
    EXPECT_NEAR(c.w, 0.5f, 0.01f);
}

// A turned element turns about its pivot and carries its children round with
// it, as the radar disc turns with the engine and its blips with the disc.
TEST_F(UiLayoutTest, ATurnedElementTurnsItselfAndItsChildrenAboutItsPivot) {
    Screen::SetResolution(1280, 720, false);
    GameObject* hud = MakeHud();
    Image* disc = Place(*hud, {"radar", {0.5f, 0.5f}, {0, 0}, {200, 200}});
    disc->color = {1, 1, 1, 0};  // only the blip is drawn
    GameObject* blip = Make("blip");
    blip->transform().SetParent(&disc->transform(), false);
    RectTransform& rt = RectTransform::Of(*blip);
    rt.anchoredPosition = {0, 80};  // straight up from the centre
    rt.sizeDelta = {10, 30};        // tall and thin, so its own turn shows
    blip->AddComponent<Image>();

    // A quarter turn counter-clockwise: up goes to the left, and the blip lies on its side.
    disc->transform().setLocalEulerAngles({0, 0, 90});
    Box b = Paint(1280, 720);
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 640 - 80, 0.05f);
    EXPECT_NEAR((b.y0 + b.y1) * 0.5f, 360, 0.05f);
    EXPECT_NEAR(b.x1 - b.x0, 30, 0.05f);
    EXPECT_NEAR(b.y1 - b.y0, 10, 0.05f);
    // Hits follow the turn too.
    EXPECT_TRUE(rt.screenRect().Contains({640 - 80, 360}));

    // Turned the other way by its own angle as well, the blip stands upright again.
    blip->transform().setLocalEulerAngles({0, 0, -90});
    b = Paint(1280, 720);
    EXPECT_NEAR(b.x1 - b.x0, 10, 0.05f);
    EXPECT_NEAR(b.y1 - b.y0, 30, 0.05f);
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 640 - 80, 0.05f);

    // A half turn puts it straight below the centre.
    blip->transform().setLocalEulerAngles({0, 0, 0});
    disc->transform().setLocalEulerAngles({0, 0, 180});
    b = Paint(1280, 720);
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 640, 0.05f);
    EXPECT_NEAR((b.y0 + b.y1) * 0.5f, 360 + 80, 0.05f);
}

TEST(RichText, MarkupIsDroppedAndOtherAngleBracketsKept) {
    EXPECT_EQ(StripRichText("<b>Score</b>: <color=#ff0000>12</color>"), "Score: 12");
    EXPECT_EQ(StripRichText("<size=30>big</size> 3 < 4 > 2"), "big 3 < 4 > 2");
    EXPECT_EQ(StripRichText("<unknown>"), "<unknown>");
}

}  // namespace
}  // namespace fc

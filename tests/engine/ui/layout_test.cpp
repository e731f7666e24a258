/*
 * Checks how canvas scaling, anchors, pivots and parent scale turn layout settings into screen
 * rectangles, and in what order graphics are drawn. Each test starts on the 800x600 screen set by
 * the fixture, builds canvases and elements through its helpers, then reads the computed results
 * back. Rectangles are x, y, width and height, with the origin at the bottom-left. Screen size and
 * layout fields change between checks without a frame being stepped, so the results must follow
 * the current settings at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fc {
namespace {

using Layout = test::UiFixture;

// The tolerance of 0.01 pixel absorbs the rounding in the expected tables, such as 1566.6616 for
// 1920 - 170 * 2.078461. The trace names the rectangle in a failure, which would otherwise point
// at these shared lines alone.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// The expected rects are in screen pixels, already multiplied by scale. At 21:9 the corner button
// is 160 * 2.4 = 384 wide, so its left edge is 2560 - 24 - 384 = 2152.
struct ScreenCase {
    const char* name;
    int width, height;
    float scale;      // 800x600 reference, match 0.5
    Rect corner;      // 160x60 button, 10 units in from the bottom-right corner
    Rect panel;       // stretched to the canvas with a 20 unit margin
    Rect panelChild;  // 50x50, 5 units in from the panel's top-left corner
};

TEST_F(Layout, ReferenceResolutionAndAnchorsOnEveryScreenShape) {
    const std::vector<ScreenCase> cases = {
        {"4:3 reference", 800, 600, 1.0f, {630, 10, 160, 60}, {20, 20, 760, 560}, {25, 525, 50, 50}},
        {"4:3 larger",
         1024,
         768,
         1.28f,
         {806.4f, 12.8f, 204.8f, 76.8f},
         {25.6f, 25.6f, 972.8f, 716.8f},
         {32, 672, 64, 64}},
        {"16:9",
         1920,
         1080,
         2.078461f,
         {1566.6616f, 20.7846f, 332.5538f, 124.7077f},
         {41.5692f, 41.5692f, 1836.8616f, 996.8616f},
         {51.9615f, 924.1155f, 103.923f, 103.923f}},
        {"21:9", 2560, 1080, 2.4f, {2152, 24, 384, 144}, {48, 48, 2464, 984}, {60, 900, 120, 120}},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // A match of 0.5 blends the width and height ratios as a geometric mean: 1920x1080 gives 2.4
    // and 1.8, and sqrt(2.4 * 1.8) = 2.0785, where a plain average would give 2.1.
    scaler->matchWidthOrHeight = 0.5f;
    auto* corner = MakeElement<Image>(*canvas, "Corner", {1, 0}, {-10, 10}, {160, 60});
    auto* panel = MakeElement<Image>(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // MakeElement put both anchors on the centre, so they are spread here to the parent's corners.
    // sizeDelta then adds to the parent's size: 800 - 40 = 760 wide, and the centred pivot splits
    // the 40 into 20 on each side.
    panel->rectTransform().anchorMin = {0, 0};
    panel->rectTransform().anchorMax = {1, 1};
    auto* child = MakeElement<Image>(*panel, "Child", {0, 1}, {5, -5}, {50, 50});

    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(c.width, c.height, false);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(canvas->GetComponent<RectTransform>()->screenRect(),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, "canvas covers the screen");
        ExpectRect(corner->screenRect(), c.corner, "corner button");
        EXPECT_NEAR(corner->screenRect().xMax(), c.width - 10 * c.scale, 0.01f);
        ExpectRect(panel->screenRect(), c.panel, "stretched panel");
        // The rect is relative to the pivot at the button's bottom-right corner, so x runs from
        // -160 to 0.
        ExpectRect(child->screenRect(), c.panelChild, "child of the panel");
        // Canvas units stay put: only the scale changes with the screen.
        ExpectRect(corner->rectTransform().rect(), {-160, 0, 160, 60}, "local rect");
    }
}

// Match values 0 and 1 pick the width or the height ratio alone, Expand takes the smaller of the
// two and Shrink the larger.
TEST_F(Layout, ScaleFactorForEachMatchMode) {
    struct Case {
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWidthOrHeight;
        float expected;  // on a 2560x1080 screen against 800x600: 3.2 wide, 1.8 high
    };
    using M = CanvasScaler::ScreenMatchMode;
    const auto scaled = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    const std::vector<Case> cases = {
        {scaled, M::MatchWidthOrHeight, 0.0f, 3.2f},
        {scaled, M::MatchWidthOrHeight, 1.0f, 1.8f},
        {scaled, M::MatchWidthOrHeight, 0.5f, 2.4f},
        {scaled, M::Expand, 0.0f, 1.8f},
        {scaled, M::Shrink, 0.0f, 3.2f},
        {CanvasScaler::ScaleMode::ConstantPixelSize, M::Expand, 0.0f, 2.0f},
    };
    Screen::SetResolution(2560, 1080, false);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    // Counts in the ConstantPixelSize row alone; the scaled rows would be off if this 2.0 entered
    // their result.
    scaler->scaleFactor = 2.0f;
    for (const Case& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f)
            << static_cast<int>(c.match) << " " << c.matchWidthOrHeight;
    }
    // The canvas rect is the screen in canvas units.
    scaler->uiScaleMode = scaled;
    scaler->screenMatchMode = M::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().width, 2560 / 2.4f, 0.01f);
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().height, 450.0f, 0.01f);
}

TEST_F(Layout, ParentScaleAndPlainObjectsInTheChain) {
    Canvas* canvas = MakeCanvas();  // 800x600, scale 1
    auto* panel = MakeElement<Image>(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 100});
    // A plain object between panel and child passes the panel's rect on.
    GameObject* holder = Make("Holder");
    holder->transform().SetParent(&panel->transform(), false);
    GameObject* go = Make("Child");
    go->transform().SetParent(&holder->transform(), false);
    auto* child = go->AddComponent<Image>();
    RectTransform& rt = child->rectTransform();
    rt.anchorMin = rt.anchorMax = {1, 1};
    // With pivot and anchors at the top-right, the child's own corner sits on the panel's at (500,
    // 350), so its origin is 500 - 20 = 480 and 350 - 10 = 340.
    rt.pivot = {1, 1};
    rt.sizeDelta = {20, 10};
    ExpectRect(child->screenRect(), {480, 340, 20, 10}, "top-right of the panel");

    // Scaling the panel scales its children around the panel's pivot (the screen centre).
    panel->transform().setLocalScale({2, 2, 1});
    ExpectRect(panel->screenRect(), {200, 200, 400, 200}, "scaled panel");
    ExpectRect(child->screenRect(), {560, 380, 40, 20}, "child of the scaled panel");

    // Placing by screen point moves anchoredPosition so the pivot lands there.
    rt.setScreenPosition({500, 350});
    EXPECT_NEAR(rt.screenPosition().x, 500, 0.01f);
    EXPECT_NEAR(rt.screenPosition().y, 350, 0.01f);
    // The offset is in the panel's units, measured from its scaled top-right corner at (600, 400):
    // (500 - 600) / 2 = -50 and (350 - 400) / 2 = -25.
    EXPECT_NEAR(rt.anchoredPosition.x, -50, 0.01f);
    EXPECT_NEAR(rt.anchoredPosition.y, -25, 0.01f);
}

TEST_F(Layout, ElementsGetARectTransformWhenTheyWake) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = Make("Label");
    go->transform().SetParent(&canvas->transform(), false);
    go->AddComponent<Text>();
    ASSERT_NE(go->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
    EXPECT_EQ(go->GetComponent<RectTransform>()->sizeDelta, Vector2(100, 100));
    ExpectRect(go->GetComponent<RectTransform>()->screenRect(), {350, 250, 100, 100}, "centred by default");
}

TEST_F(Layout, DrawListFollowsCanvasOrderThenHierarchy) {
    Canvas* hud = MakeCanvas("Hud", 1);
    Canvas* back = MakeCanvas("Back", 0);  // newer but lower: drawn first
    MakeElement<Image>(*back, "Sky", {0.5f, 0.5f}, {0, 0}, {800, 600});
    auto* panel = MakeElement<Image>(*hud, "Panel", {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* hidden = MakeElement<Image>(*panel, "Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* box = MakeElement<Image>(*panel, "Box", {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto* check = MakeElement<Image>(*box, "Check", {0.5f, 0.5f}, {0, 0}, {30, 30});
    MakeElement<Text>(*hud, "Title", {0.5f, 1}, {0, 0}, {200, 40});
    // A disabled graphic drops out of the draw list, while the checkmark below stays in it with
    // zero alpha.
    hidden->setEnabled(false);
    // No target graphic is assigned, so the disabled tint is expected on the Image of the toggle's
    // own object, Box.
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->setIsOn(false);
    toggle->interactable = false;

    const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    ASSERT_EQ(canvases, (std::vector<Canvas*>{back, hud}));
    std::vector<UiDrawItem> items;
    // The list covers one canvas, so Sky is absent. A parent comes before its children, and a
    // whole subtree before the next sibling, which puts Check ahead of Title.
    hud->CollectDrawList(items);
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) names.push_back(item.graphic->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Box", "Check", "Title"}));
    EXPECT_EQ(items[1].color, toggle->colors.disabledColor) << "a control tints its target graphic";
    EXPECT_EQ(items[2].color.a, 0.0f) << "the checkmark of an off toggle";
    ExpectRect(items[3].screenRect, {300, 560, 200, 40}, "title at the top");
}

}  // namespace
}  // namespace fc

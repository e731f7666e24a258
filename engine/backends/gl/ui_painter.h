#pragma once
// Draws everything flat on top of the 3D picture with Dear ImGui's draw
// lists: the retained UI canvases (texts, images with their sprite shapes,
// raw images), the immediate-mode GUI calls of the frame and the 3D texts the
// renderer placed on screen. Coordinates handed to ImGui are drawable pixels
// with the origin top-left; the engine's screen rects run bottom-up.
#include <imgui.h>

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_types.h"

namespace fc {

class Canvas;
struct GuiCall;
struct GuiFrame;
struct WorldLabel;

class UiPainter {
public:
    // The GL texture that shows a texture (0: none), as the renderer keeps them.
    using TextureLookup = std::function<unsigned(const TexturePtr&)>;
    // font may be null (ImGui's current font is used then).
    UiPainter(TextureLookup textures, ImFont* font) : textures_(std::move(textures)), font_(font) {}

    // The 3D texts first (they belong to the world), then the canvases bottom
    // first, then the GUI calls on top.
    void Paint(ImDrawList& list, int screenWidth, int screenHeight, const std::vector<WorldLabel>& labels,
               const GuiFrame* gui);

    // A text laid out in a top-left rect: wrapped at the rect's width when
    // wrap is set, aligned by anchor; returns the size the block takes.
    ImVec2 DrawText(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max, float size, TextAnchor anchor,
                    ImU32 color, bool wrap, float lineSpacing = 1.0f, bool shadow = true) const;
    static void DrawShape(ImDrawList& list, SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 color);
    static void DrawMarks(ImDrawList& list, const std::vector<SpriteMark>& marks, ImVec2 min, ImVec2 max, ImU32 color);

private:
    void PaintCanvas(ImDrawList& list, const Canvas& canvas, int screenHeight);
    void PaintGuiCall(ImDrawList& list, const GuiCall& call);
    void PaintTexture(ImDrawList& list, const TexturePtr& texture, ImVec2 min, ImVec2 max, Rect uv, ImU32 color);
    ImFont* font() const;

    TextureLookup textures_;
    ImFont* font_;
};

// Plain text without markup: <b>, <i>, <size=..>, <color=..> and their ends removed.
std::string StripRichText(std::string_view text);
ImU32 ToImColor(Color c);

}  // namespace fc

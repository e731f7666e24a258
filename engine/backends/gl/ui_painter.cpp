/*
 * Paint is the entry point, and it appends everything to one ImGui draw list, so whatever is added
 * later covers what came before. World labels are measured, kept on screen and sent to DrawText;
 * canvas items go through PaintCanvas, which picks text, texture, marks, shape or pie by the
 * graphic's type; GUI calls go through PaintGuiCall, which picks by kind. Canvas rects run
 * bottom-up and are flipped by ToTopLeft, while GUI rects are used as they come. Rotation and GUI
 * matrices are applied last, by moving the vertices that the item or call has just added, so each
 * one notes the vertex count before it draws.
 */
#include "engine/backends/gl/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/backends/gl/gl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace fc {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDefaultGuiFontSize = 16.0f;

// Each axis has its own fraction, so shapes can be described in 0..1 coordinates of a rect and
// stretch with it. Fractions outside 0..1 are not clamped and land outside the rect.
ImVec2 Lerp(ImVec2 a, ImVec2 b, float tx, float ty) {
    return {a.x + (b.x - a.x) * tx, a.y + (b.y - a.y) * ty};
}

// Alpha is multiplied like the other channels, so stacked tints grow more transparent: 0.5 over
// 0.5 leaves 0.25.
Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Horizontal and vertical placement of an anchor, 0 / 0.5 / 1.
void AnchorFractions(TextAnchor a, float& fx, float& fy) {
    // This relies on the enum running row by row from the upper left, three anchors to a row.
    // Value 5 gives 5 % 3 = 2, so fx is 1, and 5 / 3 = 1, so fy is 0.5: the middle of the right
    // edge.
    const int i = static_cast<int>(a);
    fx = static_cast<float>(i % 3) * 0.5f;
    fy = static_cast<float>(i / 3) * 0.5f;
}

// The screen rect of the engine (bottom-left origin) as ImGui corners.
void ToTopLeft(const Rect& r, int screenHeight, ImVec2& min, ImVec2& max) {
    // Flipping y swaps the edges, so the engine's yMax becomes the smaller ImGui y. On a 600 pixel
    // high screen a rect with y 100 and height 50 runs from 450 to 500.
    const auto h = static_cast<float>(screenHeight);
    min = {r.x, h - r.yMax()};
    max = {r.xMax(), h - r.y};
}

// Ten points 36 degrees apart alternate between the outer and inner radius. The first angle is -90
// degrees, which points up because y runs down, so one tip is always at the top.
void Star(ImDrawList& list, ImVec2 c, float outer, float inner, ImU32 col) {
    ImVec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        pts[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }
    // A fan from the centre: the star itself is not convex.
    for (int i = 0; i < 10; ++i) list.AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
}

// The circle rests on the bottom edge and the triangle's tip touches the top. The radius is
// limited by both sides: a 10 by 20 rect gives min(5, 7.2) = 5. The offsets 0.92 and 0.4 form a
// vector of length close to 1, so the triangle's base corners meet the circle's outline without a
// visible step.
void Drop(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col) {
    const float w = max.x - min.x, h = max.y - min.y;
    const float r = std::min(w * 0.5f, h * 0.36f);
    const ImVec2 c{min.x + w * 0.5f, max.y - r};
    list.AddCircleFilled(c, r, col, 24);
    list.AddTriangleFilled({c.x - r * 0.92f, c.y - r * 0.4f}, {c.x, min.y}, {c.x + r * 0.92f, c.y - r * 0.4f}, col);
}

// Only the color channels are scaled; alpha is kept, so a darkened detail fades together with the
// shape around it.
ImU32 Darker(ImU32 col, float k) {
    ImVec4 v = ImGui::ColorConvertU32ToFloat4(col);
    return ImGui::ColorConvertFloat4ToU32({v.x * k, v.y * k, v.z * k, v.w});
}

// The part of a circle a radial fill shows, as a pie from the centre.
void Pie(ImDrawList& list, ImVec2 min, ImVec2 max, float amount, bool clockwise, int origin, ImU32 col) {
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    // Origins count clockwise from the bottom; y runs down, so clockwise is increasing angle.
    const float start = kPi / 2 - static_cast<float>(origin) * kPi / 2;
    const float sweep = 2 * kPi * std::clamp(amount, 0.0f, 1.0f);
    if (sweep <= 0.0f) return;
    // The start edge stays fixed and the other edge moves with the amount. a0 is always the
    // smaller angle, so the triangles below are built in the same direction for both turns.
    const float a0 = clockwise ? start : start - sweep;
    const float a1 = clockwise ? start + sweep : start;
    // The number of slices grows with the fill so the arc stays equally smooth: a quarter uses 12
    // slices and a full circle 48. Tiny fills still get 3.
    const int steps = std::max(3, static_cast<int>(48 * amount));
    for (int i = 0; i < steps; ++i) {
        const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps);
        list.AddTriangleFilled(c, {c.x + std::cos(t0) * r, c.y + std::sin(t0) * r},
                               {c.x + std::cos(t1) * r, c.y + std::sin(t1) * r}, col);
    }
}

// Turns what was drawn from firstVertex on about a screen point (bottom-up
// pixels), counter-clockwise on screen; ImGui's y runs down, so the turn flips.
void TurnVertices(ImDrawList& list, int firstVertex, Vector2 pivot, float degrees, int screenHeight) {
    // Take firstVertex from VtxBuffer.Size before drawing the item and call this right after it,
    // because everything from that index to the end of the buffer is turned. The indices are
    // untouched, so the triangles keep their corners.
    const float a = -degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const ImVec2 p{pivot.x, static_cast<float>(screenHeight) - pivot.y};
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& v = list.VtxBuffer[i];
        const float x = v.pos.x - p.x, y = v.pos.y - p.y;
        v.pos = {p.x + x * c - y * s, p.y + x * s + y * c};
    }
}

}  // namespace

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32({std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                           std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)});
}

// Only the listed tag names are removed, and they are matched in lower case. "<b>Hi</b>" becomes
// "Hi", while "<foo>" stays as it is, and so does a '<' with no '>' after it.
std::string StripRichText(std::string_view text) {
    static constexpr std::string_view kTags[] = {"b", "i", "size", "color", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // A leading slash is dropped, then the name is cut at '=', so "/size" and
                // "size=20" both compare as "size". Without an '=' find returns npos and substr
                // keeps the whole tag.
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                const std::string_view name = tag.substr(0, tag.find('='));
                if (std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags)) {
                    // Moving to the '>' is enough, as the loop's own increment then steps past it.
                    // A '<' that starts no known tag is copied alone and scanning goes on with the
                    // next character, so "<<b>" keeps its first '<'.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

ImFont* UiPainter::font() const {
    // The fallback asks ImGui for its current font, so it needs a current ImGui context.
    return font_ != nullptr ? font_ : ImGui::GetFont();
}

// Works in two passes: first the text is cut into lines and each is measured, then the lines are
// placed, since vertical alignment needs the height of the whole block and horizontal alignment
// the width of each line. Nothing is clipped to the rect, so a block that is too large runs over
// its edges.
ImVec2 UiPainter::DrawText(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max, float size,
                           TextAnchor anchor, ImU32 color, bool wrap, float lineSpacing, bool shadow) const {
    ImFont* f = font();
    if (text.empty() || size < 1.0f || f == nullptr) return {0, 0};
    const float scale = size / f->FontSize;
    const float width = max.x - min.x;
    // Lines point into the caller's text instead of copying it. Ends are passed along everywhere,
    // so the view needs no terminating zero.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = text.data();
    const char* const end = text.data() + text.size();
    // The test is <= so that a newline at the very end still yields an empty last line: "a\n"
    // gives two lines. The loop is left by the break once the last stretch reaches the end.
    while (s <= end) {
        const char* stop = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
        if (stop == nullptr) stop = end;
        const char* lineEnd = stop;
        // A rect no wider than the font size is not wrapped at all, which avoids breaking the text
        // into a column of single characters.
        if (wrap && width > size) {
            lineEnd = f->CalcWordWrapPositionA(scale, s, stop, width);
            if (lineEnd == s && s < stop) ++lineEnd;  // a word wider than the rect still moves on
        }
        const float w = f->CalcTextSizeA(size, FLT_MAX, 0.0f, s, lineEnd).x;
        lines.push_back({s, lineEnd, w});
        s = lineEnd;
        if (s == stop) {
            // The position reached its newline or the end of the text, so this stretch is
            // finished. Otherwise the line was wrapped in the middle, and the blanks at the break
            // are skipped so that the next line does not start indented.
            if (stop == end) break;
            ++s;  // past the newline
        } else {
            while (s < stop && (*s == ' ' || *s == '\t')) ++s;
        }
    }
    float fx = 0, fy = 0;
    AnchorFractions(anchor, fx, fy);
    // The lower limit keeps lines moving downward even when the spacing is zero or negative.
    const float lineHeight = size * std::max(0.1f, lineSpacing);
    // The spacing counts between lines only, and the last line takes the plain font size. Three
    // lines of size 20 with spacing 1.5 take 30 * 2 + 20 = 80. Text is never empty here, so there
    // is at least one line and size() - 1 cannot wrap around.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + size;
    float blockWidth = 0.0f;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    float y = min.y + (max.y - min.y - blockHeight) * fy;
    // The shadow takes its alpha from the text, so both fade together: full alpha 255 gives a
    // shadow of 140.
    const ImU32 shade = IM_COL32(0, 0, 0, static_cast<int>(((color >> IM_COL32_A_SHIFT) & 0xff) * 0.55f));
    // The shadow's offset grows with the text, from 1 pixel up to size 18 to 2 pixels at size 36.
    // Positions are rounded below so that glyphs start on whole pixels.
    const float off = std::max(1.0f, size / 18.0f);
    for (const Line& l : lines) {
        const float x = min.x + (width - l.width) * fx;
        // The shadow has to be added before its line, as later vertices cover earlier ones.
        if (shadow) list.AddText(f, size, {std::round(x + off), std::round(y + off)}, shade, l.begin, l.end);
        list.AddText(f, size, {std::round(x), std::round(y)}, color, l.begin, l.end);
        y += lineHeight;
    }
    return {blockWidth, blockHeight};
}

// Shapes are laid out in fractions of the rect, with (0, 0) at the top left. Those built with the
// at helper stretch with the rect, while the circle, ring and star use the shorter side and stay
// regular. An empty or inverted rect draws nothing.
void UiPainter::DrawShape(ImDrawList& list, SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 col) {
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0.0f || h <= 0.0f) return;
    const ImVec2 c{min.x + w * 0.5f, min.y + h * 0.5f};
    const float r = std::min(w, h) * 0.5f;
    const auto at = [&](float tx, float ty) { return Lerp(min, max, tx, ty); };
    switch (shape) {
        case SpriteShape::Rect:
            list.AddRectFilled(min, max, col);
            break;
        case SpriteShape::RoundedRect:
            list.AddRectFilled(min, max, col, std::min(w, h) * 0.25f);
            break;
        case SpriteShape::Circle:
            list.AddCircleFilled(c, r, col, 32);
            break;
        case SpriteShape::Ring:
            // The stroke is centred on its radius, so with a width of 0.1 r the outer edge lies at
            // 0.94 r + 0.05 r = 0.99 r, just inside the rect. Very small rings hit the 1.5 pixel
            // minimum instead.
            list.AddCircle(c, r * 0.94f, col, 48, std::max(1.5f, r * 0.1f));
            break;
        case SpriteShape::Star:
            Star(list, c, r, r * 0.45f, col);
            break;
        case SpriteShape::Lock: {
            const ImVec2 bodyMin = at(0.15f, 0.45f), bodyMax = at(0.85f, 1.0f);
            list.AddRectFilled(bodyMin, bodyMax, col, w * 0.08f);
            // With y running down, the angles from pi to 2 pi are the upper half of the circle, so
            // the shackle stands on the body's top edge. PathStroke draws the collected path and
            // clears it for the next user.
            list.PathArcTo({c.x, bodyMin.y}, w * 0.24f, kPi, 2 * kPi, 16);
            list.PathStroke(col, 0, std::max(2.0f, w * 0.1f));
            list.AddCircleFilled(at(0.5f, 0.7f), w * 0.07f, Darker(col, 0.4f), 12);
            break;
        }
        case SpriteShape::Arrow:
            list.AddTriangleFilled(at(0.5f, 0.0f), at(1.0f, 0.5f), at(0.0f, 0.5f), col);
            list.AddRectFilled(at(0.32f, 0.5f), at(0.68f, 1.0f), col);
            break;
        case SpriteShape::Triangle:
            list.AddTriangleFilled(at(0.5f, 0.0f), at(1.0f, 1.0f), at(0.0f, 1.0f), col);
            break;
        case SpriteShape::Cross: {
            const float t = std::max(2.0f, r * 0.3f);
            list.AddLine(at(0.15f, 0.15f), at(0.85f, 0.85f), col, t);
            list.AddLine(at(0.85f, 0.15f), at(0.15f, 0.85f), col, t);
            break;
        }
        case SpriteShape::Heart: {
            const float hr = w * 0.26f;
            list.AddCircleFilled(at(0.28f, 0.32f), hr, col, 24);
            list.AddCircleFilled(at(0.72f, 0.32f), hr, col, 24);
            list.AddTriangleFilled(at(0.04f, 0.42f), at(0.96f, 0.42f), at(0.5f, 0.95f), col);
            break;
        }
        case SpriteShape::Pause:
            list.AddRectFilled(at(0.22f, 0.15f), at(0.42f, 0.85f), col, w * 0.04f);
            list.AddRectFilled(at(0.58f, 0.15f), at(0.78f, 0.85f), col, w * 0.04f);
            break;
    }
}

// Mark positions are fractions of the rect on each axis, but lengths such as radius, width and
// rounding are fractions of the shorter side, so discs stay round in a wide rect. Marks are drawn
// in list order and later ones cover earlier ones.
void UiPainter::DrawMarks(ImDrawList& list, const std::vector<SpriteMark>& marks, ImVec2 min, ImVec2 max, ImU32 col) {
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0.0f || h <= 0.0f) return;
    const float side = std::min(w, h);
    const auto at = [&](Vector2 p) { return Lerp(min, max, p.x, p.y); };
    const ImVec4 base = ImGui::ColorConvertU32ToFloat4(col);
    for (const SpriteMark& m : marks) {
        const Color c = m.color;
        // A mark with its own color ignores the incoming color entirely, including its alpha. The
        // others are multiplied by it.
        const ImU32 mc = m.ownColor
                             ? ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a})
                             : ImGui::ColorConvertFloat4ToU32({base.x * c.r, base.y * c.g, base.z * c.b, base.w * c.a});
        // Thin strokes keep a minimum in pixels so they don't vanish at small sizes: width 0.02 on
        // a 50 pixel side is 1 pixel, and a minPixels of 1.5 raises it to 1.5.
        const float thick = std::max(m.minPixels, m.width * side);
        switch (m.kind) {
            case SpriteMark::Kind::Box:
                list.AddRectFilled(at(m.a), at(m.b), mc, m.rounding * side);
                break;
            case SpriteMark::Kind::Disc:
                list.AddCircleFilled(at(m.a), m.radius * side, mc, 32);
                break;
            case SpriteMark::Kind::Ring:
                list.AddCircle(at(m.a), m.radius * side, mc, 48, thick);
                break;
            case SpriteMark::Kind::Triangle:
                list.AddTriangleFilled(at(m.a), at(m.b), at(m.c), mc);
                break;
            case SpriteMark::Kind::Line:
                list.AddLine(at(m.a), at(m.b), mc, thick);
                break;
            case SpriteMark::Kind::Drop:
                Drop(list, at(m.a), at(m.b), mc);
                break;
        }
    }
}

void UiPainter::PaintTexture(ImDrawList& list, const TexturePtr& texture, ImVec2 min, ImVec2 max, Rect uv,
                             ImU32 color) {
    // Without a lookup function, or when the lookup answers 0, nothing is drawn and no replacement
    // color is used.
    const unsigned id = textures_ ? textures_(texture) : 0u;
    if (id == 0) return;
    // Rows are stored bottom-up, so the top of the rect shows the top of the uv rect.
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), min, max, {uv.x, uv.yMax()},
                  {uv.xMax(), uv.y}, color);
}

// Each item is drawn upright in its unturned rect and turned afterwards, which lets every kind of
// graphic share the same rotation step.
void UiPainter::PaintCanvas(ImDrawList& list, const Canvas& canvas, int screenHeight) {
    std::vector<UiDrawItem> items;
    canvas.CollectDrawList(items);
    const float scale = canvas.scaleFactor();
    for (const UiDrawItem& item : items) {
        // Practically invisible items are skipped before any work is spent on them.
        if (item.color.a <= 0.001f) continue;
        const int firstVertex = list.VtxBuffer.Size;
        ImVec2 min, max;
        ToTopLeft(item.unturned, screenHeight, min, max);
        const ImU32 col = ToImColor(item.color);
        if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            const std::string shown = text->supportRichText ? StripRichText(text->text) : text->text;
            float size = static_cast<float>(text->fontSize) * scale;
            if (text->resizeTextForBestFit) {
                // The largest size between the limits whose wrapped block fits the rect.
                const float lo = static_cast<float>(text->resizeTextMinSize) * scale;
                size = static_cast<float>(text->resizeTextMaxSize) * scale;
                ImFont* f = font();
                // Every candidate size is measured again, because wrapping changes with the size.
                // The step is one font unit in screen pixels but at least 1, so the loop always
                // ends. If nothing fits, it stops around the lower limit and the text may run over
                // the rect.
                while (size > lo && f != nullptr &&
                       f->CalcTextSizeA(size, FLT_MAX, max.x - min.x, shown.c_str()).y > max.y - min.y)
                    size -= std::max(1.0f, scale);
            }
            DrawText(list, shown, min, max, size, text->alignment, col, true, text->lineSpacing);
        } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            const bool radial = image->type == Image::Type::Filled &&
                                image->fillMethod != Image::FillMethod::Horizontal &&
                                image->fillMethod != Image::FillMethod::Vertical;
            // A horizontal or vertical fill simply shrinks the rect that is drawn; a radial one
            // keeps the rect and is cut out as a pie further down.
            if (image->type == Image::Type::Filled && !radial) {
                const Rect& drawn = item.unturned;
                Rect filled = drawn;
                const Rect own = image->screenRect();
                // The fill is the same share of the drawn rect as of the element's own.
                if (own.width > 0 && own.height > 0) {
                    const Rect f = image->filledScreenRect();
                    filled = Rect(drawn.x + (f.x - own.x) / own.width * drawn.width,
                                  drawn.y + (f.y - own.y) / own.height * drawn.height,
                                  f.width / own.width * drawn.width, f.height / own.height * drawn.height);
                }
                ToTopLeft(filled, screenHeight, min, max);
            }
            if (image->sprite && image->sprite->texture) {
                PaintTexture(list, image->sprite->texture, min, max, Rect(0, 0, 1, 1), col);
            } else if (radial) {
                Pie(list, min, max, image->fillAmount, image->fillClockwise, image->fillOrigin, col);
            } else {
                const Color tinted = image->sprite ? item.color * image->sprite->tint : item.color;
                // A drawing made of marks takes precedence over the sprite's plain shape. An image
                // without a sprite becomes a solid rectangle.
                if (image->sprite && !image->sprite->drawing.empty())
                    DrawMarks(list, image->sprite->drawing, min, max, ToImColor(tinted));
                else
                    DrawShape(list, image->sprite ? image->sprite->shape : SpriteShape::Rect, min, max,
                              ToImColor(tinted));
            }
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            if (raw->texture)
                PaintTexture(list, raw->texture, min, max, raw->uvRect, col);
            else
                list.AddRectFilled(min, max, col);
        }
        // This comes after all branches, so it turns whatever the item added, including text
        // shadows and each mark.
        if (item.rotation != 0.0f) TurnVertices(list, firstVertex, item.pivot, item.rotation, screenHeight);
    }
}

// The rect is already in top-left coordinates, so no flip is needed. Colors are worked out once up
// front, the kind decides what is drawn, and a matrix other than identity moves the result at the
// end.
void UiPainter::PaintGuiCall(ImDrawList& list, const GuiCall& call) {
    const int firstVertex = list.VtxBuffer.Size;
    // ImGui clips to an upright rect in screen pixels, while the matrix moves vertices only after
    // they are drawn. Clipping is therefore limited to calls without a matrix, and an empty clip
    // rect means no clipping.
    const bool clipped = call.matrix.isIdentity() && call.clip.width > 0 && call.clip.height > 0;
    if (clipped) list.PushClipRect({call.clip.x, call.clip.y}, {call.clip.xMax(), call.clip.yMax()}, true);
    const ImVec2 min{call.rect.x, call.rect.y}, max{call.rect.xMax(), call.rect.yMax()};
    const float alpha = call.enabled ? 1.0f : 0.5f;
    // The disabled state halves alpha and is folded into the tint that the colors below share. A
    // call color with alpha 0.8 ends up at 0.4 when disabled.
    const Color tint = Tint(call.color, Color(1, 1, 1, alpha));
    const ImU32 textColor = ToImColor(Tint(Tint(call.style.normal.textColor, call.contentColor), tint));
    const ImU32 imageColor = ToImColor(Tint(call.contentColor, tint));
    const float size = call.style.fontSize > 0 ? static_cast<float>(call.style.fontSize) : kDefaultGuiFontSize;
    const std::string text = call.style.richText ? StripRichText(call.text) : call.text;
    // The base color tints a style's background texture too, not just the plain rectangle, so a
    // fired button changes its look in both cases.
    const auto background = [&](Color base, float rounding) {
        const Color c = Tint(Tint(base, call.backgroundColor), tint);
        if (call.style.normal.background)
            PaintTexture(list, call.style.normal.background, min, max, Rect(0, 0, 1, 1), ToImColor(c));
        else
            list.AddRectFilled(min, max, ToImColor(c), rounding);
    };
    switch (call.kind) {
        case GuiCallKind::Label:
            if (call.texture)
                PaintTexture(list, call.texture, min, max, Rect(0, 0, 1, 1), imageColor);
            else
                DrawText(list, text, min, max, size, call.style.alignment, textColor, call.style.wordWrap);
            break;
        case GuiCallKind::Box:
            background({0.1f, 0.1f, 0.12f, 0.7f}, 3.0f);
            DrawText(list, text, {min.x + 4, min.y + 3}, {max.x - 4, max.y - 3}, size, call.style.alignment, textColor,
                     call.style.wordWrap);
            break;
        case GuiCallKind::Button:
        case GuiCallKind::RepeatButton:
            background(call.fired ? Color(0.45f, 0.45f, 0.5f, 0.9f) : Color(0.25f, 0.25f, 0.28f, 0.85f), 4.0f);
            list.AddRect(min, max, ToImColor(Tint({0.6f, 0.6f, 0.65f, 0.8f}, tint)), 4.0f);
            if (call.texture)
                PaintTexture(list, call.texture, {min.x + 3, min.y + 3}, {max.x - 3, max.y - 3}, Rect(0, 0, 1, 1),
                             imageColor);
            DrawText(list, text, min, max, size, call.style.alignment, textColor, call.style.wordWrap);
            break;
        case GuiCallKind::Toggle: {
            // The box follows the font size but never exceeds the rect's height, and it is centred
            // vertically. Height 30 with font size 16 gives a box of 20 starting 5 below the top.
            const float box = std::min(max.y - min.y, size + 4);
            const ImVec2 bmin{min.x, min.y + (max.y - min.y - box) * 0.5f}, bmax{min.x + box, bmin.y + box};
            list.AddRectFilled(bmin, bmax, ToImColor(Tint(Tint({0.2f, 0.2f, 0.22f, 0.9f}, call.backgroundColor), tint)),
                               3);
            if (call.value > 0.5f) list.AddRectFilled({bmin.x + 4, bmin.y + 4}, {bmax.x - 4, bmax.y - 4}, textColor, 2);
            DrawText(list, text, {bmax.x + 6, min.y}, max, size, call.style.alignment, textColor, false);
            break;
        }
        case GuiCallKind::HorizontalSlider: {
            const float mid = (min.y + max.y) * 0.5f;
            list.AddRectFilled({min.x, mid - 3}, {max.x, mid + 3}, ToImColor(Tint({0.3f, 0.3f, 0.33f, 0.9f}, tint)), 3);
            const float span = call.maxValue - call.minValue;
            // Dividing by the signed span also handles a reversed range: value 2.5 from 10 to 0
            // gives -7.5 / -10 = 0.75. A span of nearly zero puts the knob at the left end instead
            // of dividing by it.
            const float t =
                std::fabs(span) > 1e-6f ? std::clamp((call.value - call.minValue) / span, 0.0f, 1.0f) : 0.0f;
            // The knob's centre stays 6 pixels inside either end. A slider 112 wide at t = 0.5
            // puts it at 6 + 100 * 0.5 = 56.
            const float x = min.x + 6 + (max.x - min.x - 12) * t;
            list.AddCircleFilled({x, mid}, std::min(8.0f, (max.y - min.y) * 0.5f),
                                 ToImColor(Tint({0.85f, 0.85f, 0.9f, 1}, tint)), 16);
            break;
        }
        case GuiCallKind::DrawTexture: {
            if (!call.texture) break;
            ImVec2 a = min, b = max;
            Rect uv(0, 0, 1, 1);
            const float tw = static_cast<float>(call.texture->width()), th = static_cast<float>(call.texture->height());
            const float rw = max.x - min.x, rh = max.y - min.y;
            // Zero sizes would break the aspect ratios, so they fall back to stretching over the
            // full rect.
            if (call.scaleMode != ScaleMode::StretchToFill && tw > 0 && th > 0 && rw > 0 && rh > 0) {
                const float imageAspect = tw / th, rectAspect = rw / rh;
                if (call.scaleMode == ScaleMode::ScaleToFit) {
                    // The smaller factor lets the whole image fit. A 200 by 100 texture in a 100
                    // by 100 rect gives k = 0.5, so it is drawn 100 by 50, centred, with 25 pixels
                    // free above and below.
                    const float k = std::min(rw / tw, rh / th);
                    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
                    a = {c.x - tw * k * 0.5f, c.y - th * k * 0.5f};
                    b = {c.x + tw * k * 0.5f, c.y + th * k * 0.5f};
                } else if (imageAspect > rectAspect) {
                    // The rect is filled and the image's surplus is cropped through the uv rect.
                    // For a 200 by 100 texture in a square rect the share is 1 / 2 = 0.5, so u
                    // runs from 0.25 to 0.75. The other branch does the same for images that are
                    // too tall.
                    const float share = rectAspect / imageAspect;
                    uv = Rect((1 - share) * 0.5f, 0, share, 1);
                } else {
                    const float share = imageAspect / rectAspect;
                    uv = Rect(0, (1 - share) * 0.5f, 1, share);
                }
            }
            PaintTexture(list, call.texture, a, b, uv, imageColor);
            break;
        }
    }
    // The pop has to match the push above exactly, or the clip rect would leak into the calls that
    // follow.
    if (clipped) list.PopClipRect();
    if (!call.matrix.isIdentity()) {
        // Rotated and scaled GUI: move what this call drew through its matrix.
        for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
            ImDrawVert& v = list.VtxBuffer[i];
            const Vector2 p = call.matrix.MultiplyPoint({v.pos.x, v.pos.y});
            v.pos = {p.x, p.y};
        }
    }
}

void UiPainter::Paint(ImDrawList& list, int screenWidth, int screenHeight, const std::vector<WorldLabel>& labels,
                      const GuiFrame* gui) {
    const auto width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    for (const WorldLabel& l : labels) {
        ImFont* f = font();
        if (f == nullptr) break;
        // A label is drawn whole or not at all: one whose point is off the screen is left out, and
        // one near an edge is moved in until it fits, rather than cut in half by the edge.
        if (l.position.x < 0 || l.position.x > width || l.position.y < 0 || l.position.y > height) continue;
        const std::string text = StripRichText(l.text);
        const ImVec2 block = f->CalcTextSizeA(l.pixelHeight, FLT_MAX, 0.0f, text.c_str());
        float fx = 0, fy = 0;
        // The cast through int works only while the label's anchor type numbers its values in the
        // same order as TextAnchor.
        AnchorFractions(static_cast<TextAnchor>(static_cast<int>(l.anchor)), fx, fy);
        ImVec2 min{l.position.x - block.x * fx, l.position.y - block.y * fy};
        const float margin = std::max(2.0f, l.pixelHeight * 0.1f);  // glyphs may stand out of their block a little
        // The inner min pulls the label back from the far edge, and the outer max wins if it
        // doesn't fit at all, so its beginning stays visible. On an 800 wide screen with margin 2,
        // a block 100 wide at 750 moves to 698.
        min.x = std::max(margin, std::min(min.x, width - margin - block.x));
        min.y = std::max(margin, std::min(min.y, height - margin - block.y));
        // The rect passed on is the measured block itself, so the alignment only shifts lines that
        // are shorter than the widest one. The anchor has already been used to place the block.
        const TextAnchor align = l.alignment == TextMesh::Alignment::Left     ? TextAnchor::UpperLeft
                                 : l.alignment == TextMesh::Alignment::Center ? TextAnchor::UpperCenter
                                                                              : TextAnchor::UpperRight;
        DrawText(list, text, min, {min.x + block.x, min.y + block.y}, l.pixelHeight, align, ToImColor(l.color), false,
                 l.lineSpacing);
    }
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        // World-space canvases would need the camera's projection; they are left out of the overlay.
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        PaintCanvas(list, *canvas, screenHeight);
    }
    if (gui != nullptr)
        for (int i : gui->DrawOrder()) PaintGuiCall(list, gui->calls[static_cast<size_t>(i)]);
}

}  // namespace fc

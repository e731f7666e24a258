/*
 * Repacks a bottom-up pixel array top row first, with three or four bytes per pixel, and has stb
 * compress it to PNG. stb hands its output to a callback, which gathers the bytes in the vector
 * that is returned.
 */
#include "engine/render/png.h"

// Internal linkage keeps stb's symbols from meeting another copy (imgui links one).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fc {
namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<Color32>& bottomUp, int width, int height, bool alpha) {
    std::vector<uint8_t> out;
    // The size check also keeps the indexing below in range, since each index is worked out from
    // width and height.
    if (width <= 0 || height <= 0 || bottomUp.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return out;
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    size_t k = 0;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Color32& c = bottomUp[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            rows[k++] = c.r;
            rows[k++] = c.g;
            rows[k++] = c.b;
            if (alpha) rows[k++] = c.a;
        }
    // The last argument is the row length in bytes, 6 for a picture two pixels wide without alpha.
    // stb returns 0 on failure, and whatever was gathered by then is dropped.
    if (stbi_write_png_to_func(Append, &out, width, height, channels, rows.data(), width * channels) == 0) out.clear();
    return out;
}

}  // namespace fc

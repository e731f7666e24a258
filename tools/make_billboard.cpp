/*
 * Photographs an object in a coroutine that spans the drawing of a frame. Start launches Capture
 * if an object is set. Capture changes the camera, waits until the frame has been drawn with those
 * settings, then reads the pixels back, converts them and writes the PNG. The camera's projection,
 * viewport and clip planes stay changed afterwards.
 */
#include "tools/make_billboard.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace firecity {

void MakeBillboard::BlackToTransparent(fc::Texture2D& picture, fc::Color background) {
    fc::Color transparent = background;
    transparent.a = 0.0f;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            fc::Color c = picture.GetPixel(x, y);
            // The alpha that was read back is dropped: (1, 0.5, 0, 0) comes out opaque.
            c.a = 1.0f;
            // Only exact black goes: a near-black pixel keeps its colour.
            if (c.r == 0.0f && c.g == 0.0f && c.b == 0.0f) c = transparent;
            picture.SetPixel(x, y, c);
        }
    }
}

void MakeBillboard::Start() {
    if (objectToRender.get() != nullptr) StartCoroutine(Capture());
}

fc::RoutineTask MakeBillboard::Capture() {
    fc::Debug::Log("BillboardScriptStart");
    fc::GameObject* cameraObject = fc::GameObject::Find("Camera");
    fc::Camera* camera = cameraObject != nullptr ? cameraObject->GetComponent<fc::Camera>() : nullptr;
    fc::GameObject* target = objectToRender.get();
    const fc::Renderer* renderer = target != nullptr ? target->GetComponent<fc::Renderer>() : nullptr;
    // Ending here leaves the start message in the log with no PATH line after it.
    if (camera == nullptr || renderer == nullptr) co_return;

    camera->orthographic = true;
    // The viewport is a fraction of the screen: 512 pixels on a screen 1024 wide gives 0.5. The
    // camera thus draws into the same imageWidth by imageHeight pixels that ReadPixels copies
    // below.
    camera->rect = fc::Rect(0, 0, static_cast<float>(imageWidth) / static_cast<float>(fc::Screen::width()),
                            static_cast<float>(imageHeight) / static_cast<float>(fc::Screen::height()));
    const fc::Bounds bounds = renderer->bounds();
    camera->nearClipPlane = 0.5f;
    // For a camera looking along +z, this puts the far plane 100 units behind the object's back.
    // With the camera at z = -10 and the back at 0.5, the distance is 110.5, which ends at z =
    // 100.5.
    camera->farClipPlane = 100.0f - camera->transform().position().z + bounds.max().z;

    // The pixels must be read after this wait, or they would not show the settings made above.
    co_await fc::WaitForEndOfFrame{};

    auto picture = std::make_unique<fc::Texture2D>(imageWidth, imageHeight, fc::TextureFormat::ARGB32, false);
    picture->ReadPixels(fc::Rect(0, 0, static_cast<float>(imageWidth), static_cast<float>(imageHeight)), 0, 0);
    BlackToTransparent(*picture, camera->backgroundColor);
    const std::vector<uint8_t> bytes = picture->EncodeToPNG();
    picture.reset();

    const std::filesystem::path folder = fc::Application::persistentDataPath() / "Billboards";
    const std::filesystem::path path = folder / "billboard.png";
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, the file fails to open and the
    // check below reports it.
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees a failure in the last bytes. Empty
    // data needs its own test, because writing nothing raises no stream error.
    out.close();
    if (bytes.empty() || !out) {
        fc::Debug::LogWarning("billboard could not be written to " + path.string());
        co_return;
    }
    fc::Debug::Log("PATH: " + path.string());
}

}  // namespace firecity

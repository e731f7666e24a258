#include "app/screen_report.h"

#include <ostream>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace firecity::app {
namespace {

std::string PathOf(const fc::Transform& t) {
    const fc::Transform* parent = t.parent();
    return parent == nullptr ? t.gameObject().name() : PathOf(*parent) + "/" + t.gameObject().name();
}

bool OnEnabledCanvas(const fc::Component& c) {
    for (const fc::Transform* t = &c.transform(); t != nullptr; t = t->parent())
        if (const auto* canvas = t->gameObject().GetComponent<fc::Canvas>()) return canvas->enabled();
    return true;
}

}  // namespace

void ScreenReport::Line(int frame, const std::string& text) {
    out_ << "[frame " << frame << "] " << text << "\n";
}

void ScreenReport::AfterFrame(int frame) {
    fc::World& world = fc::World::Get();
    if (world.sceneName() != scene_) {
        scene_ = world.sceneName();
        shown_.clear();
        Line(frame, "scene " + scene_);
    }
    std::map<std::string, std::string> now;
    for (fc::Text* text : world.FindObjectsOfType<fc::Text>()) {
        if (text->text.empty() || !OnEnabledCanvas(*text)) continue;
        // Two objects with one path show as one entry; the later wins, as it draws on top.
        now[PathOf(text->transform())] = text->text;
    }
    for (const auto& [path, text] : now) {
        auto it = shown_.find(path);
        if (it == shown_.end() || it->second != text) Line(frame, path + ": \"" + text + "\"");
    }
    for (const auto& [path, text] : shown_)
        if (now.find(path) == now.end()) Line(frame, path + ": (hidden)");
    shown_ = std::move(now);
}

}  // namespace firecity::app

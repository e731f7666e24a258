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
        anySeen_ = false;
    }
    const Revisions now{world.Revision<fc::Text>(), world.Revision<fc::Canvas>(), world.hierarchyRevision()};
    if (anySeen_ && now == seen_) return;
    seen_ = now;
    anySeen_ = true;
    std::map<std::string, std::string> screen;
    for (fc::Text* text : world.FindObjectsOfType<fc::Text>()) {
        if (text->text.empty() || !OnEnabledCanvas(*text)) continue;
        // Two objects with one path show as one entry; the later wins, as it draws on top.
        screen[PathOf(text->transform())] = text->text;
    }
    for (const auto& [path, text] : screen) {
        auto it = shown_.find(path);
        if (it == shown_.end() || it->second != text) Line(frame, path + ": \"" + text + "\"");
    }
    for (const auto& [path, text] : shown_)
        if (screen.find(path) == screen.end()) Line(frame, path + ": (hidden)");
    shown_ = std::move(screen);
}

}  // namespace firecity::app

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

// Counts scene loads and tells whether the last one has had its Start pass: a
// scene loaded at the end of a frame is built but not yet started, and what
// its texts hold then (the builder's placeholders, panels not yet hidden) is
// never drawn.
class SceneLoads : public fc::WorldSystem {
public:
    void AfterSceneLoad() override {
        ++loads;
        unstarted = true;
    }
    void BeforeUpdate() override { unstarted = false; }

    int loads = 0;
    bool unstarted = false;
};

bool OnEnabledCanvas(const fc::Component& c) {
    for (const fc::Transform* t = &c.transform(); t != nullptr; t = t->parent())
        if (const auto* canvas = t->gameObject().GetComponent<fc::Canvas>()) return canvas->enabled();
    return true;
}

}  // namespace

void ScreenReport::Line(int frame, const std::string& text) {
    // Each line at once: a run that crashes or is killed keeps all it printed.
    out_ << "[frame " << frame << "] " << text << std::endl;
}

void ScreenReport::AfterFrame(int frame) {
    fc::World& world = fc::World::Get();
    const SceneLoads& loads = world.System<SceneLoads>();
    if (world.sceneName() != scene_ || (loadsSeen_ >= 0 && loads.loads != loadsSeen_)) {
        scene_ = world.sceneName();
        shown_.clear();
        Line(frame, "scene " + scene_);
        anySeen_ = false;
    }
    loadsSeen_ = loads.loads;
    // The screen of a scene loaded this frame is first drawn next frame, after its Start.
    if (loads.unstarted) return;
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

/*
 * Plays one advert at a time over the game and reports the outcome through a callback. The calls
 * share one state record, so there is a single clock, overlay and pending callback. Show stops
 * game time and builds the overlay, whose component then feeds unscaled time to Advance each
 * frame. Running out of time or pressing the skip button leads to End, which takes the overlay
 * down, restores game time and calls back. Initialize has to come first, or no placement is ready
 * and a show fails at once.
 */
#include "engine/kits/advert_service.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace fc {
namespace {

// Above every canvas a game makes, so nothing can be pressed through the advert.
constexpr int kOverlaySortingOrder = 32000;

class AdvertOverlay;

struct State {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    HouseAdvert artwork{"", "", nullptr};
    AdvertService::Timing timing;
    // The transparent comparator lets these be searched with a string_view without building a
    // string.
    std::set<std::string, std::less<>> rewarded;
    std::set<std::string, std::less<>> notReady;
    std::map<std::string, int, std::less<>> shows;
    bool interstitialsAllowed = false;  // the window turns them on unless the player said no
    bool failNext = false;

    // The playing advert.
    bool showing = false;
    std::string placement;
    float elapsed = 0.0f;
    float savedTimeScale = 1.0f;
    std::function<void(ShowResult)> onFinish;
    Ref<GameObject> overlay;
    Ref<Text> countdown;
    Ref<GameObject> skipButton;
};

// Built on first use, so a call made during static initialisation finds it ready.
State& S() {
    static State state;
    return state;
}

void End(ShowResult result);

// Runs the advert's clock on real time and keeps its countdown and skip button current.
class AdvertOverlay final : public Component {
public:
    // Show sets the time scale to 0, so scaled time would never bring the advert to its end.
    void Update() override { AdvertService::Advance(Time::unscaledDeltaTime()); }
};

// The pivot is the centre, so position places the middle of the element relative to its anchors.
// With anchors from 0 to 1 and a zero size it fills the parent.
GameObject* Element(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                    Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    RectTransform& rt = RectTransform::Of(*go);
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, const std::string& text,
            int fontSize, Color color) {
    GameObject* go = Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // Text takes no pointer, so a press on the skip button's caption reaches the button.
    t->raycastTarget = false;
    return t;
}

// Seconds are rounded up, so 0 appears only when no time is left. With a length of 15, skipping
// after 5 and 4.8 elapsed, remaining is 10.2 and untilSkip 0.2: "Advert ends in 11 s - skip in 1".
std::string CountdownText(float remaining, bool canSkip, float untilSkip) {
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    if (canSkip) return "Advert ends in " + std::to_string(seconds) + " s";
    const int skipIn = static_cast<int>(std::ceil(std::max(untilSkip, 0.0f)));
    return "Advert ends in " + std::to_string(seconds) + " s - skip in " + std::to_string(skipIn);
}

// Only builds and records the objects; the countdown stays empty and the skip button hidden until
// Refresh runs.
void BuildOverlay() {
    State& s = S();
    GameObject* root = GameObject::Create(AdvertService::kOverlayName);
    // The overlay outlives a scene change, so its clock keeps running and End is still reached.
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<AdvertOverlay>();

    // The backdrop takes every pointer, so the game under it is out of reach.
    GameObject* backdrop = Element(*root, "backdrop", {0, 0}, {1, 1}, {}, {});
    backdrop->AddComponent<Image>()->color = s.artwork.background;
    if (s.artwork.picture) {
        GameObject* pic = Element(*root, "picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {640, 320});
        auto* raw = pic->AddComponent<RawImage>();
        raw->texture = s.artwork.picture;
        raw->raycastTarget = false;
    }
    Label(*root, "advert_title", {0, -150}, {1000, 70}, s.artwork.title, 52, s.artwork.accent);
    Label(*root, "advert_line", {0, -210}, {1000, 40}, s.artwork.line, 26, Color::white());
    Text* countdown =
        Label(*root, AdvertService::kCountdownName, {0, 320}, {900, 36}, "", 22, {0.85f, 0.85f, 0.85f, 1.0f});

    // Anchored to the top right corner: a centre 110 units in and a width of 180 leave 110 - 90 =
    // 20 units to the right edge.
    GameObject* skip = Element(*root, AdvertService::kSkipButtonName, {1, 1}, {1, 1}, {-110, -50}, {180, 56});
    skip->AddComponent<Image>()->color = {0.15f, 0.15f, 0.18f, 0.9f};
    Label(*skip, "Text", {0, 0}, {180, 56}, "SKIP  >>", 24, Color::white());
    skip->AddComponent<Button>()->onClick.AddListener([] { AdvertService::Skip(); });
    skip->SetActive(false);

    s.overlay = root;
    s.countdown = countdown;
    s.skipButton = skip;
}

void Refresh() {
    State& s = S();
    const float remaining = AdvertService::remaining();
    const bool skippable = AdvertService::canSkip();
    if (Text* t = s.countdown.get()) t->text = CountdownText(remaining, skippable, s.timing.skippableAfter - s.elapsed);
    if (GameObject* b = s.skipButton.get())
        if (b->activeSelf() != skippable) b->SetActive(skippable);
}

// The showing flag makes a second call do nothing, so the callback runs once per show. The flag is
// cleared and the time scale restored before it runs, which lets the callback start another advert
// straight away.
void End(ShowResult result) {
    State& s = S();
    if (!s.showing) return;
    s.showing = false;
    if (GameObject* go = s.overlay.get()) Destroy(go);
    s.overlay = nullptr;
    s.countdown = nullptr;
    s.skipButton = nullptr;
    Time::setTimeScale(s.savedTimeScale);
    // Taken out of the state first, since a Show from inside the callback stores its own there.
    auto callback = std::exchange(s.onFinish, nullptr);
    s.placement.clear();
    if (callback) callback(result);
}

}  // namespace

void AdvertService::Initialize(std::string gameId, bool testMode) {
    State& s = S();
    s.initialized = true;
    s.gameId = std::move(gameId);
    s.testMode = testMode;
}

bool AdvertService::initialized() {
    return S().initialized;
}

const std::string& AdvertService::gameId() {
    return S().gameId;
}

bool AdvertService::testMode() {
    return S().testMode;
}

bool AdvertService::IsReady(std::string_view placement) {
    const State& s = S();
    if (!s.initialized || s.showing || s.notReady.contains(placement)) return false;
    // Rewarded placements pass regardless of the setting; a name not in the set counts as an
    // interstitial.
    if (!s.rewarded.contains(placement) && !s.interstitialsAllowed) return false;
    return true;
}

std::optional<AdvertContent> AdvertService::GetPlacementContent(std::string_view placement) {
    if (!IsReady(placement)) return std::nullopt;
    return AdvertContent{std::string(placement), true};
}

void AdvertService::Show(const AdvertContent& content, std::function<void(ShowResult)> onFinish) {
    State& s = S();
    // failNext is tested last, so it is used up only by a show that would otherwise have started;
    // one refused for another reason leaves it set. The Failed callback runs before Show returns.
    if (!content.showable || s.showing || !s.initialized || std::exchange(s.failNext, false)) {
        Debug::LogWarning("advert \"" + content.placement + "\" could not be shown");
        if (onFinish) onFinish(ShowResult::Failed);
        return;
    }
    ++s.shows[content.placement];
    s.showing = true;
    s.placement = content.placement;
    s.elapsed = 0.0f;
    s.onFinish = std::move(onFinish);
    // Saved before it is zeroed; a game already paused at 0 goes back to 0 afterwards.
    s.savedTimeScale = Time::timeScale();
    Time::setTimeScale(0.0f);
    BuildOverlay();
    // Fills the countdown before the first Update, and shows the skip button at once when
    // skippableAfter is 0.
    Refresh();
    Debug::Log("advert \"" + content.placement + "\" shown");
}

void AdvertService::SetArtwork(HouseAdvert artwork) {
    S().artwork = std::move(artwork);
}

void AdvertService::SetTiming(Timing timing) {
    if (timing.length < 0.0f) timing.length = 0.0f;
    // The length is raised to 0 first because clamp needs an upper bound no lower than its lower
    // one. A length of 4 with skippableAfter 5 gives 4, and Advance then finishes the advert
    // before the button appears.
    timing.skippableAfter = std::clamp(timing.skippableAfter, 0.0f, timing.length);
    S().timing = timing;
}

AdvertService::Timing AdvertService::timing() {
    return S().timing;
}

void AdvertService::SetRewardedPlacement(std::string placement) {
    S().rewarded.insert(std::move(placement));
}

void AdvertService::SetInterstitialsAllowed(bool allowed) {
    S().interstitialsAllowed = allowed;
}

bool AdvertService::interstitialsAllowed() {
    return S().interstitialsAllowed;
}

bool AdvertService::showing() {
    return S().showing;
}

const std::string& AdvertService::showingPlacement() {
    return S().placement;
}

float AdvertService::remaining() {
    const State& s = S();
    return s.showing ? std::max(s.timing.length - s.elapsed, 0.0f) : 0.0f;
}

bool AdvertService::canSkip() {
    const State& s = S();
    return s.showing && s.elapsed >= s.timing.skippableAfter;
}

void AdvertService::Skip() {
    if (canSkip()) End(ShowResult::Skipped);
}

void AdvertService::Advance(float seconds) {
    State& s = S();
    if (!s.showing) return;
    // A zero, negative or non-finite step leaves the clock alone, but the end check still runs, so
    // an advert of length 0 finishes on any call.
    if (std::isfinite(seconds) && seconds > 0.0f) s.elapsed += seconds;
    if (s.elapsed >= s.timing.length) {
        End(ShowResult::Finished);
        // The callback may already have started the next advert, which did its own Refresh.
        return;
    }
    Refresh();
}

void AdvertService::SetReady(std::string_view placement, bool ready) {
    State& s = S();
    if (ready) {
        if (auto it = s.notReady.find(placement); it != s.notReady.end()) s.notReady.erase(it);
    } else {
        s.notReady.emplace(placement);
    }
}

void AdvertService::FailNextShow() {
    S().failNext = true;
}

// Counts shows that started; refused ones are left out.
int AdvertService::showCount(std::string_view placement) {
    const State& s = S();
    auto it = s.shows.find(placement);
    return it == s.shows.end() ? 0 : it->second;
}

// Puts everything back to its defaults, including artwork, timing and the rewarded names, which
// have to be set again. A pending callback is dropped without being called.
void AdvertService::Reset() {
    State& s = S();
    // A world being torn down takes the overlay with it; only the record goes here.
    s = State{};
}

}  // namespace fc

// The game's sound recipes render real samples at once, the same every run.
#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace firecity::content {
namespace {

// The largest distance from zero on either side: samples 0.3 and -0.8 give 0.8. A silent or empty
// clip gives 0.
float Peak(const fc::AudioClipPtr& clip) {
    float peak = 0.0f;
    for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(Sounds, EveryRecipeRendersAudibleSamplesOfTheAskedLength) {
    for (Recipe r : {Recipe::Hum, Recipe::Siren, Recipe::Hiss, Recipe::Click, Recipe::Shot, Recipe::Explosion,
                     Recipe::Coin, Recipe::Horn}) {
        const fc::AudioClipPtr clip = MakeSound(r, "probe", 0.5f);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), 0.5f, 1e-3f) << static_cast<int>(r);
        // The lower bound rules out near silence, and the upper one keeps the samples within full
        // scale.
        EXPECT_GT(Peak(clip), 0.05f) << static_cast<int>(r);
        EXPECT_LE(Peak(clip), 1.0f) << static_cast<int>(r);
    }
    // Built again (a replayed scene), the same clip comes back.
    EXPECT_EQ(MakeSound(Recipe::Hum, "engine_hum", 2.0f), MakeSound(Recipe::Hum, "engine_hum", 2.0f));
    // Name and length are equal here and only the recipe differs, so a clip kept for reuse can't
    // be looked up by its name alone.
    EXPECT_NE(MakeSound(Recipe::Hum, "engine_hum", 2.0f), MakeSound(Recipe::Hiss, "engine_hum", 2.0f));
}

TEST(Sounds, NamesSuggestTheirRecipe) {
    const struct {
        const char* name;
        Recipe recipe;
    } cases[] = {{"engine_hum", Recipe::Hum},  {"Sirena", Recipe::Siren},        {"water_hiss", Recipe::Hiss},
                 {"shot_rifle", Recipe::Shot}, {"Explosion", Recipe::Explosion}, {"coin", Recipe::Coin},
                 {"horn", Recipe::Horn},       {"radio_city_pop", Recipe::None}};
    // The last case shows that a name which suggests no sound maps to Recipe::None instead of to a
    // nearest guess.
    for (const auto& c : cases) EXPECT_EQ(RecipeFor(c.name), c.recipe) << c.name;
    EXPECT_FLOAT_EQ(Peak(NamedLoop("radio_city_pop", 1.0f)), 0.0f) << "no recipe: a silent clip";
    EXPECT_GT(Peak(NamedLoop("water_hiss", 1.0f)), 0.05f);
}

TEST(Sounds, TheRadioPlaysItsTunesInTune) {
    const std::vector<fc::AudioClipPtr> stations = RadioStations();
    ASSERT_EQ(stations.size(), 3u);
    for (const fc::AudioClipPtr& clip : stations) {
        EXPECT_GT(clip->length(), 2.0f) << clip->name();
        EXPECT_GT(Peak(clip), 0.1f) << clip->name();
        EXPECT_LE(Peak(clip), 1.0f) << clip->name();
    }
    // The first station's first note (C5 over the F2 of its bass), sample by sample as the tune is written.
    const auto hz = [](int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); };
    // hz counts semitones from 440 Hz: hz(3) is about 523.3 Hz for the melody and hz(-21) about
    // 130.8 Hz for the bass.
    const double pi2 = 6.283185307179586;
    const std::vector<float>& pop = stations[0]->data();
    // At 22050 samples a second the rise min(1, t * 200) is complete after 5 ms, about sample 110.
    // Sample 10 therefore tests the rise, at a gain of about 0.09, and the other three test the
    // decay. By sample 5000 the melody has faded to about 0.32 of its level.
    for (const int i : {10, 500, 2000, 5000}) {
        const double t = i / 22050.0;
        // The melody is a sine with a weaker one an octave above it. The bass below is a single
        // sine that fades more slowly, by exp(-2t) against exp(-5t).
        const double melody = 0.22 * std::min(1.0, t * 200) * std::exp(-t * 5) *
                              (std::sin(pi2 * hz(3) * t) + 0.3 * std::sin(2 * pi2 * hz(3) * t));
        const double bass = 0.18 * std::min(1.0, t * 200) * std::exp(-t * 2) * std::sin(pi2 * hz(-21) * t);
        EXPECT_NEAR(pop[static_cast<size_t>(i)], melody + bass, 1e-4) << "sample " << i;
    }
    // Compares pointers: a second call must hand back the same clip, not an equal copy.
    EXPECT_EQ(RadioStations()[0], stations[0]) << "rendered once for the run";
}

}  // namespace
}  // namespace firecity::content

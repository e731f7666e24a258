// The game's sound recipes render real samples at once, the same every run.
#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace firecity::content {
namespace {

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
        EXPECT_GT(Peak(clip), 0.05f) << static_cast<int>(r);
        EXPECT_LE(Peak(clip), 1.0f) << static_cast<int>(r);
    }
    // Built again (a replayed scene), the same clip comes back.
    EXPECT_EQ(MakeSound(Recipe::Hum, "engine_hum", 2.0f), MakeSound(Recipe::Hum, "engine_hum", 2.0f));
    EXPECT_NE(MakeSound(Recipe::Hum, "engine_hum", 2.0f), MakeSound(Recipe::Hiss, "engine_hum", 2.0f));
}

TEST(Sounds, NamesSuggestTheirRecipe) {
    const struct {
        const char* name;
        Recipe recipe;
    } cases[] = {{"engine_hum", Recipe::Hum},  {"Sirena", Recipe::Siren},        {"water_hiss", Recipe::Hiss},
                 {"shot_rifle", Recipe::Shot}, {"Explosion", Recipe::Explosion}, {"coin", Recipe::Coin},
                 {"horn", Recipe::Horn},       {"radio_city_pop", Recipe::None}};
    for (const auto& c : cases) EXPECT_EQ(RecipeFor(c.name), c.recipe) << c.name;
    EXPECT_FLOAT_EQ(Peak(NamedLoop("radio_city_pop", 1.0f)), 0.0f) << "no recipe: a silent clip";
    EXPECT_GT(Peak(NamedLoop("water_hiss", 1.0f)), 0.05f);
}

}  // namespace
}  // namespace firecity::content

/*
 * Keeps a clip's sound as one interleaved float buffer, sized once at construction, and builds
 * tones and noise in code. Both generators work out a sample count, make a silent clip through
 * Create, shape a temporary buffer with Envelope and hand it to SetData, which clamps the values
 * to -1..1.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace fc {

// Channels and frequency are at least 1, so length() never divides by zero. data_ is sized from
// the clamped members and must stay declared after them.
AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : name_(std::move(name)),
      lengthSamples_(std::max(lengthSamples, 0)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)),
      data_(static_cast<size_t>(lengthSamples_) * static_cast<size_t>(channels_), 0.0f) {}

AudioClipPtr AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

float AudioClip::length() const {
    return static_cast<float>(lengthSamples_) / static_cast<float>(frequency_);
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples >= lengthSamples_) return false;
    // Offsets count samples per channel, the buffer counts floats: in a stereo clip of 100
    // samples, offset 90 starts at float 180 and leaves room for 20. The check above keeps start
    // below data_.size(), so the unsigned subtraction cannot wrap.
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    const size_t n = std::min(data.size(), data_.size() - start);
    for (size_t i = 0; i < n; ++i) data_[start + i] = Mathf::Clamp(data[i], -1.0f, 1.0f);
    return n > 0;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples >= lengthSamples_) return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // The size of the caller's vector sets how much is read; it is not resized, and elements past
    // the copied ones keep their values.
    const size_t n = std::min(data.size(), data_.size() - start);
    std::copy_n(data_.begin() + static_cast<long>(start), n, data.begin());
    return n > 0;
}

namespace {
// Fade-in over the first 5 ms, then a linear fall to the end when decay is set.
float Envelope(int i, int n, int frequency, bool decay) {
    const float fadeIn = std::min(1.0f, static_cast<float>(i) / (0.005f * static_cast<float>(frequency)));
    const float remaining = static_cast<float>(n - i) / static_cast<float>(n);
    const float fadeOut =
        decay ? remaining : std::min(1.0f, static_cast<float>(n - i) / (0.005f * static_cast<float>(frequency)));
    return fadeIn * fadeOut;
}
}  // namespace

AudioClipPtr AudioClip::CreateTone(std::string name, float seconds, float hz, float volume, int frequency) {
    const int n = std::max(1, static_cast<int>(seconds * static_cast<float>(frequency)));
    auto clip = Create(std::move(name), n, 1, frequency);
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<size_t>(i)] =
            volume * Envelope(i, n, frequency, false) *
            std::sin(2.0f * Mathf::PI * hz * static_cast<float>(i) / static_cast<float>(frequency));
    clip->SetData(s, 0);
    return clip;
}

AudioClipPtr AudioClip::CreateNoise(std::string name, float seconds, float volume, unsigned seed, int frequency) {
    const int n = std::max(1, static_cast<int>(seconds * static_cast<float>(frequency)));
    auto clip = Create(std::move(name), n, 1, frequency);
    std::vector<float> s(static_cast<size_t>(n));
    // Xorshift never leaves zero, so seed 0 is replaced and sounds the same as seed 1.
    uint32_t x = seed != 0 ? seed : 1u;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives -1 to just
        // under 1.
        const float white = static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
        s[static_cast<size_t>(i)] = volume * Envelope(i, n, frequency, true) * white;
    }
    clip->SetData(s, 0);
    return clip;
}

}  // namespace fc

#pragma once
// Sound data. Content makes its clips in code (tones and noise bursts); the
// desktop backend plays the samples, headless runs only keep time.
#include <memory>
#include <string>
#include <vector>

namespace fc {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);

    // Silent until SetData fills it.
    static AudioClipPtr Create(std::string name, int lengthSamples, int channels, int frequency);
    // A mono sine tone with short fades at both ends.
    static AudioClipPtr CreateTone(std::string name, float seconds, float hz, float volume = 0.5f,
                                   int frequency = 22050);
    // Mono noise that fades out: shots, explosions, splashes. Deterministic per seed.
    static AudioClipPtr CreateNoise(std::string name, float seconds, float volume = 0.5f, unsigned seed = 1,
                                    int frequency = 22050);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    float length() const;                           // seconds
    int samples() const { return lengthSamples_; }  // per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

    // Interleaved samples in -1..1, starting at a per-channel sample offset.
    // Data past the end of the clip is dropped; false if nothing fitted.
    bool SetData(const std::vector<float>& data, int offsetSamples);
    bool GetData(std::vector<float>& data, int offsetSamples) const;
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    int lengthSamples_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace fc

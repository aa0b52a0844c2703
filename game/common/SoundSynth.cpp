// Synthesis of every named sound: blips, chimes, knocks, rustles and two looping music tracks.
#include "game/common/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

using Buffer = std::vector<float>;

float Midi(int note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

Buffer Silence(float seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Noise comes from a generator of its own with a fixed seed per sound: the clips are the same
// on every run, and making them leaves the game's shared random sequence untouched.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Adds a voice into the buffer from `start` seconds on. `wave` gives the sample at time t
// (seconds since the note began); `envelope` its loudness. With `wrap` a note that runs past
// the end continues from the beginning, so that a looping track has no seam.
void Add(Buffer& out, float start, float length, const std::function<float(float)>& wave,
         const std::function<float(float)>& envelope, bool wrap = false) {
    const size_t n = out.size();
    if (n == 0) return;
    const long first = std::lround(start * kRate);
    const long count = std::lround(length * kRate);
    for (long k = 0; k < count; ++k) {
        long index = first + k;
        if (wrap)
            index %= static_cast<long>(n);
        else if (index < 0 || index >= static_cast<long>(n))
            continue;
        const float t = k / kRate;
        out[static_cast<size_t>(index)] += wave(t) * envelope(t);
    }
}

// A quick rise and an exponential fall: plucks, pings and knocks.
std::function<float(float)> Pluck(float attack, float decay) {
    return [attack, decay](float t) {
        float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        return rise * std::exp(-t / decay);
    };
}

// A soft swell and release: pads and long tones.
std::function<float(float)> Swell(float attack, float hold, float release) {
    return [attack, hold, release](float t) {
        if (t < attack) return 0.5f - 0.5f * std::cos(kPi * t / attack);
        if (t < attack + hold) return 1.0f;
        float r = (t - attack - hold) / release;
        return r >= 1 ? 0.0f : 0.5f + 0.5f * std::cos(kPi * r);
    };
}

std::function<float(float)> Sine(float hz) {
    return [hz](float t) { return std::sin(2 * kPi * hz * t); };
}

std::function<float(float)> Triangle(float hz) {
    return [hz](float t) {
        float phase = hz * t - std::floor(hz * t);
        return 4 * std::abs(phase - 0.5f) - 1;
    };
}

// Struck wood or a marimba bar: the fundamental and a quickly fading upper partial.
std::function<float(float)> Mallet(float hz) {
    return [hz](float t) {
        float p = 2 * kPi * hz * t;
        return std::sin(p) + 0.35f * std::sin(4 * p) * std::exp(-t / 0.05f);
    };
}

// Low-passed noise: rustles, scrapes and the bodies of knocks.
std::function<float(float)> FilteredNoise(uint32_t seed, float cutoffHz) {
    auto noise = std::make_shared<Noise>(seed);
    auto state = std::make_shared<float>(0.0f);
    const float a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
    return [noise, state, a](float) {
        *state += a * (noise->Next() - *state);
        return *state * 2.5f;
    };
}

void Normalise(Buffer& b, float peak) {
    float top = 0;
    for (float s : b) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    for (float& s : b) s *= peak / top;
}

// The last few milliseconds fade to silence so that no one-shot ends in a click.
void FadeTail(Buffer& b, float seconds = 0.005f) {
    const size_t n = std::min(b.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

Buffer Finish(Buffer b, float peak = 0.85f) {
    Normalise(b, peak);
    FadeTail(b);
    return b;
}

// ---- effects ----

Buffer Select() {
    Buffer b = Silence(0.09f);
    Add(
        b, 0, 0.09f, [](float t) { return std::sin(2 * kPi * (1400 * t - 2000 * t * t)); },
        Pluck(0.002f, 0.022f));
    Add(b, 0, 0.09f, Sine(2800), Pluck(0.001f, 0.008f));
    return Finish(b, 0.7f);
}

Buffer Negative() {
    Buffer b = Silence(0.36f);
    auto vibrato = [](float hz) {
        return [hz](float t) {
            float p = 2 * kPi * hz * t + 0.3f * std::sin(2 * kPi * 7 * t);
            return std::sin(p) + std::sin(3 * p) / 3 + std::sin(5 * p) / 8;
        };
    };
    Add(b, 0, 0.15f, vibrato(Midi(63)), Swell(0.01f, 0.1f, 0.04f));
    Add(b, 0.14f, 0.22f, vibrato(Midi(58)), Pluck(0.01f, 0.09f));
    return Finish(b, 0.6f);
}

Buffer Alert() {
    Buffer b = Silence(0.5f);
    for (auto [at, note] : {std::pair{0.0f, 84}, std::pair{0.12f, 88}}) {
        Add(b, at, 0.5f - at, Sine(Midi(note)), Pluck(0.003f, 0.12f));
        Add(b, at, 0.5f - at, Sine(Midi(note) * 3), Pluck(0.002f, 0.04f));
    }
    return Finish(b);
}

Buffer Coin() {
    Buffer b = Silence(0.32f);
    auto tone = [](float hz) {
        return [hz](float t) {
            float p = 2 * kPi * hz * t;
            return std::sin(p) + 0.3f * std::sin(3 * p);
        };
    };
    Add(b, 0, 0.07f, tone(Midi(83)), Swell(0.002f, 0.06f, 0.008f));
    Add(b, 0.07f, 0.25f, tone(Midi(88)), Pluck(0.002f, 0.09f));
    return Finish(b, 0.7f);
}

Buffer Win() {
    Buffer b = Silence(1.2f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        float at = 0.12f * i;
        Add(b, at, 1.2f - at, Triangle(Midi(notes[i])), Pluck(0.005f, i == 3 ? 0.35f : 0.16f));
        Add(b, at, 1.2f - at, Sine(Midi(notes[i]) * 2), Pluck(0.003f, 0.08f));
    }
    for (int note : {72, 76, 79}) Add(b, 0.36f, 0.84f, Sine(Midi(note)), Swell(0.05f, 0.3f, 0.45f));
    return Finish(b);
}

Buffer Bell() {
    Buffer b = Silence(1.4f);
    const float base = 880;
    const std::pair<float, float> partials[] = {
        {1, 0.7f}, {2.0f, 0.45f}, {2.76f, 0.3f}, {5.4f, 0.12f}, {8.93f, 0.05f}};
    for (auto [ratio, decay] : partials) Add(b, 0, 1.4f, Sine(base * ratio), Pluck(0.002f, decay));
    return Finish(b, 0.75f);
}

Buffer PetalFound() {
    Buffer b = Silence(0.5f);
    Add(
        b, 0, 0.5f,
        [](float t) {
            float hz = 600 + 1200 * t;
            return std::sin(2 * kPi * hz * t) * (0.8f + 0.2f * std::sin(2 * kPi * 18 * t));
        },
        Swell(0.04f, 0.2f, 0.26f));
    Add(b, 0.25f, 0.25f, Sine(Midi(96)), Pluck(0.002f, 0.06f));
    return Finish(b, 0.7f);
}

Buffer FlowerCompletedBeg() {
    Buffer b = Silence(0.75f);
    const int run[] = {79, 81, 83, 86, 88};
    for (int i = 0; i < 5; ++i)
        Add(b, 0.1f * i, 0.75f - 0.1f * i, Mallet(Midi(run[i])), Pluck(0.002f, 0.12f));
    return Finish(b);
}

Buffer FlowerCompleted() {
    Buffer b = Silence(1.7f);
    for (int note : {72, 76, 79, 83}) Add(b, 0, 1.7f, Sine(Midi(note)), Swell(0.15f, 0.6f, 0.9f));
    Add(b, 0.1f, 1.6f, Sine(Midi(96)), Pluck(0.003f, 0.3f));
    Add(b, 0.1f, 1.6f, Sine(Midi(96) * 2.76f), Pluck(0.003f, 0.1f));
    return Finish(b);
}

Buffer SecretFound() {
    Buffer b = Silence(0.62f);
    for (int i = 0; i < 8; ++i) {
        int note = i % 2 == 0 ? 88 : 95;
        Add(b, 0.05f * i, 0.2f, Sine(Midi(note)), Pluck(0.002f, 0.05f));
    }
    Add(b, 0, 0.62f, Sine(Midi(64)), Swell(0.05f, 0.3f, 0.27f));
    return Finish(b, 0.7f);
}

Buffer Sign() {
    Buffer b = Silence(0.2f);
    Add(
        b, 0, 0.2f, [](float t) { return std::sin(2 * kPi * (180 * t - 175 * t * t)); },
        Pluck(0.001f, 0.045f));
    Add(b, 0, 0.05f, FilteredNoise(11, 1800), Pluck(0.0005f, 0.01f));
    return Finish(b, 0.8f);
}

Buffer Grass(uint32_t seed, float cutoff, int bursts, float length) {
    Buffer b = Silence(length);
    for (int i = 0; i < bursts; ++i)
        Add(b, 0.045f * i, length - 0.045f * i, FilteredNoise(seed + i, cutoff),
            Pluck(0.01f, 0.035f));
    return Finish(b, 0.5f);
}

Buffer Wood(float hz, float partial) {
    Buffer b = Silence(0.13f);
    Add(b, 0, 0.13f, Sine(hz), Pluck(0.001f, 0.03f));
    Add(b, 0, 0.13f, Sine(partial), Pluck(0.001f, 0.012f));
    Add(b, 0, 0.02f, FilteredNoise(static_cast<uint32_t>(hz), 3000), Pluck(0.0005f, 0.004f));
    return Finish(b, 0.7f);
}

Buffer WheelClick(float hz) {
    Buffer b = Silence(0.035f);
    Add(b, 0, 0.035f, Sine(hz), Pluck(0.0005f, 0.006f));
    Add(b, 0, 0.01f, FilteredNoise(static_cast<uint32_t>(hz), 6000), Pluck(0.0002f, 0.002f));
    return Finish(b, 0.6f);
}

Buffer MechanicalButton() {
    Buffer b = Silence(0.28f);
    for (float at : {0.0f, 0.09f}) {
        Add(b, at, 0.1f, Mallet(600), Pluck(0.001f, 0.02f));
        Add(b, at, 0.04f, FilteredNoise(static_cast<uint32_t>(at * 1000 + 5), 2500),
            Pluck(0.0005f, 0.008f));
    }
    Add(
        b, 0.1f, 0.18f, [](float t) { return std::sin(2 * kPi * (300 * t + 900 * t * t)); },
        Swell(0.03f, 0.08f, 0.07f));
    return Finish(b, 0.7f);
}

// ---- music ----

struct Note {
    int eighth;  // start, in eighth notes from the beginning of the track
    int midi;
    int length;  // in eighth notes
};

// Bars of eighths written as (midi, length) pairs, one list per bar; a midi of 0 is a rest.
std::vector<Note> Line(const std::vector<std::vector<std::pair<int, int>>>& bars) {
    std::vector<Note> notes;
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        int at = static_cast<int>(bar) * 8;
        for (auto [midi, length] : bars[bar]) {
            if (midi > 0) notes.push_back({at, midi, length});
            at += length;
        }
    }
    return notes;
}

// A gentle walk in C major: pads, a plucked tune and a round bass, 96 beats a minute.
Buffer Music1() {
    const float eighth = 60.0f / 96 / 2;
    const int bars = 8;
    Buffer b = Silence(bars * 8 * eighth);
    const std::vector<std::vector<int>> chords = {
        {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[] = {48, 45, 41, 43};
    for (int bar = 0; bar < bars; ++bar) {
        const float at = bar * 8 * eighth;
        for (int note : chords[bar % 4])
            Add(
                b, at, 8 * eighth, Sine(Midi(note)),
                [e = Swell(0.4f, 8 * eighth - 0.8f, 0.4f)](float t) { return 0.08f * e(t); }, true);
        for (int beat : {0, 4})
            Add(
                b, at + beat * eighth, 2 * eighth, Triangle(Midi(roots[bar % 4])),
                [e = Pluck(0.01f, 0.25f)](float t) { return 0.35f * e(t); }, true);
        for (int beat : {2, 6})
            Add(
                b, at + beat * eighth, 2 * eighth, Triangle(Midi(roots[bar % 4] + 7)),
                [e = Pluck(0.01f, 0.18f)](float t) { return 0.18f * e(t); }, true);
    }
    const auto tune = Line({
        {{76, 1}, {79, 1}, {81, 2}, {79, 1}, {76, 1}, {74, 2}},
        {{72, 2}, {76, 2}, {69, 3}, {0, 1}},
        {{72, 1}, {74, 1}, {76, 2}, {79, 1}, {76, 1}, {74, 2}},
        {{74, 2}, {79, 2}, {74, 4}},
        {{84, 2}, {81, 1}, {79, 1}, {76, 2}, {79, 2}},
        {{81, 3}, {79, 1}, {76, 2}, {72, 2}},
        {{81, 2}, {79, 2}, {76, 1}, {74, 1}, {72, 2}},
        {{74, 2}, {71, 1}, {74, 1}, {79, 4}},
    });
    for (const Note& n : tune) {
        const float length = n.length * eighth + 0.3f;
        Add(
            b, n.eighth * eighth, length, Mallet(Midi(n.midi)),
            [e = Pluck(0.004f, 0.12f + 0.06f * n.length)](float t) { return 0.3f * e(t); }, true);
    }
    Normalise(b, 0.6f);
    return b;
}

// A brighter run in A minor: marimba arpeggios under a slow triangle tune, 112 beats a minute.
Buffer Music2() {
    const float eighth = 60.0f / 112 / 2;
    const int bars = 8;
    Buffer b = Silence(bars * 8 * eighth);
    // Root, third and fifth of each bar's chord: Am F C G Am F G E.
    const int chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                              {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
    for (int bar = 0; bar < bars; ++bar) {
        const float at = bar * 8 * eighth;
        const int r = chords[bar][0], third = chords[bar][1], fifth = chords[bar][2];
        const int arpeggio[8] = {r + 12, fifth + 12, r + 24,     third + 24,
                                 r + 24, fifth + 12, third + 12, fifth + 12};
        for (int i = 0; i < 8; ++i)
            Add(
                b, at + i * eighth, 3 * eighth, Mallet(Midi(arpeggio[i])),
                [e = Pluck(0.002f, 0.11f)](float t) { return 0.16f * e(t); }, true);
        for (int beat : {0, 4})
            Add(
                b, at + beat * eighth, 3 * eighth, Sine(Midi(r - 12)),
                [e = Pluck(0.01f, 0.3f)](float t) { return 0.4f * e(t); }, true);
    }
    const auto tune = Line({
        {{76, 4}, {72, 4}},
        {{72, 4}, {69, 4}},
        {{67, 4}, {72, 4}},
        {{74, 8}},
        {{76, 4}, {79, 2}, {76, 2}},
        {{77, 4}, {76, 2}, {72, 2}},
        {{74, 4}, {71, 4}},
        {{68, 8}},
    });
    for (const Note& n : tune) {
        const float length = n.length * eighth;
        Add(
            b, n.eighth * eighth, length + 0.1f, Triangle(Midi(n.midi)),
            [e = Swell(0.06f, length - 0.1f, 0.14f)](float t) { return 0.2f * e(t); }, true);
    }
    Normalise(b, 0.6f);
    return b;
}

struct Recipe {
    const char* name;
    std::function<Buffer()> make;
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"selectSFX1", Select},
        {"neg1", Negative},
        {"Alert", Alert},
        {"coinSFX", Coin},
        {"winSFX", Win},
        {"Bell", Bell},
        {"PetalFound", PetalFound},
        {"FlowerCompletedBeg", FlowerCompletedBeg},
        {"FlowerCompleted", FlowerCompleted},
        {"SecretFound", SecretFound},
        {"Sign", Sign},
        {"grassSFX1", [] { return Grass(21, 2600, 1, 0.13f); }},
        {"grassSFX2", [] { return Grass(37, 1500, 2, 0.17f); }},
        {"WoodSFX1", [] { return Wood(420, 1130); }},
        {"WoodSFX2", [] { return Wood(340, 960); }},
        {"WheelClick1", [] { return WheelClick(2600); }},
        {"WheelClick2", [] { return WheelClick(1950); }},
        {"MechanicalAdButton", MechanicalButton},
        {"Music1", Music1},
        {"Music2", Music2},
    };
    return recipes;
}

// The long clips: the two music tracks. Their samples are made when a mixer first reads them,
// or ahead of that on threads of their own (MakeInBackground).
bool IsLong(const std::string& name) {
    return name == "Music1" || name == "Music2";
}

Buffer MakeSamples(const std::string& name) {
    for (const Recipe& r : Recipes())
        if (name == r.name) return r.make();
    return {};
}

// The clips handed out so far, and the long clips' samples being made ahead. Clip may be asked
// from any thread, so the table is guarded.
struct Made {
    std::mutex mutex;
    std::map<std::string, engine::AudioClipRef> clips;
    std::map<std::string, std::shared_future<Buffer>> ahead;
};

Made& Table() {
    // The recipes are made first so that they outlive the table, whose samples still being made
    // at exit are waited for when it is destroyed.
    Recipes();
    static Made made;
    return made;
}

// A long clip's samples: the ones made ahead, else made now.
Buffer LongSamples(const std::string& name) {
    Made& made = Table();
    std::shared_future<Buffer> ahead;
    {
        std::lock_guard<std::mutex> lock(made.mutex);
        if (auto it = made.ahead.find(name); it != made.ahead.end()) ahead = it->second;
    }
    return ahead.valid() ? ahead.get() : MakeSamples(name);
}

}  // namespace

void SoundSynth::MakeInBackground() {
    Made& made = Table();
    std::lock_guard<std::mutex> lock(made.mutex);
    for (const char* name : {"Music1", "Music2"}) {
        if (made.ahead.count(name)) continue;
        made.ahead[name] =
            std::async(std::launch::async, [n = std::string(name)] { return MakeSamples(n); })
                .share();
    }
}

engine::AudioClipRef SoundSynth::Clip(const std::string& name) {
    Made& made = Table();
    std::lock_guard<std::mutex> lock(made.mutex);
    if (auto it = made.clips.find(name); it != made.clips.end()) return it->second;
    bool known = false;
    for (const Recipe& r : Recipes()) known = known || name == r.name;
    if (!known) return nullptr;
    engine::AudioClipRef clip =
        IsLong(name) ? engine::AudioClip::CreateDeferred(name, kSampleRate,
                                                         [name] { return LongSamples(name); })
                     : engine::AudioClip::Create(name, kSampleRate, MakeSamples(name));
    made.clips[name] = clip;
    return clip;
}

std::vector<std::string> SoundSynth::Names() {
    std::vector<std::string> names;
    for (const Recipe& r : Recipes()) names.push_back(r.name);
    return names;
}

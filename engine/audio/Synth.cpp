/*
 * Computes sound effects from oscillators, filtered noise and simple voices. Each effect function
 * adds its parts into a Track, calls finish() to set the peak, and moves the buffer out;
 * Synth::generate() picks the function and wraps the result in an AudioClip, and Synth::clip()
 * caches it. Effects that need randomness seed their own Rng with a constant, so the same effect
 * at the same rate comes out the same each time. The order of draws is part of the sound: adding,
 * removing or moving one changes what every later draw in that effect yields.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;

// Our own generator: the effects must not depend on (or disturb) the game's random stream.
class Rng {
  public:
    // Zero is the one state the shifts and xors cannot leave, so a zero seed is replaced.
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uses the top 24 bits, which a float holds exactly, so the result runs from 0 up to but not
    // including 1.
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // Gives 0 to n - 1; n must be above zero, or the modulo divides by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    float noise() { return 2.0f * uniform() - 1.0f; }

  private:
    std::uint32_t state_;
};

// Zero-delay-feedback state-variable filter: stays well behaved while its cutoff moves,
// which the whoosh and the voices rely on.
class Svf {
  public:
    // Computes coefficients only and leaves the filter's memory alone, so it can be called in the
    // middle of a sound. It must be called before the first sample, since the default coefficients
    // let no band or low signal through.
    void set(float cutoff, float q, float rate) {
        // tan() shoots up as the cutoff nears half the sample rate. Stopping at 0.45 of the rate
        // keeps g_ at about 6.3 or less.
        cutoff = std::clamp(cutoff, 10.0f, 0.45f * rate);
        g_ = std::tan(PI * cutoff / rate);
        k_ = 1.0f / std::max(q, 0.05f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Advances the filter by one sample and leaves the band, low and high outputs behind together.
    // The three wrappers below each call it, so using two of them on one filter for the same
    // sample would step it twice.
    void run(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // The two integrator states carry over to the next sample; they are all the filter
        // remembers.
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        bp_ = v1;
        lp_ = v2;
        hp_ = x - k_ * v1 - v2;
    }
    // Unity gain at the centre frequency.
    float bandpass(float x) {
        run(x);
        return k_ * bp_;
    }
    float lowpass(float x) {
        run(x);
        return lp_;
    }
    float highpass(float x) {
        run(x);
        return hp_;
    }

  private:
    float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f, bp_ = 0.0f, lp_ = 0.0f, hp_ = 0.0f;
};

class OnePole {
  public:
    // a_ is the share of the gap to the input closed at each sample. A cutoff of 1800 Hz at a rate
    // of 44100 gives 1 - exp(-0.256), about 0.23.
    OnePole(float cutoff, float rate) : a_(1.0f - std::exp(-TWO_PI * cutoff / rate)) {}
    float lowpass(float x) { return z_ += a_ * (x - z_); }

  private:
    float a_;
    float z_ = 0.0f;
};

// Band-limited sawtooth: the buzz of vocal folds and brass lips.
class Saw {
  public:
    float next(float freq, float rate) {
        // dt is the part of a cycle covered by one sample: 220 Hz at 44100 gives about 0.005. The
        // upper limit keeps the two corrected zones in blep() from overlapping and lets a single
        // subtraction wrap the phase.
        const float dt = std::clamp(freq / rate, 0.0f, 0.45f);
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        // The plain ramp runs from -1 to 1 and then drops at once, which would alias; blep()
        // rounds off that drop.
        return 2.0f * phase_ - 1.0f - blep(phase_, dt);
    }
    // Expects 0..1. Callers pass a random phase so that notes or voices starting together do not
    // line up.
    void setPhase(float p) { phase_ = p; }

  private:
    // The correction for the samples within dt of the wrap, and zero elsewhere. Just before the
    // wrap it nears 1 and just after it is -1; subtracted from the ramp's 1 and -1, both sides
    // meet at 0.
    static float blep(float t, float dt) {
        if (dt <= 0.0f) return 0.0f;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    float phase_ = 0.0f;
};

// A mono buffer. Loops wrap what runs past the end back to the start, so the loop point
// has no seam.
class Track {
  public:
    // The buffer starts silent and holds at least one sample, so the modulo in add() and the mean
    // in finish() never divide by zero.
    Track(float seconds, int rate, bool wrap)
        : samples_(static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(rate)))),
          rate_(rate),
          wrap_(wrap) {}
    // Takes any index, so callers need no bounds checks of their own. With 100 samples, a loop
    // puts index 205 at 5 and -3 at 97; a one-shot drops both.
    void add(long i, float v) {
        const long n = static_cast<long>(samples_.size());
        if (wrap_) {
            i %= n;
            // The remainder of a negative index is negative or zero in C++, hence the shift back
            // into range.
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        samples_[static_cast<std::size_t>(i)] += v;
    }
    // Goes through add(), so `at` may be negative and `other` may run past the end. Both tracks
    // should have the same rate, since samples are matched one to one.
    void mix(const Track& other, long at, float gain) {
        for (std::size_t i = 0; i < other.samples_.size(); ++i)
            add(at + static_cast<long>(i), gain * other.samples_[i]);
    }
    long length() const { return static_cast<long>(samples_.size()); }
    int rate() const { return rate_; }
    float seconds() const {
        return static_cast<float>(samples_.size()) / static_cast<float>(rate_);
    }
    long at(float seconds) const { return static_cast<long>(seconds * static_cast<float>(rate_)); }
    float time(long i) const { return static_cast<float>(i) / static_cast<float>(rate_); }
    std::vector<float>& samples() { return samples_; }

    // Peak at `peak`, centred on zero; one-shots get short fades so they start and end
    // without a click.
    void finish(float peak) {
        if (wrap_) {
            // A loop gets its mean removed but no fades, which would leave a dip each time it
            // comes round. The sum is a double because rounding would build up in a float over so
            // many samples.
            double sum = 0.0;
            for (float s : samples_) sum += s;
            const float mean = static_cast<float>(sum / static_cast<double>(samples_.size()));
            for (float& s : samples_) s -= mean;
        } else {
            // Fades last 1 ms in and 20 ms out: 48 and 960 samples at 48000. The quarter-length
            // limit keeps them apart in a very short buffer.
            const long in = std::min(length() / 4, static_cast<long>(rate_ / 1000));
            const long out = std::min(length() / 4, static_cast<long>(rate_ / 50));
            // The factor starts at 0, so the first sample becomes exactly zero, as the last one
            // does below. When `in` is 0 the loop does not run and nothing is divided.
            for (long i = 0; i < in; ++i)
                samples_[static_cast<std::size_t>(i)] *=
                    static_cast<float>(i) / static_cast<float>(in);
            for (long i = 0; i < out; ++i)
                samples_[static_cast<std::size_t>(length() - 1 - i)] *=
                    static_cast<float>(i) / static_cast<float>(out);
        }
        float top = 0.0f;
        for (float s : samples_) top = std::max(top, std::fabs(s));
        // A silent track stays silent; scaling it would divide by zero.
        if (top <= 0.0f) return;
        const float gain = peak / top;
        for (float& s : samples_) s = std::clamp(s * gain, -1.0f, 1.0f);
    }

  private:
    std::vector<float> samples_;
    int rate_;
    bool wrap_;
};

// Eases from 0 to 1 with a flat slope at both ends: 0.25 gives 0.156 and 0.5 gives 0.5. The clamp
// lets callers write a delayed ramp such as (x - 0.6) / 0.4, which stays 0 until x reaches 0.6 and
// 1 after x reaches 1.
float smoothstep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Rises over `attack` seconds, then dies away with time constant `decay`.
float attackDecay(float t, float attack, float decay) {
    // Callers pass a shifted time for a sound that has yet to begin, as clapHit() does for its
    // later slaps.
    if (t < 0.0f) return 0.0f;
    // An attack of zero means full level at once, without dividing by it.
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    // The decay counts from the end of the attack, so the peak of 1 falls at t = attack and is
    // down to about 0.37 one `decay` later.
    return rise * std::exp(-std::max(0.0f, t - attack) / decay);
}

// --- voices ---

struct Formants {
    // Resonance frequencies in Hz, lowest first.
    float f1, f2, f3;
};

constexpr std::array<Formants, 5> VOWELS = {{
    {750.0f, 1250.0f, 2600.0f},  // a
    {480.0f, 1900.0f, 2600.0f},  // e
    {320.0f, 2300.0f, 3000.0f},  // i
    {480.0f, 850.0f, 2600.0f},   // o
    {340.0f, 750.0f, 2400.0f},   // u
}};
// Indexes VOWELS, so the order must match the table. addTalker() also draws plain numbers 0 to 4
// as vowels.
enum Vowel { A, E, I, O, U };

// t = 0 gives a and t = 1 gives b. Callers pass a smoothstep() result, so it never goes beyond
// either shape.
Formants blend(const Formants& a, const Formants& b, float t) {
    return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

// What a voice does at a moment: pitch (Hz), mouth shape, loudness and breathiness.
struct VoiceState {
    float pitch = 200.0f;
    Formants formants = VOWELS[A];
    float amplitude = 0.0f;
    float breath = 0.1f;  // 0..1 share of noise in the source
};

// A buzzing source through three formant resonances: a human "a", "oh", "ha".
// `state(t)` describes the voice over `seconds`; its output is added at `start`.
template <class StateAt>
void renderVoice(Track& out, long start, float seconds, Rng& rng, StateAt state) {
    const float rate = static_cast<float>(out.rate());
    const long n = static_cast<long>(seconds * rate);
    Saw saw;
    saw.setPhase(rng.uniform());
    std::array<Svf, 3> formant;
    // Takes the edge off the buzz and the breath before they reach the resonances.
    OnePole tilt(3500.0f, rate);
    const std::array<float, 3> gains = {1.0f, 0.5f, 0.22f};
    const std::array<float, 3> bandwidth = {90.0f, 120.0f, 180.0f};
    // Kept outside the loop because it holds between refreshes; the refresh at i = 0 fills it
    // before its first use.
    VoiceState s;
    for (long i = 0; i < n; ++i) {
        // Mouth shapes move slowly: refreshing the filters every 32 samples is plenty.
        if (i % 32 == 0) {
            // The time given is seconds since this voice began, not since the track did, and it
            // only rises. addTalker() depends on that for its cursor.
            s = state(static_cast<float>(i) / rate);
            const std::array<float, 3> f = {s.formants.f1, s.formants.f2, s.formants.f3};
            // Q is centre over bandwidth: 750 Hz with a width of 90 Hz gives about 8.3.
            for (int k = 0; k < 3; ++k) formant[k].set(f[k], f[k] / bandwidth[k], rate);
        }
        if (s.amplitude <= 0.0f) {
            // The filters still run on silence, so their stored energy dies away in the pause
            // instead of sounding at the next syllable. No noise is drawn here, so the length of a
            // silence also shifts the later random draws.
            for (auto& f : formant) f.run(0.0f);
            continue;
        }
        const float buzz = saw.next(s.pitch, rate);
        // breath trades buzz for noise: 0.25 mixes 0.75 of the buzz with 0.4 of the noise.
        const float source = tilt.lowpass((1.0f - s.breath) * buzz + s.breath * 1.6f * rng.noise());
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) v += gains[k] * formant[k].bandpass(source);
        // Nothing fades the voice at its end, so `state` should bring the amplitude close to zero
        // by then.
        out.add(start + i, s.amplitude * v);
    }
}

// --- the effects ---

std::vector<float> knock(int rate) {
    Track t(0.25f, rate, false);
    Rng rng(11);
    // A wooden bar's inharmonic modes, the high ones dying first; kept low and short so
    // that a catch sounds soft, not like a woodblock.
    struct Mode {
        float freq, amp, decay;
    };
    const std::array<Mode, 4> modes = {{{410.0f, 1.0f, 0.040f},
                                        {950.0f, 0.45f, 0.025f},
                                        {1740.0f, 0.22f, 0.014f},
                                        {2720.0f, 0.08f, 0.008f}}};
    Svf click;
    click.set(1800.0f, 0.9f, static_cast<float>(rate));
    OnePole soft(2800.0f, static_cast<float>(rate));
    // Sums the modes, a low thump and a filtered noise click, then softens the whole mix with one
    // low-pass.
    for (long i = 0; i < t.length(); ++i) {
        const float s = t.time(i);
        float v = 0.0f;
        for (const Mode& m : modes)
            v += m.amp * attackDecay(s, 0.0012f, m.decay) * std::sin(TWO_PI * m.freq * s);
        // The palm's thump under the knock.
        v += 0.6f * attackDecay(s, 0.002f, 0.03f) * std::sin(TWO_PI * 140.0f * s);
        v += 0.35f * attackDecay(s, 0.0005f, 0.004f) * click.bandpass(rng.noise());
        t.add(i, soft.lowpass(v));
    }
    t.finish(0.8f);
    // samples() returns a reference, so a plain return would copy the buffer. Moving it out is
    // fine because the track is about to be destroyed.
    return std::move(t.samples());
}

std::vector<float> whoosh(int rate) {
    Track t(0.5f, rate, false);
    Rng rng(23);
    const float fs = static_cast<float>(rate);
    Svf band, body;
    for (long i = 0; i < t.length(); ++i) {
        // x runs from 0 to 1 over the whole sound.
        const float x = t.time(i) / t.seconds();
        // Air rushing past: the band sweeps up as the object nears and down as it leaves.
        const float sweep = std::sin(PI * std::min(1.0f, x / 0.85f));
        // Refreshing every 16 samples saves most of the tan() calls, and i = 0 sets both filters
        // before their first sample.
        if (i % 16 == 0) {
            // The band climbs from 350 Hz to 1850 Hz and back; squaring the sweep keeps it low for
            // longer at both ends.
            band.set(350.0f + 1500.0f * sweep * sweep, 1.4f, fs);
            body.set(200.0f + 500.0f * sweep, 0.7f, fs);
        }
        // Loudness is a squared half sine from x = 0.02 to 0.92, silent outside it. It peaks at
        // 0.47, just after the pitch does.
        const float env = std::pow(std::sin(PI * std::clamp((x - 0.02f) / 0.9f, 0.0f, 1.0f)), 2.0f);
        const float n = rng.noise();
        t.add(i, env * (band.bandpass(n) + 0.5f * body.lowpass(n)));
    }
    t.finish(0.8f);
    return std::move(t.samples());
}

// One pair of hands: a few fast flesh slaps merging into one burst of band-limited
// noise. `centre` (Hz) and `brightness` vary per clapper.
Track clapHit(int rate, Rng& rng, float centre, float brightness, float length) {
    Track t(length, rate, false);
    const float fs = static_cast<float>(rate);
    Svf band, air;
    band.set(centre, 1.6f, fs);
    air.set(3500.0f, 0.7f, fs);
    // Three short slaps start at 0, 1 and 2 gaps, and the longer tail at 3: with a gap of 8 ms,
    // that is 0, 8, 16 and 24 ms.
    const float gap = rng.range(0.006f, 0.010f);
    const float tail = rng.range(0.022f, 0.035f);
    for (long i = 0; i < t.length(); ++i) {
        const float s = t.time(i);
        float env = 0.0f;
        // The slaps grow, at 0.55, 0.75 and 0.95, towards the tail's 1. Taking the largest rather
        // than the sum keeps overlaps from piling up above 1.
        for (int k = 0; k < 3; ++k)
            env = std::max(env, (0.55f + 0.2f * static_cast<float>(k)) *
                                    attackDecay(s - static_cast<float>(k) * gap, 0.0008f, 0.004f));
        env = std::max(env, attackDecay(s - 3.0f * gap, 0.001f, tail));
        const float n = rng.noise();
        t.add(i, env * (band.bandpass(n) + brightness * air.bandpass(n)));
    }
    // Returned without finish(), so the hit has no set peak; callers weight it and finish the
    // whole mix.
    return t;
}

// A short room: a handful of fading echoes.
void addRoom(Track& t, float amount) {
    const std::array<float, 5> delays = {0.023f, 0.037f, 0.051f, 0.067f, 0.089f};
    // The echoes are read from a copy because t is written meanwhile; reading t itself would make
    // echoes of echoes.
    std::vector<float> dry = t.samples();
    for (std::size_t k = 0; k < delays.size(); ++k) {
        const long d = t.at(delays[k]);
        // Each echo is 0.7 of the one before: an amount of 0.25 gives 0.25, 0.175, 0.12, 0.086 and
        // 0.06. They add to the peak, so callers run finish() afterwards.
        const float g = amount * std::pow(0.7f, static_cast<float>(k));
        for (std::size_t i = 0; i < dry.size(); ++i) t.add(static_cast<long>(i) + d, g * dry[i]);
    }
}

std::vector<float> clap(int rate) {
    Rng rng(37);
    Track t = clapHit(rate, rng, 1200.0f, 0.2f, 0.25f);
    addRoom(t, 0.25f);
    t.finish(0.85f);
    return std::move(t.samples());
}

// Many people clapping, each at their own pace and pitch, into `t` between `from` and
// `to` seconds, loudness shaped by `level(seconds)`.
template <class Level>
void addApplause(Track& t, Rng& rng, int clappers, float from, float to, Level level) {
    for (int c = 0; c < clappers; ++c) {
        // Drawn once per clapper, so each keeps a recognisable sound and pace; the small
        // variations are drawn again for each clap.
        const float centre = rng.range(800.0f, 2200.0f);
        const float brightness = rng.range(0.08f, 0.3f);
        // Between 3.2 and 5.2 claps a second, so about 0.19 to 0.31 s apart.
        const float period = 1.0f / rng.range(3.2f, 5.2f);
        const float loud = rng.range(0.3f, 1.0f);
        // The first clap falls at random within one period, and each later gap varies by up to
        // 10%, so the clappers do not fall into step.
        for (float at = from + rng.range(0.0f, period); at < to;
             at += period * rng.range(0.9f, 1.1f)) {
            const float l = level(at);
            if (l <= 0.0f) continue;
            Track hit = clapHit(t.rate(), rng, centre * rng.range(0.95f, 1.05f), brightness, 0.08f);
            // The shift of up to 12 ms can place a hit before the start: a loop wraps that part to
            // its end and a one-shot drops it.
            t.mix(hit, t.at(at + rng.range(-0.012f, 0.012f)), loud * l);
        }
    }
}

// One spectator's round of applause: a steady clapper who tails off at the end. Each
// spectator plays it after a delay of its own, so a crowd of them never claps in step.
std::vector<float> clapping(int rate) {
    Track t(2.4f, rate, false);
    Rng rng(53);
    // Full loudness until 1.5 s, then down to 0.3 at 2.25 s. Stopping there lets the last 0.08 s
    // hit finish inside the 2.4 s track.
    addApplause(t, rng, 1, 0.02f, 2.25f,
                [](float at) { return 1.0f - 0.7f * smoothstep((at - 1.5f) / 0.75f); });
    addRoom(t, 0.2f);
    t.finish(0.8f);
    return std::move(t.samples());
}

std::vector<float> applause(int rate) {
    Track t(4.0f, rate, true);
    Rng rng(41);
    // Claps are placed right up to the end of the loop; those that run over continue at its start,
    // so the crowd is as dense there as elsewhere.
    addApplause(t, rng, 16, 0.0f, t.seconds(), [](float) { return 1.0f; });
    t.finish(0.7f);
    return std::move(t.samples());
}

// A short "yeah!" or "woo!" of one voice in a crowd.
void addShout(Track& t, Rng& rng, float at, float length) {
    const float base = rng.range(170.0f, 380.0f);
    // Four shouts in ten are a "woo", gliding from U to O; the others glide from E to A.
    const bool woo = rng.uniform() < 0.4f;
    const Formants from = VOWELS[woo ? U : E];
    const Formants to = VOWELS[woo ? O : A];
    const float vibrato = rng.range(4.5f, 6.0f);
    renderVoice(t, t.at(at), length, rng, [=](float s) {
        // x runs from 0 to 1 over the shout. Leaving vibrato aside, the pitch goes from 1 to 1.35
        // times base by x = 0.25, holds until 0.6, and ends at 1.05.
        const float x = s / length;
        VoiceState v;
        // Pitch leaps up, holds, and falls away at the end of the breath.
        v.pitch = base *
                  (1.0f + 0.35f * smoothstep(x / 0.25f) - 0.3f * smoothstep((x - 0.6f) / 0.4f)) *
                  (1.0f + 0.02f * std::sin(TWO_PI * vibrato * s));
        v.formants = blend(from, to, smoothstep(x / 0.3f));
        // Comes in over the first 8% and fades from 55% on, reaching zero as the voice ends.
        v.amplitude = smoothstep(x / 0.08f) * (1.0f - smoothstep((x - 0.55f) / 0.45f));
        v.breath = 0.25f;
        return v;
    });
}

void addWhistle(Track& t, Rng& rng, float at, float length) {
    const float f = rng.range(1900.0f, 2600.0f);
    float phase = 0.0f;
    for (long i = 0; i < t.at(length); ++i) {
        const float s = t.time(i);
        const float x = s / length;
        const float freq = f * (1.0f + 0.25f * smoothstep(x / 0.4f)) *
                           (1.0f + 0.01f * std::sin(TWO_PI * 6.0f * s));
        // The frequency keeps changing, so the phase is summed step by step. Multiplying the
        // current frequency by the time would bend the pitch wrongly.
        phase += TWO_PI * freq / static_cast<float>(t.rate());
        const float env = smoothstep(x / 0.1f) * (1.0f - smoothstep((x - 0.7f) / 0.3f));
        t.add(t.at(at) + i, env * std::sin(phase));
    }
}

std::vector<float> cheer(int rate) {
    Track t(3.2f, rate, false);
    Rng rng(53);
    // Swells over 0.35 s, holds, and fades from 1.6 s to nothing at 3.1 s, which is also where the
    // clapping stops.
    auto swell = [](float s) {
        return smoothstep(s / 0.35f) * (1.0f - smoothstep((s - 1.6f) / 1.5f));
    };
    addApplause(t, rng, 20, 0.0f, 3.1f, swell);
    // Voices and whistles get tracks of their own so that each group can be levelled before
    // mixing.
    Track voices(3.2f, rate, false);
    for (int v = 0; v < 12; ++v) {
        const float at = rng.range(0.0f, 0.6f);
        addShout(voices, rng, at, rng.range(0.7f, 1.5f));
        // Some of the crowd shout again, 1 to 1.6 s after their first shout began.
        if (rng.uniform() < 0.4f)
            addShout(voices, rng, at + rng.range(1.0f, 1.6f), rng.range(0.5f, 0.9f));
    }
    Track whistles(3.2f, rate, false);
    for (int w = 0; w < 2; ++w)
        addWhistle(whistles, rng, rng.range(0.2f, 1.0f), rng.range(0.4f, 0.7f));
    // All three layers are brought to a peak of 1 first, so the 0.8 and 0.18 below are true
    // proportions however many sounds happened to overlap. The sum may exceed 1; the last finish()
    // brings it to 0.85.
    voices.finish(1.0f);
    whistles.finish(1.0f);
    t.finish(1.0f);
    t.mix(voices, 0, 0.8f);
    t.mix(whistles, 0, 0.18f);
    addRoom(t, 0.2f);
    t.finish(0.85f);
    return std::move(t.samples());
}

std::vector<float> gasp(int rate) {
    Track t(1.3f, rate, false);
    Rng rng(67);
    for (int v = 0; v < 14; ++v) {
        // Everyone starts within 80 ms, so the crowd reacts as one. The latest voice ends at 1.18
        // s, inside the track.
        const float at = rng.range(0.0f, 0.08f);
        const float base = rng.range(200.0f, 360.0f);
        const float length = rng.range(0.7f, 1.1f);
        const Formants shape = rng.uniform() < 0.5f ? VOWELS[A] : VOWELS[O];
        renderVoice(t, t.at(at), length, rng, [=](float s) {
            VoiceState vs;
            // A sharp intake of breath with a hint of a startled "oh".
            vs.pitch = base * (1.0f + 0.25f * smoothstep(s / 0.12f));
            vs.formants = blend(shape, VOWELS[O], smoothstep(s / 0.4f));
            // Peaks after 50 ms and then dies away; at 0.7 s, the shortest voice's end, about 5%
            // is left.
            vs.amplitude = attackDecay(s, 0.05f, 0.22f);
            // Mostly air: a quarter of the buzz against 1.2 of the noise.
            vs.breath = 0.75f;
            return vs;
        });
    }
    addRoom(t, 0.2f);
    t.finish(0.85f);
    return std::move(t.samples());
}

std::vector<float> disappointed(int rate) {
    Track t(2.0f, rate, false);
    Rng rng(71);
    for (int v = 0; v < 14; ++v) {
        const float at = rng.range(0.0f, 0.15f);
        const float base = rng.range(150.0f, 290.0f);
        // With the latest start, the longest voice ends at 1.9 s, inside the 2 s track.
        const float length = rng.range(1.3f, 1.75f);
        const float vibrato = rng.range(4.0f, 5.5f);
        renderVoice(t, t.at(at), length, rng, [=](float s) {
            // x runs from 0 to 1 over the voice. The pitch sinks from 1.1 to 0.72 times base,
            // vibrato aside, while the mouth holds O for the first 30% and then closes to U.
            const float x = s / length;
            VoiceState vs;
            // "Ohhh": the pitch sinks with the crowd's spirits.
            vs.pitch = base * (1.1f - 0.38f * smoothstep(x)) *
                       (1.0f + 0.015f * std::sin(TWO_PI * vibrato * s));
            vs.formants = blend(VOWELS[O], VOWELS[U], smoothstep((x - 0.3f) / 0.7f));
            vs.amplitude = smoothstep(x / 0.12f) * (1.0f - smoothstep((x - 0.45f) / 0.55f));
            vs.breath = 0.2f;
            return vs;
        });
    }
    addRoom(t, 0.2f);
    t.finish(0.85f);
    return std::move(t.samples());
}

// One brass note: a sawtooth whose brightness opens with the breath.
void addBrass(Track& t, float at, float length, float freq, float loud, Rng& rng) {
    const float fs = static_cast<float>(t.rate());
    Saw saw;
    saw.setPhase(rng.uniform());
    Svf tone;
    const long start = t.at(at);
    // The extra 0.08 s is the release, so a note sounds a little longer than `length`.
    const long n = t.at(length + 0.08f);
    for (long i = 0; i < n; ++i) {
        const float s = t.time(i);
        const float attack = smoothstep(s / 0.025f);
        // Falls in a straight line to zero: with a length of 0.1, half the level is left at 0.14
        // s.
        const float release = s > length ? std::max(0.0f, 1.0f - (s - length) / 0.08f) : 1.0f;
        // Starts strong and settles to 0.8 of full level while the note is held.
        const float env = attack * (0.8f + 0.2f * std::exp(-s / 0.08f)) * release;
        // The cutoff follows the loudness: 700 Hz at the first breath and about 2600 Hz on a held
        // note, so louder is also brighter.
        if (i % 16 == 0)
            tone.set(700.0f + 3200.0f * env * (0.75f + 0.25f * std::exp(-s / 0.1f)), 0.8f, fs);
        // Vibrato creeps in on held notes.
        const float vib =
            1.0f + 0.006f * smoothstep((s - 0.25f) / 0.3f) * std::sin(TWO_PI * 5.5f * s);
        t.add(start + i, loud * env * tone.lowpass(saw.next(freq * vib, fs)));
    }
}

std::vector<float> fanfare(int rate) {
    Track t(1.9f, rate, false);
    Rng rng(79);
    // "Ta-ta-ta-taaa": three pick-up notes and a held chord, G over C major.
    const float g4 = 392.0f, c5 = 523.25f, e4 = 329.63f, g3 = 196.0f, c4 = 261.63f, e5 = 659.26f;
    const std::array<float, 3> pickups = {0.0f, 0.14f, 0.28f};
    // Notes start 0.14 s apart but sound for 0.18 s with their release, so each runs slightly into
    // the next.
    for (float at : pickups) {
        addBrass(t, at, 0.1f, g4, 1.0f, rng);
        addBrass(t, at, 0.1f, e4, 0.7f, rng);
    }
    // The chord enters one more 0.14 s step after the last pick-up and ends at 1.6 s, leaving 0.3
    // s for the echoes.
    addBrass(t, 0.42f, 1.1f, c5, 1.0f, rng);
    addBrass(t, 0.42f, 1.1f, e5, 0.55f, rng);
    addBrass(t, 0.42f, 1.1f, g4, 0.7f, rng);
    addBrass(t, 0.42f, 1.1f, c4, 0.6f, rng);
    // A low G held under the pick-ups, released as the chord comes in.
    addBrass(t, 0.0f, 0.38f, g3, 0.5f, rng);
    addRoom(t, 0.3f);
    t.finish(0.85f);
    return std::move(t.samples());
}

std::vector<float> laugh(int rate) {
    Track t(1.3f, rate, false);
    Rng rng(83);
    // "Ha-ha-ha-ha-ha", each a little lower and softer than the last.
    for (int k = 0; k < 5; ++k) {
        // Starts at 0.02, 0.21, 0.40, 0.59 and 0.78 s. Each lasts 0.16 s, which leaves 30 ms of
        // silence between them.
        const float at = 0.02f + 0.19f * static_cast<float>(k);
        const float length = 0.16f;
        // From the first to the last, the pitch falls from 300 to 244 Hz and the loudness from 1
        // to 0.52.
        const float base = 300.0f - 14.0f * static_cast<float>(k);
        const float loud = 1.0f - 0.12f * static_cast<float>(k);
        renderVoice(t, t.at(at), length, rng, [=](float s) {
            VoiceState v;
            v.pitch = base * (1.0f - 0.12f * s / length);
            v.formants = VOWELS[A];
            // The "h": breath first, then the voice.
            v.breath = 0.9f - 0.75f * smoothstep((s - 0.015f) / 0.03f);
            // Full after 12 ms, then fading from 60 ms to zero at the end of the syllable.
            v.amplitude =
                loud * smoothstep(s / 0.012f) * (1.0f - smoothstep((s - 0.06f) / (length - 0.06f)));
            return v;
        });
    }
    addRoom(t, 0.15f);
    t.finish(0.85f);
    return std::move(t.samples());
}

// One talker: phrases of syllables with pauses between, silent at both ends of the loop
// so that wrapping it around hides no seam.
void addTalker(Track& t, Rng& rng, long offset) {
    // Times are in seconds from the talker's own start; pitch is a factor on the talker's base
    // pitch.
    struct Syllable {
        float start, end;
        int vowel;
        float pitch;
    };
    std::vector<Syllable> syllables;
    float at = rng.range(0.2f, 0.5f);
    const float stop = t.seconds() - 0.3f;
    while (at < stop) {
        // A phrase has 3 to 9 syllables unless the end of the loop cuts it short.
        const int count = 3 + rng.below(7);
        // How far the pitch drifts over the phrase, from 10% down to 15% up.
        const float rise = rng.range(-0.1f, 0.15f);
        for (int k = 0; k < count && at < stop; ++k) {
            const float length = rng.range(0.08f, 0.22f);
            if (at + length > stop) break;
            const float x = static_cast<float>(k) / static_cast<float>(count);
            syllables.push_back(
                {at, at + length, rng.below(5), 1.0f + rise * x + rng.range(-0.05f, 0.05f)});
            at += length + rng.range(0.0f, 0.03f);
        }
        // Even the shortest pause is longer than the longest syllable, so once a syllable has not
        // fitted, this passes `stop` and ends the outer loop.
        at += rng.range(0.3f, 1.2f);
    }
    // The lambda below reads syllables[cursor], so it needs at least one.
    if (syllables.empty()) return;
    const float base = rng.uniform() < 0.5f ? rng.range(95.0f, 150.0f) : rng.range(180.0f, 260.0f);
    // Moves only forward, which works because renderVoice() asks for rising times. The lambda
    // captures by reference to keep it between calls.
    std::size_t cursor = 0;
    renderVoice(t, offset, t.seconds(), rng, [&](float s) {
        while (cursor + 1 < syllables.size() && s >= syllables[cursor].end) ++cursor;
        // In a pause this is already the next syllable, where x is negative; after the last one x
        // is above 1. Both give zero amplitude.
        const Syllable& cur = syllables[cursor];
        const Syllable& prev = syllables[cursor > 0 ? cursor - 1 : 0];
        VoiceState v;
        const float x = (s - cur.start) / (cur.end - cur.start);
        v.pitch = base * cur.pitch;
        // The mouth glides from the previous vowel over the first 40% of the syllable. The first
        // syllable is its own predecessor, so it does not glide.
        v.formants = blend(VOWELS[static_cast<std::size_t>(prev.vowel)],
                           VOWELS[static_cast<std::size_t>(cur.vowel)], smoothstep(x / 0.4f));
        v.amplitude = (x >= 0.0f && x <= 1.0f) ? std::sin(PI * x) : 0.0f;
        v.breath = 0.3f;
        return v;
    });
}

std::vector<float> chatter(int rate) {
    Track voices(5.0f, rate, true);
    Rng rng(97);
    // Each talker starts at a random point of the loop, which spreads their silent ends around
    // instead of leaving one shared gap.
    for (int k = 0; k < 16; ++k)
        addTalker(voices, rng, rng.below(static_cast<int>(voices.length())));
    // The murmur of a room: muffled, with the edges of the consonants gone.
    Track t(5.0f, rate, true);
    OnePole muffle(1800.0f, static_cast<float>(rate));
    // Two passes so that the filter enters the loop already settled.
    for (int pass = 0; pass < 2; ++pass)
        for (long i = 0; i < voices.length(); ++i) {
            const float v = muffle.lowpass(voices.samples()[static_cast<std::size_t>(i)]);
            if (pass == 1) t.add(i, v);
        }
    t.finish(0.6f);
    return std::move(t.samples());
}

std::vector<float> thud(int rate) {
    Track t(0.4f, rate, false);
    Rng rng(101);
    Svf low;
    low.set(400.0f, 0.7f, static_cast<float>(rate));
    float phase = 0.0f;
    for (long i = 0; i < t.length(); ++i) {
        const float s = t.time(i);
        // The pitch drops from 115 Hz towards 55 Hz, passing 77 Hz at 0.05 s. As in addWhistle(),
        // the phase is summed because the frequency moves.
        phase += TWO_PI * (55.0f + 60.0f * std::exp(-s / 0.05f)) / static_cast<float>(rate);
        float v = attackDecay(s, 0.003f, 0.09f) * std::sin(phase);
        v += 0.5f * attackDecay(s, 0.001f, 0.02f) * low.lowpass(rng.noise());
        v += 0.2f * attackDecay(s, 0.001f, 0.03f) * std::sin(TWO_PI * 230.0f * s);
        t.add(i, v);
    }
    t.finish(0.85f);
    return std::move(t.samples());
}

std::vector<float> complete(int rate) {
    Track t(1.5f, rate, false);
    // A bright arpeggio of bells up a C major chord.
    const std::array<float, 4> notes = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    struct Partial {
        float ratio, amp, decay;
    };
    // Higher partials are weaker and die sooner, so each bell starts bright and mellows.
    const std::array<Partial, 4> partials = {
        {{1.0f, 1.0f, 0.8f}, {2.0f, 0.4f, 0.45f}, {3.0f, 0.2f, 0.25f}, {4.2f, 0.1f, 0.12f}}};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        // Notes enter 90 ms apart, the last at 0.27 s.
        const long start = t.at(0.09f * static_cast<float>(k));
        // Each note rings to the end of the track, where its fundamental has not quite died away;
        // the fade in finish() closes it without a click.
        for (long i = 0; start + i < t.length(); ++i) {
            const float s = t.time(i);
            float v = 0.0f;
            for (const Partial& p : partials)
                v += p.amp * attackDecay(s, 0.003f, p.decay) *
                     std::sin(TWO_PI * notes[k] * p.ratio * s);
            t.add(start + i, v);
        }
    }
    t.finish(0.8f);
    return std::move(t.samples());
}

}  // namespace

std::shared_ptr<const AudioClip> Synth::generate(Effect effect, int sampleRate) {
    // The clip is created with this limited rate, not the one asked for, so its length and pitch
    // stay right.
    const int rate = std::clamp(sampleRate, 8000, 192000);
    std::vector<float> samples;
    // A value outside the enum matches no case and yields a clip without samples.
    switch (effect) {
        case Effect::Knock:
            samples = knock(rate);
            break;
        case Effect::Throw:
            samples = whoosh(rate);
            break;
        case Effect::Clap:
            samples = clap(rate);
            break;
        case Effect::Cheer:
            samples = cheer(rate);
            break;
        case Effect::Gasp:
            samples = gasp(rate);
            break;
        case Effect::Oh:
            samples = disappointed(rate);
            break;
        case Effect::Fanfare:
            samples = fanfare(rate);
            break;
        case Effect::Laugh:
            samples = laugh(rate);
            break;
        case Effect::Chatter:
            samples = chatter(rate);
            break;
        case Effect::Applause:
            samples = applause(rate);
            break;
        case Effect::Thud:
            samples = thud(rate);
            break;
        case Effect::Complete:
            samples = complete(rate);
            break;
        case Effect::Clapping:
            samples = clapping(rate);
            break;
    }
    return AudioClip::create(std::string(effectName(effect)), rate, std::move(samples));
}

std::shared_ptr<const AudioClip> Synth::clip(Effect effect) {
    static std::map<Effect, std::shared_ptr<const AudioClip>> made;
    // The first lookup inserts a null pointer, which marks an effect not made yet. Later calls
    // share the same clip, which the map holds for the rest of the run.
    auto& slot = made[effect];
    if (!slot) slot = generate(effect);
    return slot;
}

// The name becomes the clip's name, which NullAudioMixer::playedClip() searches by. The views
// point at string literals, so they stay valid.
std::string_view Synth::effectName(Effect effect) {
    switch (effect) {
        case Effect::Knock:
            return "knock";
        case Effect::Throw:
            return "throw";
        case Effect::Clap:
            return "clap";
        case Effect::Cheer:
            return "cheer";
        case Effect::Gasp:
            return "gasp";
        case Effect::Oh:
            return "oh";
        case Effect::Fanfare:
            return "fanfare";
        case Effect::Laugh:
            return "laugh";
        case Effect::Chatter:
            return "chatter";
        case Effect::Applause:
            return "applause";
        case Effect::Thud:
            return "thud";
        case Effect::Complete:
            return "complete";
        case Effect::Clapping:
            return "clapping";
    }
    return "";
}

// Kept by hand: a new effect needs an entry here and a case in both generate() and effectName().
const std::vector<Synth::Effect>& Synth::allEffects() {
    static const std::vector<Effect> all = {
        Effect::Knock, Effect::Throw,    Effect::Clap,    Effect::Cheer,   Effect::Gasp,
        Effect::Oh,    Effect::Fanfare,  Effect::Laugh,   Effect::Chatter, Effect::Applause,
        Effect::Thud,  Effect::Complete, Effect::Clapping};
    return all;
}

bool Synth::loops(Effect effect) {
    // Must agree with the effects built on a wrapping Track. One built without wrapping has faded
    // ends, which would be heard as a gap at each repeat.
    return effect == Effect::Chatter || effect == Effect::Applause;
}

}  // namespace engine

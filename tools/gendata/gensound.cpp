// Synthesises every sample file the mixer's table names, sound effects and
// music alike, into <data dir>/rawsound: gensound <data dir>.
//
// Effects are sums of a few simple voices (sine, square, saw or noise with a
// pitch sweep, vibrato, envelope and a low-pass); music is short melodic
// loops in three styles, one per era, written as A-law.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float PI = 3.14159265f;

// The oscillators that render's switch knows. NOISE sits under its default label, so a new wave
// added here without a case of its own would come out as noise.
enum wave { SINE, SQUARE, SAW, NOISE };

// One layer of a sound. The effect table and compose both fill it by position, so reordering or
// inserting a field silently shifts the values in those lists. NOISE ignores the pitch fields in
// its output, but f0 and f1 must still be non-zero because render divides one by the other; the
// noise rows use 1, 1.
struct voice {
    wave w;
    float f0, f1;      // pitch sweep, Hz (exponential)
    // Only the balance between the voices of one sound matters, since render rescales the finished
    // mix to a fixed peak. Doubling amp on the sole voice of an effect changes nothing.
    float amp;
    float start, len;  // seconds
    float attack;      // seconds
    float decay;       // time constant of the fall, seconds (0: flat)
    float vib, vibhz;  // vibrato depth (fraction of pitch) and rate
    // The cutoff scales with the sample rate: 0.1 is roughly 370 Hz at 22050 and half that at
    // 11025. A voice copied to an effect with another rate therefore needs a new value to sound
    // alike.
    float lp;          // one-pole low-pass coefficient, 1 = none
};

// One output file. Voices overlap or follow each other purely through their start times; their
// order in v matters only for the noise they draw from the shared generator.
struct effect {
    const char *name;
    int bits;  // 8: signed bytes; 16: signed little-endian words
    // Pitches need to stay below half of this, or they fold back as wrong lower tones: 5512 Hz is
    // the ceiling at 11025.
    int rate;
    std::vector<voice> v;
};

// A 32-bit xorshift generator. The state must never start at 0, because shifts and xors of 0 give
// 0 for good; both hashname and compose force the low bit on for this reason.
struct rng {
    uint32_t s;
    float next()  // -1..1
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps 24 bits, which a float holds exactly. 0 maps to -1 and 0xffffff to just under 1,
        // so 1 itself is never returned, and compose relies on that for its range of starting
        // notes.
        return (s & 0xffffff) / float(0x800000) - 1.0f;
    }
};

// FNV-1a over the name. An effect's noise thus depends on its file name alone, so it is the same
// on each run and doesn't change when table rows are moved. The final or keeps the seed from being
// 0.
uint32_t hashname(const char *s)
{
    uint32_t h = 2166136261u;
    for (; *s; s++) h = (h ^ (unsigned char)*s) * 16777619u;
    return h | 1;
}

// Renders the voices at the given rate and scales the result to 0.9 of full.
std::vector<float> render(const std::vector<voice> &voices, int rate, uint32_t seed)
{
    // The buffer runs to the end of the voice that finishes last, not to the sum of the lengths,
    // since voices may overlap. The extra sample keeps it from being empty even with no voices.
    float total = 0;
    for (const auto &v : voices) total = std::fmax(total, v.start + v.len);
    std::vector<float> out(size_t(total * rate) + 1, 0.0f);
    // One generator serves all the voices in turn, so changing the length of a noise voice also
    // changes the noise of those after it.
    rng r{seed};
    for (const auto &v : voices) {
        float phase = 0, lpstate = 0;
        int n = int(v.len * rate), at = int(v.start * rate);
        // Length and start are truncated to samples separately from the total, so the second test
        // guards the buffer's end against rounding.
        for (int i = 0; i < n && at + i < int(out.size()); i++) {
            float t = float(i) / rate, u = t / v.len;
            // The sweep is even in musical interval, not in Hz: from 200 to 900 the halfway pitch
            // is 200 * sqrt(4.5), about 424 Hz, and not 550. Vibrato then multiplies that, so its
            // depth stays the same interval along the sweep.
            float f = v.f0 * std::pow(v.f1 / v.f0, u) * (1 + v.vib * std::sin(2 * PI * v.vibhz * t));
            // Phase is accumulated in cycles rather than computed as pitch times t, which would
            // give wrong pitches while f is moving. Dropping the whole cycles keeps it in 0..1, as
            // the square and saw shapes need, and stops precision from fading in long voices.
            phase += f / rate;
            phase -= std::floor(phase);
            float s;
            switch (v.w) {
            case SINE: s = std::sin(2 * PI * phase); break;
            // A full-height square has more power than a sine or saw of equal peak; at 0.6 its RMS
            // is 0.6, against about 0.71 and 0.58 for those.
            case SQUARE: s = phase < 0.5f ? 0.6f : -0.6f; break;
            case SAW: s = 2 * phase - 1; break;
            default: s = r.next(); break;
            }
            // Moves part of the way to the new sample; with lp at 1 it lands on it, so the filter
            // drops out.
            lpstate += v.lp * (s - lpstate);
            // The attack is a straight ramp, and the test for 0 avoids a division by zero. The
            // decay below counts from the start of the voice, not from the end of the attack, so a
            // slow attack with a short decay never reaches full level. With decay 0.04 the fall
            // alone is down to about 0.37 after 40 ms.
            float env = v.attack > 0 && t < v.attack ? t / v.attack : 1.0f;
            if (v.decay > 0) env *= std::exp(-t / v.decay);
            // Fades the last 10 ms of the voice linearly. At 11025 that is about 110 samples, and
            // the last one is scaled by roughly 0.009.
            float tail = (n - i) / (0.01f * rate);  // no click at the end
            if (tail < 1) env *= tail;
            out[at + i] += v.amp * env * lpstate;
        }
    }
    // The small floor keeps an all-silent mix from dividing by zero below. Because the peak ends
    // up at 0.9, encode and the A-law lookup in main need no clipping.
    float peak = 1e-6f;
    for (float s : out) peak = std::fmax(peak, std::fabs(s));
    for (float &s : out) s *= 0.9f / peak;
    return out;
}

// The effects. Rates and bit depths follow how the mixer's table plays them.
const effect effects[] = {
    {"club.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.18f, 0.002f, 0.04f, 0, 0, 0.25f}, {SINE, 140, 60, 0.8f, 0, 0.15f, 0.001f, 0.05f, 0, 0, 1}}},
    {"repulse.smp", 8, 6000, {{SINE, 200, 900, 0.7f, 0, 0.5f, 0.02f, 0.3f, 0.05f, 12, 1}, {NOISE, 1, 1, 0.3f, 0, 0.5f, 0.05f, 0.2f, 0, 0, 0.1f}}},
    {"sirrobin.smp", 8, 8000,
     {{SQUARE, 392, 392, 0.5f, 0, 0.18f, 0.01f, 0.2f, 0, 0, 0.4f}, {SQUARE, 523, 523, 0.5f, 0.2f, 0.18f, 0.01f, 0.2f, 0, 0, 0.4f},
      {SQUARE, 659, 659, 0.5f, 0.4f, 0.18f, 0.01f, 0.2f, 0, 0, 0.4f}, {SQUARE, 784, 784, 0.5f, 0.6f, 0.4f, 0.01f, 0.3f, 0.01f, 5, 0.4f}}},
    {"game_click.sw", 16, 22050, {{SINE, 1800, 900, 1, 0, 0.03f, 0.001f, 0.008f, 0, 0, 1}, {NOISE, 1, 1, 0.2f, 0, 0.01f, 0, 0.003f, 0, 0, 0.5f}}},
    {"game_highlight.sw", 16, 22050, {{SINE, 880, 1320, 0.6f, 0, 0.06f, 0.005f, 0.03f, 0, 0, 1}}},
    {"sword.smp", 8, 11025, {{NOISE, 1, 1, 0.6f, 0, 0.1f, 0.001f, 0.03f, 0, 0, 0.6f}, {SINE, 2300, 2250, 0.4f, 0, 0.5f, 0.001f, 0.15f, 0.003f, 30, 1}, {SINE, 3450, 3400, 0.25f, 0, 0.4f, 0.001f, 0.1f, 0, 0, 1}}},
    {"whip.sw", 16, 22050, {{NOISE, 1, 1, 1, 0.12f, 0.08f, 0.001f, 0.015f, 0, 0, 0.9f}, {NOISE, 1, 1, 0.3f, 0, 0.14f, 0.1f, 0, 0, 0, 0.1f}}},
    {"donk.smp", 8, 11025, {{SINE, 180, 90, 1, 0, 0.2f, 0.001f, 0.05f, 0, 0, 1}, {NOISE, 1, 1, 0.3f, 0, 0.05f, 0, 0.01f, 0, 0, 0.3f}}},
    {"spear.smp", 8, 11025, {{NOISE, 1, 1, 0.5f, 0, 0.15f, 0.05f, 0, 0, 0, 0.15f}, {SINE, 300, 120, 0.8f, 0.14f, 0.12f, 0.001f, 0.03f, 0, 0, 1}}},
    {"crossb.smp", 8, 11025, {{SINE, 90, 60, 0.8f, 0, 0.1f, 0.001f, 0.03f, 0, 0, 1}, {SAW, 420, 380, 0.4f, 0, 0.18f, 0.001f, 0.05f, 0.02f, 40, 0.5f}, {NOISE, 1, 1, 0.4f, 0.05f, 0.2f, 0.02f, 0.06f, 0, 0, 0.2f}}},
    {"pil.smp", 16, 22050, {{NOISE, 1, 1, 0.7f, 0, 0.25f, 0.15f, 0, 0, 0, 0.08f}, {SINE, 1200, 700, 0.2f, 0, 0.25f, 0.1f, 0, 0, 0, 1}}},
    {"sling.sw", 16, 22050, {{NOISE, 1, 1, 0.6f, 0, 0.3f, 0.02f, 0, 0, 0, 0.05f}, {SINE, 250, 250, 0.4f, 0, 0.3f, 0.02f, 0, 0.5f, 14, 1}}},
    {"fire.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.7f, 0.05f, 0.3f, 0, 0, 0.3f}, {NOISE, 1, 1, 0.6f, 0, 0.7f, 0.05f, 0.25f, 0, 0, 0.9f}, {SINE, 70, 50, 0.4f, 0, 0.7f, 0.05f, 0.3f, 0, 0, 1}}},
    {"quake.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 1.2f, 0.2f, 0.5f, 0, 0, 0.02f}, {SINE, 40, 30, 0.6f, 0, 1.2f, 0.2f, 0.5f, 0.2f, 6, 1}}},
    {"drain.smp", 8, 11025, {{SINE, 600, 150, 0.7f, 0, 0.8f, 0.05f, 0, 0.03f, 7, 1}, {SINE, 900, 225, 0.4f, 0, 0.8f, 0.05f, 0, 0.03f, 7, 1}}},
    {"javelin.smp", 8, 11025, {{NOISE, 1, 1, 0.6f, 0, 0.2f, 0.08f, 0, 0, 0, 0.2f}, {SINE, 220, 110, 0.8f, 0.18f, 0.1f, 0.001f, 0.03f, 0, 0, 1}}},
    {"dland.smp", 8, 11025, {{SINE, 110, 55, 0.8f, 0, 0.6f, 0.01f, 0.2f, 0, 0, 1}, {NOISE, 1, 1, 0.5f, 0, 0.6f, 0.01f, 0.15f, 0, 0, 0.05f}}},
    {"rapid.smp", 8, 11025, {{SINE, 500, 1500, 0.6f, 0, 0.35f, 0.01f, 0, 0.1f, 20, 1}, {NOISE, 1, 1, 0.3f, 0, 0.35f, 0.01f, 0.2f, 0, 0, 0.4f}}},
    {"fear.smp", 8, 11025, {{SINE, 311, 300, 0.5f, 0, 1.0f, 0.2f, 0.6f, 0.02f, 5, 1}, {SINE, 330, 320, 0.5f, 0, 1.0f, 0.2f, 0.6f, 0.02f, 6, 1}, {SINE, 466, 440, 0.4f, 0, 1.0f, 0.3f, 0.6f, 0.02f, 4, 1}}},
    {"airduct.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.8f, 0.2f, 0.4f, 0, 0, 0.12f}, {NOISE, 1, 1, 0.4f, 0, 0.8f, 0.3f, 0.3f, 0, 0, 0.4f}}},
    {"el.smp", 8, 11025, {{SAW, 120, 110, 0.5f, 0, 0.5f, 0.001f, 0.2f, 0.2f, 50, 0.7f}, {NOISE, 1, 1, 0.6f, 0, 0.5f, 0.001f, 0.15f, 0, 0, 1}}},
    {"growl.smp", 8, 11025, {{SAW, 95, 80, 0.7f, 0, 0.7f, 0.08f, 0.4f, 0.08f, 23, 0.25f}, {NOISE, 1, 1, 0.3f, 0, 0.7f, 0.1f, 0.4f, 0, 0, 0.1f}}},
    {"howl.smp", 8, 11025, {{SINE, 400, 700, 0.7f, 0, 0.6f, 0.2f, 0, 0.02f, 5, 1}, {SINE, 700, 450, 0.7f, 0.6f, 0.8f, 0, 0.5f, 0.02f, 5, 1}, {SINE, 1400, 900, 0.2f, 0.6f, 0.8f, 0, 0.4f, 0, 0, 1}}},
    {"thunder.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.15f, 0.001f, 0.05f, 0, 0, 0.6f}, {NOISE, 1, 1, 1, 0.05f, 1.6f, 0.1f, 0.6f, 0, 0, 0.03f}, {SINE, 45, 35, 0.5f, 0.05f, 1.6f, 0.1f, 0.6f, 0.3f, 3, 1}}},
    {"sag.smp", 8, 11025, {{SAW, 160, 130, 0.5f, 0, 0.5f, 0.02f, 0, 0.3f, 9, 0.4f}, {NOISE, 1, 1, 0.5f, 0, 0.5f, 0.02f, 0, 0, 0, 0.5f}}},
    {"godlat.smp", 8, 11025, {{SINE, 220, 220, 0.4f, 0, 1.5f, 0.3f, 0.8f, 0.01f, 5, 1}, {SINE, 277, 277, 0.35f, 0, 1.5f, 0.3f, 0.8f, 0.01f, 5, 1}, {SINE, 330, 330, 0.35f, 0, 1.5f, 0.3f, 0.8f, 0.01f, 5, 1}, {SAW, 110, 110, 0.2f, 0, 1.5f, 0.3f, 0.8f, 0, 0, 0.1f}}},
    {"chyme.smp", 8, 11025, {{SINE, 1046, 1046, 0.5f, 0, 1.0f, 0.002f, 0.35f, 0, 0, 1}, {SINE, 2793, 2793, 0.3f, 0, 0.6f, 0.002f, 0.15f, 0, 0, 1}, {SINE, 1568, 1568, 0.4f, 0.15f, 0.85f, 0.002f, 0.3f, 0, 0, 1}}},
    {"magic.smp", 8, 11025, {{SINE, 600, 2400, 0.5f, 0, 0.7f, 0.05f, 0.4f, 0.04f, 11, 1}, {SINE, 900, 3600, 0.3f, 0.05f, 0.65f, 0.05f, 0.35f, 0.04f, 13, 1}, {NOISE, 1, 1, 0.2f, 0, 0.7f, 0.1f, 0.3f, 0, 0, 0.6f}}},
    {"tortyr.smp", 8, 11025, {{SAW, 700, 900, 0.6f, 0, 0.6f, 0.02f, 0.4f, 0.06f, 9, 0.3f}, {SAW, 1050, 1300, 0.3f, 0, 0.6f, 0.02f, 0.4f, 0.06f, 9, 0.3f}}},
    {"hit1.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.12f, 0.001f, 0.03f, 0, 0, 0.4f}, {SINE, 200, 100, 0.6f, 0, 0.1f, 0.001f, 0.03f, 0, 0, 1}}},
    {"hit2.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.14f, 0.001f, 0.035f, 0, 0, 0.3f}, {SINE, 170, 80, 0.6f, 0, 0.12f, 0.001f, 0.04f, 0, 0, 1}}},
    {"hit3.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.1f, 0.001f, 0.025f, 0, 0, 0.55f}, {SINE, 260, 140, 0.5f, 0, 0.1f, 0.001f, 0.025f, 0, 0, 1}}},
    {"hit4.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.16f, 0.001f, 0.04f, 0, 0, 0.25f}, {SINE, 120, 70, 0.7f, 0, 0.14f, 0.001f, 0.05f, 0, 0, 1}}},
    {"hit5.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.1f, 0.001f, 0.02f, 0, 0, 0.7f}, {SINE, 900, 700, 0.3f, 0, 0.15f, 0.001f, 0.05f, 0, 0, 1}}},
    {"snow.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.9f, 0.3f, 0.5f, 0, 0, 0.5f}, {SINE, 1760, 1760, 0.15f, 0, 0.9f, 0.3f, 0.4f, 0.01f, 3, 1}}},
    {"shatter.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.4f, 0.001f, 0.1f, 0, 0, 0.95f}, {SINE, 3100, 3000, 0.3f, 0, 0.5f, 0.001f, 0.15f, 0, 0, 1}, {SINE, 4200, 4150, 0.25f, 0.03f, 0.45f, 0.001f, 0.12f, 0, 0, 1}}},
    {"trump.smp", 8, 11025, {{SQUARE, 262, 262, 0.5f, 0, 0.25f, 0.03f, 0, 0, 0, 0.3f}, {SQUARE, 392, 392, 0.5f, 0.25f, 0.25f, 0.03f, 0, 0, 0, 0.3f}, {SQUARE, 523, 523, 0.5f, 0.5f, 0.6f, 0.03f, 0.4f, 0.01f, 5, 0.3f}}},
    {"emuller.smp", 8, 11025, {{SAW, 98, 90, 0.5f, 0, 1.0f, 0.1f, 0.6f, 0.05f, 4, 0.15f}, {SAW, 147, 140, 0.4f, 0, 1.0f, 0.1f, 0.6f, 0.05f, 3, 0.15f}}},
    {"skeleton.smp", 8, 11025,
     {{NOISE, 1, 1, 0.8f, 0, 0.05f, 0, 0.01f, 0, 0, 0.8f}, {NOISE, 1, 1, 0.8f, 0.09f, 0.05f, 0, 0.01f, 0, 0, 0.8f}, {NOISE, 1, 1, 0.8f, 0.17f, 0.05f, 0, 0.01f, 0, 0, 0.8f}, {NOISE, 1, 1, 0.8f, 0.3f, 0.05f, 0, 0.01f, 0, 0, 0.8f}}},
    {"harpa.smp", 8, 11025, {{SINE, 523, 523, 0.5f, 0, 0.6f, 0.002f, 0.25f, 0, 0, 1}, {SINE, 659, 659, 0.5f, 0.12f, 0.6f, 0.002f, 0.25f, 0, 0, 1}, {SINE, 784, 784, 0.5f, 0.24f, 0.6f, 0.002f, 0.25f, 0, 0, 1}, {SINE, 1046, 1046, 0.5f, 0.36f, 0.7f, 0.002f, 0.3f, 0, 0, 1}}},
    {"earth.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.9f, 0.1f, 0.35f, 0, 0, 0.04f}, {SINE, 60, 40, 0.5f, 0, 0.9f, 0.1f, 0.35f, 0, 0, 1}}},
    {"blasror.smp", 8, 11025, {{NOISE, 1, 1, 0.7f, 0, 0.12f, 0.01f, 0.04f, 0, 0, 0.35f}, {SINE, 700, 500, 0.3f, 0, 0.1f, 0.01f, 0.04f, 0, 0, 1}}},
    {"kor.smp", 8, 11025, {{SAW, 196, 196, 0.3f, 0, 1.3f, 0.3f, 0.7f, 0.012f, 5, 0.12f}, {SAW, 247, 247, 0.3f, 0, 1.3f, 0.3f, 0.7f, 0.012f, 5.5f, 0.12f}, {SAW, 294, 294, 0.3f, 0, 1.3f, 0.3f, 0.7f, 0.012f, 4.5f, 0.12f}}},
    {"elefant.smp", 8, 11025, {{SAW, 300, 520, 0.6f, 0, 0.8f, 0.05f, 0.5f, 0.05f, 7, 0.35f}, {SQUARE, 600, 1040, 0.3f, 0, 0.8f, 0.05f, 0.5f, 0.05f, 7, 0.35f}}},
    {"argele.smp", 8, 11025, {{SAW, 180, 140, 0.6f, 0, 0.5f, 0.02f, 0.3f, 0.1f, 11, 0.3f}, {NOISE, 1, 1, 0.3f, 0, 0.5f, 0.02f, 0.3f, 0, 0, 0.2f}}},
    {"vasande.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.8f, 0.2f, 0.5f, 0, 0, 0.3f}, {SINE, 4000, 3000, 0.1f, 0, 0.8f, 0.2f, 0.4f, 0, 0, 1}}},
    {"gris.smp", 8, 11025, {{SAW, 150, 110, 0.6f, 0, 0.15f, 0.01f, 0.08f, 0.15f, 30, 0.3f}, {SAW, 160, 115, 0.6f, 0.22f, 0.2f, 0.01f, 0.1f, 0.15f, 30, 0.3f}}},
    {"air.smp", 8, 11025, {{NOISE, 1, 1, 1, 0, 0.7f, 0.25f, 0.35f, 0, 0, 0.25f}}},
    {"muller.smp", 8, 11025, {{SAW, 110, 105, 0.5f, 0, 0.9f, 0.1f, 0.5f, 0.07f, 3, 0.15f}, {SAW, 165, 160, 0.3f, 0, 0.9f, 0.1f, 0.5f, 0.07f, 2, 0.15f}}},
    {"whip.smp", 8, 11025, {{NOISE, 1, 1, 1, 0.1f, 0.06f, 0.001f, 0.012f, 0, 0, 0.9f}, {NOISE, 1, 1, 0.3f, 0, 0.12f, 0.08f, 0, 0, 0, 0.1f}}},
    {"xxx.sw", 16, 22050, {{SINE, 660, 660, 0.4f, 0, 0.08f, 0.005f, 0.03f, 0, 0, 1}}},
    {"lion.sw", 16, 22050, {{SAW, 120, 90, 0.6f, 0, 1.0f, 0.1f, 0.5f, 0.06f, 17, 0.12f}, {NOISE, 1, 1, 0.4f, 0, 1.0f, 0.1f, 0.5f, 0, 0, 0.08f}}},
    {"lion2.sw", 16, 22050, {{SAW, 140, 100, 0.6f, 0, 0.8f, 0.05f, 0.4f, 0.08f, 21, 0.15f}, {NOISE, 1, 1, 0.4f, 0, 0.8f, 0.05f, 0.4f, 0, 0, 0.1f}}},
    {"f_death.sw", 16, 22050, {{SAW, 620, 300, 0.5f, 0, 0.7f, 0.02f, 0.4f, 0.04f, 6, 0.2f}, {SINE, 1240, 600, 0.2f, 0, 0.7f, 0.02f, 0.4f, 0.04f, 6, 1}}},
    {"f_death2.sw", 16, 22050, {{SAW, 700, 420, 0.5f, 0, 0.5f, 0.02f, 0.3f, 0.05f, 7, 0.2f}, {SINE, 1400, 840, 0.2f, 0, 0.5f, 0.02f, 0.3f, 0.05f, 7, 1}}},
    {"m_death2.sw", 16, 22050, {{SAW, 260, 140, 0.6f, 0, 0.6f, 0.02f, 0.35f, 0.04f, 5, 0.15f}, {NOISE, 1, 1, 0.2f, 0, 0.6f, 0.02f, 0.3f, 0, 0, 0.1f}}},
    {"m_death.sw", 16, 22050, {{SAW, 220, 110, 0.6f, 0, 0.8f, 0.02f, 0.45f, 0.03f, 4, 0.15f}, {NOISE, 1, 1, 0.2f, 0, 0.8f, 0.02f, 0.4f, 0, 0, 0.1f}}},
    {"hit_impact.sw", 16, 22050, {{NOISE, 1, 1, 1, 0, 0.15f, 0.001f, 0.035f, 0, 0, 0.35f}, {SINE, 150, 60, 0.8f, 0, 0.15f, 0.001f, 0.05f, 0, 0, 1}}},
    {"snake.sw", 16, 22050, {{NOISE, 1, 1, 1, 0, 0.8f, 0.1f, 0.5f, 0, 0, 0.9f}, {NOISE, 1, 1, 0.5f, 0, 0.8f, 0.1f, 0.5f, 0.3f, 18, 0.6f}}},
    {"iron.sw", 16, 22050, {{SINE, 523, 520, 0.5f, 0, 0.9f, 0.001f, 0.3f, 0, 0, 1}, {SINE, 1411, 1405, 0.35f, 0, 0.7f, 0.001f, 0.2f, 0, 0, 1}, {SINE, 2670, 2660, 0.25f, 0, 0.5f, 0.001f, 0.12f, 0, 0, 1}, {NOISE, 1, 1, 0.3f, 0, 0.03f, 0, 0.01f, 0, 0, 0.8f}}},
};

// ---- music ----

struct style {
    float root;      // Hz of the key note
    int scale[7];    // semitones above the root
    float bpm;
    wave lead;
    float leadlp;
    // Zero-based: 0 is the key note's chord and 4 the chord on the fifth. Each entry lasts four
    // beats and the row repeats after sixteen.
    int prog[4];     // scale degrees of the bars' chords
};

// Indexed by the style field of piece, so the order of these rows is tied to the numbers in the
// pieces table.
const style styles[3] = {
    {196.0f, {0, 2, 3, 5, 7, 8, 10}, 84, SINE, 1.0f, {0, 5, 3, 4}},    // dark and slow
    {220.0f, {0, 2, 4, 5, 7, 9, 11}, 100, SAW, 0.12f, {0, 3, 4, 0}},   // bright and stately
    {174.6f, {0, 2, 3, 5, 7, 9, 10}, 116, SQUARE, 0.2f, {0, 6, 3, 4}}, // lively
};

struct piece {
    const char *name;
    int style;
    // An upper target rather than an exact length, as only whole beats get a melody: 4.2 s at 116
    // bpm holds 8 beats, and the sound ends at about 4.14 s.
    float seconds;
    uint32_t seed;
};

// Chained tracks are short; the single tracks run long enough to be
// streamed from disk.
const piece pieces[] = {
    {"draam1.al", 0, 4.6f, 11},  {"draam2.al", 0, 4.6f, 12},   {"draam4.al", 0, 4.6f, 14},
    {"draam5.al", 0, 4.6f, 15},  {"draam13.al", 0, 4.6f, 23},  {"draam10.al", 0, 12.5f, 20},
    {"maria2.al", 1, 4.8f, 32},  {"maria5.al", 1, 4.8f, 35},   {"maria7.al", 1, 4.8f, 37},
    {"maria8.al", 1, 4.8f, 38},  {"maria12.al", 1, 12.5f, 42}, {"fikon4.al", 2, 4.2f, 54},
    {"fikon9.al", 2, 4.2f, 59},  {"fikon11.al", 2, 4.2f, 61},  {"fikon67.al", 2, 4.2f, 67},
    {"fikon2.al", 2, 12.5f, 52},
};

// Turns a scale degree, which may be negative or above 6, into Hz. In the first style, degree 9 is
// octave 1, step 2, so 12 + 3 = 15 semitones above 196 Hz, about 466 Hz.
float note(const style &s, int degree)
{
    // Rounds down, where plain C++ division would round towards zero. Degree -1 must give octave
    // -1 and step 6; with octave 0 the index into scale would be -1. The bass notes at chord - 7
    // depend on this.
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return s.root * std::pow(2.0f, oct + s.scale[d] / 12.0f);
}

// Builds a piece as a list of voices, a bass and three-note pad per bar plus a melody per beat,
// and has render mix them. The tune follows from the seed and the order of the random draws, so
// adding or moving a call to r.next() changes the notes after it. None of the voices is NOISE, so
// the seed handed to render has no effect on the sound.
std::vector<float> compose(const piece &p)
{
    const style &s = styles[p.style];
    const int rate = 22050;
    std::vector<voice> v;
    // The multiplication spreads the small seeds apart before the low bit is set. Without it seeds
    // 14 and 15 would both become 15 and two tracks would share their random draws.
    rng r{p.seed * 2654435761u | 1};
    float beat = 60.0f / s.bpm;
    int beats = int(p.seconds / beat);
    // Starts between degrees 7 and 10, that is from the key note an octave up to three steps above
    // it.
    int degree = 7 + int((r.next() + 1) * 2);
    for (int b = 0; b < beats; b++) {
        float t = b * beat;
        int chord = s.prog[(b / 4) % 4];
        if (b % 4 == 0) {
            // Cuts the last bar to the time left. With 4.6 s at 84 bpm the second bar starts at
            // 2.86 s and lasts 1.74 s instead of 2.86 s.
            float bar = std::fmin(4 * beat, p.seconds - t);
            // The bass plays the chord's root an octave down. The three saw voices after it stack
            // degrees 0, 2 and 4 above the root into a triad, heavily filtered and with slightly
            // different vibrato rates so that they drift against each other.
            v.push_back({SINE, note(s, chord - 7), note(s, chord - 7), 0.5f, t, bar, 0.02f, bar * 0.8f, 0, 0, 1});
            v.push_back({SAW, note(s, chord), note(s, chord), 0.12f, t, bar, 0.3f, 0, 0.004f, 4, 0.06f});
            v.push_back({SAW, note(s, chord + 2), note(s, chord + 2), 0.1f, t, bar, 0.3f, 0, 0.004f, 5, 0.06f});
            v.push_back({SAW, note(s, chord + 4), note(s, chord + 4), 0.1f, t, bar, 0.3f, 0, 0.004f, 3, 0.06f});
        }
        // The melody walks the scale and leans towards the bar's chord.
        int step = int(r.next() * 2.5f);
        // Covers half the distance to the chord's root an octave up. From degree 10 with chord 5
        // the target is 12, so the step is 1.
        if (b % 4 == 0) step = (chord + 7 - degree) / 2;
        degree += step;
        // Holds the walk to ten degrees so that the melody stays above the bass and doesn't climb
        // away.
        if (degree < 4) degree = 4;
        if (degree > 13) degree = 13;
        // True for about 30% of beats, which are then split into two notes.
        bool halves = r.next() > 0.4f;
        for (int h = 0; h < (halves ? 2 : 1); h++) {
            float len = halves ? beat / 2 : beat;
            // The second half-beat note goes one degree up or down as an ornament. It isn't stored
            // in degree, so the walk carries on from the main note and this one may reach 3 or 14,
            // just outside the limits above.
            float f = note(s, degree + (h ? (r.next() > 0 ? 1 : -1) : 0));
            v.push_back({s.lead, f, f, 0.35f, t + h * len, len * 0.95f, 0.01f, len * 0.6f, 0.006f, 6, s.leadlp});
        }
    }
    // Short fades at both ends so that a chain joins without clicks.
    std::vector<float> out = render(v, rate, p.seed);
    // 220 samples, about 10 ms. The first and last samples of the track become exactly 0.
    int ramp = rate / 100;
    for (int i = 0; i < ramp && i < int(out.size()); i++) {
        out[i] *= float(i) / ramp;
        out[out.size() - 1 - i] *= float(i) / ramp;
    }
    return out;
}

// ---- files ----

short alawdecode(unsigned char a)
{
    int x = a ^ 0x55, t = (x & 0x0f) << 4, seg = (x & 0x70) >> 4;
    // The 8 places the value in the middle of its step, and 0x108 adds the implied leading bit to
    // that. The smallest results are 8 and -8, so no code stands for 0, and the largest is (240 +
    // 264) << 6 = 32256, which fits a short.
    if (seg == 0) t += 8;
    else t = (t + 0x108) << (seg - 1);
    return short((x & 0x80) ? t : -t);
}

// The A-law code nearest to each 16-bit value.
std::vector<unsigned char> alawencoder()
{
    std::vector<std::pair<int, int>> codes;
    for (int c = 0; c < 256; c++) codes.push_back({alawdecode((unsigned char)c), c});
    std::vector<unsigned char> enc(65536);
    // A plain search over 256 codes for each of 65536 values, so the table is meant to be built
    // once and reused, as main does. It is indexed by value + 32768.
    for (int v = -32768; v < 32768; v++) {
        int best = 0, bestd = 1 << 30;
        for (auto [val, c] : codes) {
            int d = std::abs(val - v);
            // Being strict, this lets the lowest code win a tie. Silence is such a case: 0 is
            // equally far from 8 and -8, and gets 0x55, the code for -8.
            if (d < bestd) bestd = d, best = c;
        }
        enc[v + 32768] = (unsigned char)best;
    }
    return enc;
}

bool writefile(const std::string &path, const std::vector<unsigned char> &b)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    // The file is closed even after a short write, and the close counts too, because buffered data
    // may only reach the disk then and fail there.
    bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

// Expects samples within -1..1 and does no clipping. Any bits value other than 8 produces 16-bit
// output.
std::vector<unsigned char> encode(const std::vector<float> &s, int bits)
{
    std::vector<unsigned char> b;
    for (float x : s) {
        if (bits == 8) {
            // Stored as two's complement, so silence is byte 0 and not 128: -0.9 becomes -114,
            // byte 0x8e.
            b.push_back((unsigned char)(signed char)std::lround(x * 127));
        } else {
            int v = int(std::lround(x * 32767));
            // Low byte first by hand, so the file is the same whatever the host's byte order. -0.9
            // gives -29490, written as 0xce 0x8c.
            b.push_back(v & 0xff);
            b.push_back((v >> 8) & 0xff);
        }
    }
    return b;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: gensound <data dir>\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/rawsound";
    // The results are ignored because the directories may already exist; a real failure shows up
    // when writefile can't open its file. Only the last part of the data path is created, so its
    // parent must be there.
    mkdir(argv[1], 0777);
    mkdir(dir.c_str(), 0777);
    // Collects failures without stopping: &= still calls writefile after one has failed, so the
    // remaining files are attempted and the exit status reports the problem at the end.
    bool ok = true;
    for (const auto &e : effects)
        ok &= writefile(dir + "/" + e.name, encode(render(e.v, e.rate, hashname(e.name)), e.bits));

    std::vector<unsigned char> enc = alawencoder();
    for (const auto &p : pieces) {
        std::vector<unsigned char> b;
        // With the peak at 0.9 the index stays between about 3278 and 62258, well inside the
        // table.
        for (float x : compose(p)) b.push_back(enc[std::lround(x * 32767) + 32768]);
        ok &= writefile(dir + "/" + p.name, b);
    }
    if (!ok) {
        fprintf(stderr, "gensound: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

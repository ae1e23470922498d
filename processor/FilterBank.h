#pragma once

#include "catalogue/HeadphoneModel.h"

#include <array>
#include <cstddef>

struct CorrectionDesign;

/** The Q of every correction band, in the bank and in the display response alike. */
constexpr double correctionBandQ = 1.35;

/** One second-order section in transposed direct form II (a0 = 1). The coefficients are shared
    by both channels; only the states are per channel (index 0 or 1, unchecked). */
struct BiquadSection
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    std::array<double, 2> s1 { 0.0, 0.0 };
    std::array<double, 2> s2 { 0.0, 0.0 };
};

/** The fourteen correction sections in series, section k on band k. Default-constructed, it
    passes samples through unchanged. Belongs to the audio thread. */
struct FilterBank
{
    std::array<BiquadSection, bandCount> sections {};
};

/** Sets the section's coefficients to a peaking filter; leaves its states alone. */
void computePeakCoefficients (BiquadSection& section, double sampleRate, double centreHz, double q, double gainDb) noexcept;

/** Designs every band of the bank from the design's band gains, then clears all states. */
void designBank (FilterBank& bank, double sampleRate, const CorrectionDesign& design) noexcept;

/** Clears all states and keeps the coefficients. */
void resetBank (FilterBank& bank) noexcept;

/** One sample of one channel through one section. Inline, so that the bank's loop and the audio
    path, which interleaves independent banks and channels section by section, pay no call. */
inline float processSection (BiquadSection& section, float input, int channel) noexcept
{
    const auto c = static_cast<std::size_t> (channel);
    const auto x = static_cast<double> (input);
    const auto y = x * section.b0 + section.s1[c];
    section.s1[c] = (x * section.b1 - y * section.a1) + section.s2[c];
    section.s2[c] = x * section.b2 - y * section.a2;
    return static_cast<float> (y);
}

/** One sample of one channel through the fourteen sections in series. */
float processBankSample (FilterBank& bank, float x, int channel) noexcept;

#include "processor/FilterBank.h"

#include "processor/CorrectionDesign.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
constexpr double twoPi = 6.283185307179586;
} // namespace

void computePeakCoefficients (BiquadSection& section, double sampleRate, double centreHz, double q, double gainDb) noexcept
{
    // The order of every operation below fixes the last bits of the coefficients, which the
    // display response relies on to show exactly what the bank runs.
    const auto a = std::pow (10.0, gainDb / 40.0);
    const auto centreLimit = 0.45 * sampleRate;
    const auto centre = std::min (centreHz, centreLimit);
    const auto w0 = (centre * twoPi) / sampleRate;
    const auto alpha = std::sin (w0) / (q + q);
    const auto alphaTimesA = alpha * a;
    const auto alphaOverA = alpha / a;
    const auto a0 = alphaOverA + 1.0;

    section.b0 = (alphaTimesA + 1.0) / a0;
    section.b1 = (std::cos (w0) * -2.0) / a0;
    section.a1 = section.b1;
    section.b2 = (1.0 - alphaTimesA) / a0;
    section.a2 = (1.0 - alphaOverA) / a0;
}

void designBank (FilterBank& bank, double sampleRate, const CorrectionDesign& design) noexcept
{
    for (std::size_t band = 0; band < bank.sections.size(); ++band)
        computePeakCoefficients (bank.sections[band], sampleRate, bandFrequencies[band], correctionBandQ,
                                 static_cast<double> (design.bandGainsDb[band]));

    resetBank (bank);
}

void resetBank (FilterBank& bank) noexcept
{
    for (auto& section : bank.sections)
    {
        section.s1 = { 0.0, 0.0 };
        section.s2 = { 0.0, 0.0 };
    }
}

float processBankSample (FilterBank& bank, float x, int channel) noexcept
{
    // The signal is rounded to float after every section; coefficients and states stay double.
    for (auto& section : bank.sections)
        x = processSection (section, x, channel);

    return x;
}

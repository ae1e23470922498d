#include "processor/CorrectionDesign.h"

#include "catalogue/ModelChoice.h"
#include "processor/FilterBank.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

namespace
{
constexpr double twoPi = 6.283185307179586;

struct BandLimits
{
    double scale;
    double lower;
    double upper;
};

// In-ear and earbud targets are measured on a different coupling: their differences count less
// and are held within narrower limits.
constexpr BandLimits overEarLimits { 1.0, -7.0, 5.0 };
constexpr BandLimits crossTypeLimits { 0.72, -5.5, 4.0 };

// The level reference is the mean difference over the nine bands from 125 Hz to 5 kHz.
constexpr std::size_t firstMeanBand = 3;
constexpr std::size_t lastMeanBand = 11;

// Below 32 kHz the display shows the design as it would be at 32 kHz.
constexpr double lowestDisplayRate = 32000.0;
} // namespace

double bandWeight (double centreFrequency) noexcept
{
    const auto fc = centreFrequency;

    if (fc <= 25.0)
        return 0.45;

    if (fc < 50.0)
        return 0.45 + 0.45 * (fc - 25.0) / 25.0;

    if (fc <= 6000.0)
        return 1.0;

    if (fc < 10000.0)
        return 1.0 - 0.35 * (fc - 6000.0) / 4000.0;

    if (fc < 16000.0)
        return 0.65 - 0.43 * (fc - 10000.0) / 6000.0;

    return 0.15;
}

double peakResponseDb (double sampleRate, double frequency, double centreFrequency, double gainDb) noexcept
{
    // Exactly the section the bank runs, so that the display shows the bank's own response.
    BiquadSection section;
    computePeakCoefficients (section, sampleRate, centreFrequency, correctionBandQ, gainDb);

    const auto omega = (std::min (frequency, 0.49 * sampleRate) * twoPi) / sampleRate;
    const std::complex<double> zInverse (std::cos (omega), -std::sin (omega));
    const auto zInverseSquared = zInverse * zInverse;

    const auto h = (section.b0 + section.b1 * zInverse + section.b2 * zInverseSquared)
                   / (1.0 + section.a1 * zInverse + section.a2 * zInverseSquared);
    const auto magnitude = std::hypot (h.real(), h.imag());

    // Written so that a magnitude that is not a number also takes the floor of -240 dB.
    return 20.0 * std::log10 (magnitude > 1.0e-12 ? magnitude : 1.0e-12);
}

double displayGridFrequency (int pointIndex) noexcept
{
    return 20.0 * std::pow (1000.0, static_cast<double> (pointIndex) / static_cast<double> (displayPointCount - 1));
}

float roundDisplayLevelDb (float levelDb) noexcept
{
    return std::round (levelDb * 100.0f) / 100.0f;
}

CorrectionDesign computeCorrectionGains (const HeadphoneModel& source, const HeadphoneModel* target) noexcept
{
    CorrectionDesign design;
    design.isFlat = target == nullptr;

    if (target != nullptr)
    {
        design.crossType = target->formFactor != FormFactor::overEar || target->crossType != 0;
        design.consumerCheck = target->consumerCheck != 0;
    }

    for (std::size_t i = 0; i < design.sourceResponseDb.size(); ++i)
    {
        design.sourceResponseDb[i] = static_cast<float> (source.response[i]);
        design.targetResponseDb[i] = target != nullptr ? static_cast<float> (target->response[i]) : 0.0f;
    }

    std::array<double, bandCount> difference {};

    for (std::size_t band = 0; band < difference.size(); ++band)
        difference[band] = (target != nullptr ? target->bandLevels[band] : 0.0) - source.bandLevels[band];

    auto sum = 0.0;

    for (auto band = firstMeanBand; band <= lastMeanBand; ++band)
        sum += difference[band];

    const auto mean = sum / static_cast<double> (lastMeanBand - firstMeanBand + 1);
    const auto& limits = design.crossType ? crossTypeLimits : overEarLimits;

    for (std::size_t band = 0; band < difference.size(); ++band)
    {
        auto gain = ((difference[band] - mean) * limits.scale) * bandWeight (bandFrequencies[band]);
        gain = gain < limits.lower ? limits.lower : std::min (limits.upper, gain);

        // Halves round upwards, also below zero.
        design.bandGainsDb[band] = static_cast<float> (std::floor (gain * 100.0 + 0.5) / 100.0);
    }

    const auto largestGain = static_cast<double> (*std::max_element (design.bandGainsDb.begin(), design.bandGainsDb.end()));
    design.safetyAttenuationDb = static_cast<float> (std::floor (std::max (largestGain + 1.0, 0.5) * 10.0 + 0.5) / 10.0);

    return design;
}

CorrectionDesign computeCorrectionGains (int sourceIndex, int destinationIndex) noexcept
{
    return computeCorrectionGains (*sourceModelForIndex (clampSourceIndex (sourceIndex)),
                                   destinationModelForIndex (clampDestinationIndex (destinationIndex)));
}

CorrectionDesign computeCorrection (int sourceIndex, int destinationIndex, double sampleRate) noexcept
{
    auto design = computeCorrectionGains (sourceIndex, destinationIndex);

    // In this order a sample rate that is not a number is displayed at the lowest rate as well.
    const auto evaluationRate = std::max (lowestDisplayRate, sampleRate);
    auto peak = -100.0f;
    auto dip = 100.0f;

    for (std::size_t point = 0; point < design.responseDb.size(); ++point)
    {
        const auto frequency = displayGridFrequency (static_cast<int> (point));
        auto sum = 0.0;

        for (std::size_t band = 0; band < design.bandGainsDb.size(); ++band)
            sum += peakResponseDb (evaluationRate, frequency, bandFrequencies[band], static_cast<double> (design.bandGainsDb[band]));

        design.responseDb[point] = static_cast<float> (sum);
        peak = std::max (design.responseDb[point], peak);
        dip = std::min (design.responseDb[point], dip);
    }

    design.correctionPeakDb = roundDisplayLevelDb (std::max (peak, 0.0f));
    design.correctionDipDb = roundDisplayLevelDb (std::min (dip, 0.0f));

    return design;
}

#include "processor/LarkspurAudioProcessor.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
constexpr double crossfadeSeconds = 0.03;
constexpr double rampSeconds = 0.02;
constexpr float initialOutputLevelDb = -0.5f;
constexpr int processedChannels = 2;

// The fade and the ramps are counted in samples as int; the fade is the longest of them.
static_assert (rampSeconds <= crossfadeSeconds);

bool canSizeTheFade (double sampleRate) noexcept
{
    return sampleRate * crossfadeSeconds < static_cast<double> (std::numeric_limits<int>::max());
}

bool hasFiniteState (const FilterBank& bank) noexcept
{
    for (const auto& section : bank.sections)
        for (size_t channel = 0; channel < (size_t) processedChannels; ++channel)
            if (! std::isfinite (section.s1[channel]) || ! std::isfinite (section.s2[channel]))
                return false;

    return true;
}

// The bank runs of a frame (two banks, up to two channels) share no state. Stepping them section
// by section in lockstep lets the processor overlap their dependency chains, while each run still
// sees exactly the operations of its own bank and channel, in their own order.
template <size_t numChannels>
void runBanks (FilterBank& active, FilterBank& standby, const float* const* input, float* const* activeOutput, float* const* standbyOutput, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        std::array<float, numChannels> a, s;

        for (size_t channel = 0; channel < numChannels; ++channel)
            a[channel] = s[channel] = input[channel][i];

        for (size_t band = 0; band < (size_t) bandCount; ++band)
        {
            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                a[channel] = processSection (active.sections[band], a[channel], (int) channel);
                s[channel] = processSection (standby.sections[band], s[channel], (int) channel);
            }
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            activeOutput[channel][i] = a[channel];
            standbyOutput[channel][i] = s[channel];
        }
    }
}

// At mix 0 the corrected signal takes no part, not even a non-finite one from a bank that a bad
// input sample has upset during this block: switched off, the path is the dry signal alone.
inline float mixDryAndWet (float dry, float wet, float mix) noexcept
{
    return mix == 0.0f ? dry : (wet - dry) * mix + dry;
}
} // namespace

void LarkspurAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate that is not a positive number cannot design a filter, and one so high that the fade
    // has no length in samples is no rate a host runs at; the last good one stays.
    if (sampleRate > 0.0 && canSizeTheFade (sampleRate))
        currentSampleRate.store (sampleRate);

    const auto rate = currentSampleRate.load();
    const auto numSamples = juce::jmax (1, maximumExpectedSamplesPerBlock);

    activeBankOutput.setSize (processedChannels, numSamples, false, false, true);
    standbyBankOutput.setSize (processedChannels, numSamples, false, false, true);

    crossfadeLength = juce::jmax (1, (int) (rate * crossfadeSeconds));

    const auto rampSteps = (int) std::floor (rate * rampSeconds);
    modeSmoother.reset (rampSteps);
    outputGainSmoother.reset (rampSteps);

    const auto mode = getListenToDestination() ? 1.0f : 0.0f;
    modeTarget.store (mode);
    modeSmoother.setCurrentAndTargetValue (mode);

    outputGainSmoother.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (initialOutputLevelDb));

    resetBank (filterBankA);
    resetBank (filterBankB);

    // With the states cleared there is nothing to fade from smoothly: a fade still running ends
    // here, and the design for this rate starts a new one.
    crossfadeRemaining = 0;
    correctionDirty.store (true);
    updateCorrectionIfNeeded();
}

void LarkspurAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (isNonRealtime())
    {
        showOfflineWarningOnce();
        return;
    }

    offlineWarningPosted.store (false);

    // A non-finite input sample leaves a bank's states non-finite for good: the block that carried
    // it is lost, and the bank starts afresh with the next one.
    for (auto* bank : { activeBank, standbyBank })
        if (! hasFiniteState (*bank))
            resetBank (*bank);

    updateCorrectionIfNeeded();
    modeSmoother.setTargetValue (modeTarget.load());

    const auto numChannels = juce::jmin (processedChannels, buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();

    if (activeBankOutput.getNumSamples() < numSamples)
    {
        activeBankOutput.setSize (processedChannels, numSamples, false, false, true);
        standbyBankOutput.setSize (processedChannels, numSamples, false, false, true);
    }

    auto* const* channels = buffer.getArrayOfWritePointers();
    auto* const* activeOutput = activeBankOutput.getArrayOfWritePointers();
    auto* const* standbyOutput = standbyBankOutput.getArrayOfWritePointers();

    if (numChannels == 2)
        runBanks<2> (*activeBank, *standbyBank, channels, activeOutput, standbyOutput, numSamples);
    else if (numChannels == 1)
        runBanks<1> (*activeBank, *standbyBank, channels, activeOutput, standbyOutput, numSamples);

    const auto fading = crossfadeRemaining > 0;
    const auto fadeLength = (float) crossfadeLength;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto mix = modeSmoother.getNextValue();
        const auto gain = outputGainSmoother.getNextValue();
        const auto weight = 1.0f - (float) crossfadeRemaining / fadeLength;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto dry = channels[channel][i];
            const auto active = activeOutput[channel][i];
            const auto standby = standbyOutput[channel][i];
            auto wet = active;

            if (fading)
                wet = crossfadeRemaining > 0 ? weight * (standby - active) + active : standby;

            channels[channel][i] = mixDryAndWet (dry, wet, mix) * gain;
        }

        if (crossfadeRemaining > 0)
            --crossfadeRemaining;
    }

    if (fading && crossfadeRemaining == 0)
        std::swap (activeBank, standbyBank);
}

void LarkspurAudioProcessor::updateCorrectionIfNeeded()
{
    // Redesigning the bank that is still fading in would throw away what is audible of it and
    // step back to the active bank. A change waits, still marked, until the fade has ended; any
    // further changes meanwhile become one design of the latest values.
    if (crossfadeRemaining > 0 || ! correctionDirty.exchange (false))
        return;

    // The audio thread needs the band gains and the attenuation only; the display curve is the
    // editor's business.
    const auto design = computeCorrectionGains (getSourceIndex(), getDestinationIndex());
    outputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (-design.safetyAttenuationDb));
    applyCorrectionDesign (design);
}

void LarkspurAudioProcessor::applyCorrectionDesign (const CorrectionDesign& design)
{
    designBank (*standbyBank, currentSampleRate.load(), design);
    crossfadeRemaining = crossfadeLength;
}

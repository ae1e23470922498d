#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

/** JUCE's bool parameter stores whatever float a host sets, NaN and infinities included, and hands
    it on to the parameter tree, the saved state and the host's read-back (JUCE's choice parameter
    brings any value into its range itself). This one keeps its last finite value instead and
    behaves as JUCE's own in every other way. */
class FiniteBoolParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    // Runs right after the base has stored a new value, before any listener hears of it.
    void valueChanged (bool) override
    {
        auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);
        const auto value = parameter.getValue();

        if (std::isfinite (value))
            lastFiniteValue.store (value);
        else
            parameter.setValue (lastFiniteValue.load());
    }

    std::atomic<float> lastFiniteValue { static_cast<const juce::AudioProcessorParameter&> (*this).getDefaultValue() };
};

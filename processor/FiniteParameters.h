#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

/** JUCE's bool parameter stores whatever float a host sets, NaN, infinities and values outside 0..1
    included, and hands it on to the parameter tree, the saved state and the host's read-back
    (JUCE's choice parameter brings any value into its range itself). This one keeps its last
    finite value in place of a value that is not finite, brings any other value into 0..1 as the
    choice parameter does, and behaves as JUCE's own in every other way. */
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

        if (! std::isfinite (value))
            parameter.setValue (lastFiniteValue.load());
        else if (value < 0.0f || value > 1.0f)
            parameter.setValue (juce::jlimit (0.0f, 1.0f, value));
        else
            lastFiniteValue.store (value);
    }

    std::atomic<float> lastFiniteValue { static_cast<const juce::AudioProcessorParameter&> (*this).getDefaultValue() };
};

#include "LarkspurAudioProcessor.h"

juce::AudioProcessorValueTreeState::ParameterLayout LarkspurAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    return layout;
}

void LarkspurAudioProcessor::parameterChanged (const juce::String&, float) {}

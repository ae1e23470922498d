#include "LarkspurAudioProcessor.h"

#include "FiniteParameters.h"

namespace
{
constexpr auto flatChoiceText = "FLAT - Correct My Headphones To A Neutral Response";
constexpr auto defaultDestinationModelName = "Sony MDR-7506";

// A raw "mode" value at or above this counts as on.
constexpr float modeOnThreshold = 0.5f;

juce::String modelName (const HeadphoneModel& model)
{
    return juce::String::fromUTF8 (model.name);
}

int getChoiceIndex (const juce::AudioProcessorValueTreeState& tree, juce::StringRef parameterID)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterID)))
        return choice->getIndex();

    return 0;
}

void setInGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

// Should the catalogue ever lose that model, the default falls back to FLAT.
int findDefaultDestinationIndex()
{
    for (int row = 0; row < destinationModelCount; ++row)
        if (modelName (destinationModels[(size_t) row]) == defaultDestinationModelName)
            return row + 1;

    return 0;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout LarkspurAudioProcessor::createParameterLayout()
{
    juce::StringArray sourceChoices;

    for (const auto& model : sourceModels)
        sourceChoices.add (modelName (model));

    juce::StringArray destinationChoices { flatChoiceText };

    for (const auto& model : destinationModels)
        destinationChoices.add (modelName (model));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::source, 1 },
                                                              "My Headphones",
                                                              sourceChoices,
                                                              0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::destination, 1 },
                                                              "Flat Or Headphones To Experience",
                                                              destinationChoices,
                                                              findDefaultDestinationIndex()));
    layout.add (std::make_unique<FiniteBoolParameter> (juce::ParameterID { ParameterIDs::mode, 1 },
                                                       "Listen To Destination",
                                                       false));
    return layout;
}

int LarkspurAudioProcessor::getSourceIndex() const
{
    return getChoiceIndex (parameters, ParameterIDs::source);
}

int LarkspurAudioProcessor::getDestinationIndex() const
{
    return getChoiceIndex (parameters, ParameterIDs::destination);
}

juce::String LarkspurAudioProcessor::getSourceName() const
{
    const auto row = juce::jlimit (0, sourceModelCount - 1, getSourceIndex());
    return modelName (sourceModels[(size_t) row]);
}

juce::String LarkspurAudioProcessor::getDestinationName() const
{
    const auto index = getDestinationIndex();

    if (index <= 0)
        return flatDestinationName;

    const auto row = juce::jlimit (0, destinationModelCount - 1, index - 1);
    return modelName (destinationModels[(size_t) row]);
}

bool LarkspurAudioProcessor::getListenToDestination() const
{
    return parameters.getRawParameterValue (ParameterIDs::mode)->load() >= modeOnThreshold;
}

void LarkspurAudioProcessor::setSourceIndex (int sourceIndex)
{
    setParameterIndex (parameters, ParameterIDs::source, juce::jlimit (0, sourceModelCount - 1, sourceIndex));
}

void LarkspurAudioProcessor::setDestinationIndex (int destinationIndex)
{
    setParameterIndex (parameters, ParameterIDs::destination, juce::jlimit (0, destinationModelCount, destinationIndex));
}

void LarkspurAudioProcessor::setListenToDestination (bool shouldListen)
{
    if (auto* mode = parameters.getParameter (ParameterIDs::mode))
        setInGesture (*mode, shouldListen ? 1.0f : 0.0f);
}

void LarkspurAudioProcessor::setParameterIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, int index)
{
    if (auto* parameter = tree.getParameter (parameterID))
        setInGesture (*parameter, parameter->convertTo0to1 ((float) index));
}

void LarkspurAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Runs on whichever thread changed the parameter: only hand the change to the audio thread.
    if (parameterID == ParameterIDs::mode)
        modeTarget.store (newValue >= modeOnThreshold ? 1.0f : 0.0f);
    else
        correctionDirty.store (true);
}

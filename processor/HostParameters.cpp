/*
 * Builds the processor's three host parameters (a choice of the model worn, a destination choice
 * with FLAT at index 0, and a mode toggle) and gives the processor its accessors for them. Reads
 * go through the value tree; setters clamp the index, convert it to the parameter's normalised
 * range and send it to the host inside one change gesture. parameterChanged, registered for all
 * three, passes a mode change to the audio thread as a 0 or 1 target and marks the correction for
 * a redesign on any other change.
 */
#include "processor/LarkspurAudioProcessor.h"

#include "catalogue/ModelChoice.h"
#include "processor/FiniteParameters.h"

#include <cstring>

namespace
{
constexpr auto defaultDestinationModelName = "Sony MDR-7506";

// A raw "mode" value at or above this counts as on.
constexpr float modeOnThreshold = 0.5f;

// Gives 0 when the ID names no parameter or one that is not a choice parameter, so an unknown ID
// reads as the first choice; the index itself is not clamped here.
int getChoiceIndex (const juce::AudioProcessorValueTreeState& tree, juce::StringRef parameterID)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterID)))
        return choice->getIndex();

    return 0;
}

// Wraps the single set in a begin and end gesture so the host records one complete change; the set
// also reaches the tree's listeners, and through them parameterChanged.
void setInGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

// Should the catalogue ever lose that model, the default falls back to FLAT.
int findDefaultDestinationIndex()
{
    // Starts at 1 because index 0 of the destination list is FLAT; the index found is the choice
    // index built in createParameterLayout.
    for (int index = 1; index <= destinationModelCount; ++index)
        if (std::strcmp (destinationDisplayName (index), defaultDestinationModelName) == 0)
            return index;

    return 0;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout LarkspurAudioProcessor::createParameterLayout()
{
    juce::StringArray sourceChoices;

    for (int index = 0; index < sourceModelCount; ++index)
        sourceChoices.add (juce::String::fromUTF8 (sourceModelForIndex (index)->name));

    // FLAT comes first and the models follow in catalogue order, so a choice index is the same
    // destination index the catalogue functions take.
    juce::StringArray destinationChoices { flatChoiceText };

    for (int index = 1; index <= destinationModelCount; ++index)
        destinationChoices.add (juce::String::fromUTF8 (destinationDisplayName (index)));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::source, 1 },
                                                              "My Headphones",
                                                              sourceChoices,
                                                              0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::destination, 1 },
                                                              "Flat Or Headphones To Experience",
                                                              destinationChoices,
                                                              findDefaultDestinationIndex()));
    // The finite variant keeps non-finite or out-of-range host values out of the tree and the
    // saved state.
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
    // Clamped before the lookup, so the model pointer is always taken for an index inside the
    // catalogue.
    return juce::String::fromUTF8 (sourceModelForIndex (clampSourceIndex (getSourceIndex()))->name);
}

juce::String LarkspurAudioProcessor::getDestinationName() const
{
    return juce::String::fromUTF8 (destinationDisplayName (clampDestinationIndex (getDestinationIndex())));
}

bool LarkspurAudioProcessor::getListenToDestination() const
{
    // Reads the raw atomic value, which works on any thread; values from 0.5 upwards count as on.
    return parameters.getRawParameterValue (ParameterIDs::mode)->load() >= modeOnThreshold;
}

void LarkspurAudioProcessor::setSourceIndex (int sourceIndex)
{
    setParameterIndex (parameters, ParameterIDs::source, clampSourceIndex (sourceIndex));
}

void LarkspurAudioProcessor::setDestinationIndex (int destinationIndex)
{
    setParameterIndex (parameters, ParameterIDs::destination, clampDestinationIndex (destinationIndex));
}

void LarkspurAudioProcessor::setListenToDestination (bool shouldListen)
{
    if (auto* mode = parameters.getParameter (ParameterIDs::mode))
        setInGesture (*mode, shouldListen ? 1.0f : 0.0f);
}

void LarkspurAudioProcessor::setParameterIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, int index)
{
    // convertTo0to1 maps the integer index into the choice's 0..1 range; an unknown ID leaves
    // everything unchanged.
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

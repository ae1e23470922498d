#pragma once

#include "catalogue/ModelChoice.h"

#include <juce_core/juce_core.h>

/*  The model ids that the plug-in's state and the user's preferences store, by the index that
    names the model in a parameter: source index n is row n of sourceModels, destination index n
    (1 ... destinationModelCount) is row n - 1 of destinationModels.
*/

inline juce::String sourceId (int sourceIndex)
{
    return juce::String::fromUTF8 (sourceModelForIndex (sourceIndex)->id);
}

inline juce::String targetId (int destinationIndex)
{
    return juce::String::fromUTF8 (destinationModelForIndex (destinationIndex)->id);
}

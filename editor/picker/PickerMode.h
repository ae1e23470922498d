#pragma once

#include <juce_core/juce_core.h>

/** Which picker is open, and with it which catalogue an editor operation means: the source models
    (source indices 0 to 329) or the destination models (destination indices, 0 being FLAT). */
enum PickerMode : juce::int32
{
    pickerClosed = 0,
    pickingMyHeadphones = 1,
    pickingTarget = 2
};

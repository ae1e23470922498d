#pragma once

#include "processor/LarkspurAudioProcessor.h"

/** Does with the processor what a host does after handing it something (save the state, load
    that state into a new instance, play) and returns the first thing that went wrong: a parameter
    value that is not a finite number in 0..1, a saved attribute anywhere in the state that is a
    number but not a finite one (common/NumberText.h), a saved state that loads into other values
    or saves again into other bytes, or an output sample that is not finite. Empty when the
    processor is sound. Used by the tests and by the fuzz targets, which know no test framework. */
juce::String findUnsoundness (LarkspurAudioProcessor& processor);

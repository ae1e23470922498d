#include "LarkspurAudioProcessor.h"

void LarkspurAudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void LarkspurAudioProcessor::setStateInformation (const void*, int) {}

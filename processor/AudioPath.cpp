#include "LarkspurAudioProcessor.h"

void LarkspurAudioProcessor::prepareToPlay (double, int) {}

void LarkspurAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

/*
 * Declares the editor window, built around the processor it edits. It paints itself and cannot be
 * copied, and JUCE's leak detector watches its instances.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class LarkspurAudioProcessor;

/** The plug-in's fixed-size window. */
class LarkspurAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit LarkspurAudioProcessorEditor (LarkspurAudioProcessor& processorToEdit);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LarkspurAudioProcessorEditor)
};

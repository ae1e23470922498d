/*
 * Builds the editor window at a fixed 580 by 620 pixels, with resizing turned off, and paints it
 * one dark colour.
 */
#include "LarkspurAudioProcessorEditor.h"

#include "processor/LarkspurAudioProcessor.h"

LarkspurAudioProcessorEditor::LarkspurAudioProcessorEditor (LarkspurAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit)
{
    setResizable (false, false);
    setSize (580, 620);
}

void LarkspurAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromRGB (0x14, 0x18, 0x1e));
}

/*
 * The editor's notice methods do nothing here, and buildWebToolUrl returns an empty URL whatever
 * text it gets.
 */
#include "LarkspurAudioProcessorEditor.h"

void LarkspurAudioProcessorEditor::applyNotice (bool, const juce::String&, const juce::String&, const juce::String&, int)
{
}

juce::URL LarkspurAudioProcessorEditor::buildWebToolUrl (const juce::String&)
{
    return {};
}

void LarkspurAudioProcessorEditor::loadRemoteNoticeIfNeeded()
{
}

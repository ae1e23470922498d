/*
 * Defines the editor's timer callback with an empty body, so each tick does nothing.
 */
#include "LarkspurAudioProcessorEditor.h"

void LarkspurAudioProcessorEditor::timerCallback()
{
}

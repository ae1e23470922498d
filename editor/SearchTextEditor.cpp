/*
 * Offers each key to the owner's handler first; the text editor gets only unhandled keys.
 */
#include "SearchTextEditor.h"

bool SearchTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress != nullptr && onKeyPress (key))
        return true;

    return juce::TextEditor::keyPressed (key);
}

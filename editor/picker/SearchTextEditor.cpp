#include "editor/picker/SearchTextEditor.h"

#include "editor/picker/PickerTexts.h"

bool SearchTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress != nullptr && onKeyPress (key))
        return true;

    return juce::TextEditor::keyPressed (key);
}

void SearchTextEditor::paintOverChildren (juce::Graphics& g)
{
    // JUCE shows the placeholder only while the field lacks the focus, and the picker gives it the
    // focus as it opens: the hint would never be seen. Every placeholder of the field is drawn in
    // the one placeholder colour.
    if (hasKeyboardFocus (false) && isEmpty() && getTextToShowWhenEmpty().isNotEmpty())
    {
        g.setColour (searchPlaceholderColour());
        g.setFont (getFont());
        g.drawText (getTextToShowWhenEmpty(),
                    juce::Rectangle<int> (getLeftIndent(), getTopIndent(), getWidth() - 2 * getLeftIndent(), getHeight() - getTopIndent()),
                    getJustificationType(), true);
    }

    juce::TextEditor::paintOverChildren (g);
}

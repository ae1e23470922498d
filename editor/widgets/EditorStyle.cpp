/*
 * Sets JUCE's colour IDs and fonts on a label, a text button and the search box from the palette,
 * so stock components match the drawn ones. Each function only writes properties, so calling it
 * again restyles the component.
 */
#include "editor/widgets/EditorStyle.h"

#include "editor/widgets/EditorPalette.h"

void styleLabel (juce::Label& label, juce::Colour colour, float height, int style)
{
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (juce::Font (height, style));
}

void styleTextButton (juce::TextButton& button, juce::Colour off, juce::Colour on, juce::Colour textOff)
{
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::textColourOffId, textOff);
    // Every button styled here shows white text when on, whatever off colour the caller passes.
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

void styleSearchBox (juce::TextEditor& box)
{
    box.setMultiLine (false, false);
    box.setJustification (juce::Justification::centredLeft);
    box.setFont (juce::Font (12.5f, juce::Font::plain));
    box.setColour (juce::TextEditor::backgroundColourId, panelColour);
    box.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    box.setColour (juce::TextEditor::outlineColourId, outlineColour);
    box.setColour (juce::TextEditor::focusedOutlineColourId, accentColour.withAlpha (0.8f));
    box.setColour (juce::TextEditor::highlightColourId, selectedRowColour);
    box.setIndents (11, 7);
}

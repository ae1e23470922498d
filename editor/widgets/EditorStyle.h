#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  How the editor dresses JUCE's own components (labels, text buttons, the search box) in the
    colours of the palette; the editor's drawn components paint themselves.
*/

/** A label's text colour and font: its height in pixels and JUCE's font style flags. */
void styleLabel (juce::Label& label, juce::Colour colour, float height, int style);

/** A text button's fill off and on, and its text colour off; its text is white when on. */
void styleTextButton (juce::TextButton& button, juce::Colour off, juce::Colour on, juce::Colour textOff);

/** The picker's one-line search box: font, indents, fill, outlines and highlight. */
void styleSearchBox (juce::TextEditor& box);

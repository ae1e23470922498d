/*
 * Paints the picker button as a shaded rounded box, with the name on one line and an accent "FIND
 * >" tag.
 */
#include "editor/widgets/ModelPickerButton.h"

#include "editor/widgets/DrawnShapes.h"
#include "editor/widgets/EditorPalette.h"

void ModelPickerButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto fill = shadeForButtonState (panelColour, highlighted, down);
    drawRoundedBox (g, getLocalBounds().toFloat(), 4.0f, fill, highlighted ? accentColour.withAlpha (0.85f) : outlineColour, highlighted ? 1.4f : 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (13.0f));
    // The name ends 72 px from the right (12 of margin plus 60 trimmed), 4 px short of the tag,
    // which spans width-68 to width-13.
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (12, 4).withTrimmedRight (60), juce::Justification::centredLeft, 1, 0.82f);

    g.setColour (accentColour);
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText ("FIND  >", getWidth() - 68, 0, 55, getHeight(), juce::Justification::centredRight, false);
}

/*
 * Draws a centred bold "x" that turns white under the mouse and accent while pressed; pressing
 * wins over hovering.
 */
#include "editor/widgets/SlotClearButton.h"

#include "editor/widgets/EditorPalette.h"

void SlotClearButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto colour = secondaryTextColour.withAlpha (0.82f);

    if (highlighted)
        colour = juce::Colours::white;

    if (down)
        colour = accentColour;

    g.setColour (colour);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawText ("x", getLocalBounds(), juce::Justification::centred, false);
}

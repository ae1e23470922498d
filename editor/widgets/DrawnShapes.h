#pragma once

#include <juce_graphics/juce_graphics.h>

// Shared by the drawn components: one look for rounded boxes and button states.

/** A button's fill under the mouse (brighter) and while pressed (brighter, then darker). */
inline juce::Colour shadeForButtonState (juce::Colour fill, bool highlighted, bool down)
{
    if (highlighted)
        fill = fill.brighter (0.08f);

    if (down)
        fill = fill.darker (0.08f);

    return fill;
}

/** Fills a rounded box over the bounds and outlines it half a pixel inside them, so that the
    outline's outer edge meets the fill's. */
inline void drawRoundedBox (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize, juce::Colour fill, juce::Colour outline, float outlineThickness)
{
    g.setColour (fill);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, outlineThickness);
}

#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>

// Helpers for tests of drawn components: painting without a display, comparing pixels,
// synthesised mouse events and a count of repaints.

/** The component's own painting (not its children's) into a transparent image of its size. */
inline juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, std::max (component.getWidth(), 1), std::max (component.getHeight(), 1), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}

inline ::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    if (colourDistance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not "
                                         << expected.toDisplayString (true) << " (tolerance " << tolerance << ")";
}

/** The pixel of the area that differs most from an opaque background: where a text or line
    drawn there covers its pixel fully, it shows that text's own colour. On a transparent
    background, the most opaque pixel: its colour is the text's, its alpha the coverage times
    the text's alpha. */
inline juce::Colour strongestPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    const auto strength = [background] (juce::Colour pixel)
    { return background.isTransparent() ? (int) pixel.getAlpha() : colourDistance (pixel, background); };
    auto strongest = background;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (strength (image.getPixelAt (x, y)) > strength (strongest))
                strongest = image.getPixelAt (x, y);

    return strongest;
}

/** Whether the most opaque pixel of the area, drawn on a transparent image, has the colour
    (whatever its alpha). */
inline ::testing::AssertionResult drawnInColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    const auto strongest = strongestPixel (image, area, {});

    if (strongest.getAlpha() < 48)
        return ::testing::AssertionFailure() << "nothing opaque drawn in " << area.toString() << " (" << strongest.toDisplayString (true) << ")";

    return coloursMatch (strongest.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), 4);
}

/** A mouse event at a position of the component, its button pressed at another. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, juce::Point<int> pressPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position.toFloat(),
             {},
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             pressPosition.toFloat(),
             now,
             1,
             false };
}

/** Counts the component's repaint requests: a visible component hands each one to its cached
    image, also without a window. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& installOn (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setVisible (true);
        component.setCachedComponentImage (counter); // the component owns it
        return *counter;
    }

    int count = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}
};

/*
 * Draws a design's measured, target and correction responses against log frequency and a decibel
 * scale symmetric about zero. correctionGraphRangeDb picks the vertical span from the data, and
 * correctionGraphPlotArea leaves margins for labels. The two mapping functions turn frequency and
 * level into the coordinates used by the grid and by every curve. setDesign stores the design and
 * whether target curves show, and paint redraws everything from those two members.
 */
#include "editor/widgets/CorrectionGraph.h"

#include "editor/widgets/DrawnShapes.h"
#include "editor/widgets/EditorPalette.h"

#include <algorithm>
#include <cmath>

namespace
{
struct FrequencyGridLine
{
    double frequency;
    const char* label; // null for a minor line
};

// Grid lines from 20 Hz to 20 kHz; the lines without a label are drawn fainter.
constexpr FrequencyGridLine frequencyGrid[] = {
    { 20.0, "20" }, { 30.0, nullptr }, { 50.0, "50" }, { 100.0, "100" }, { 200.0, "200" }, { 500.0, "500" }, { 1000.0, "1k" }, { 2000.0, "2k" }, { 5000.0, "5k" }, { 10000.0, "10k" }, { 15000.0, nullptr }, { 20000.0, "20k" }
};

template <typename Levels>
float largestMagnitude (const Levels& levels, float start) noexcept
{
    // The absolute values are folded into start, so the result is never below it, and an empty set
    // gives start.
    for (auto level : levels)
        start = std::max (start, std::abs (level));

    return start;
}

juce::String levelLabel (float levelDb)
{
    const auto rounded = juce::roundToInt (levelDb);
    // A positive level gets a plus sign, so 12 gives +12, while zero and negative levels print as
    // they round.
    return rounded > 0 ? "+" + juce::String (rounded) : juce::String (rounded);
}

void drawLegendEntry (juce::Graphics& g, int swatchX, int textX, juce::Colour colour, const juce::String& text)
{
    g.setColour (colour);
    g.fillRoundedRectangle ((float) swatchX, 14.0f, 18.0f, 3.0f, 1.5f);
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText (text, textX, 7, 120, 18, juce::Justification::centredLeft, false);
}

template <typename Levels, typename FrequencyOf>
juce::Path curvePath (const Levels& levels, FrequencyOf frequencyOf, float rangeDb, juce::Rectangle<float> plotArea)
{
    juce::Path path;

    // One subpath joins the points in order, and an empty set of levels gives an empty path.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const juce::Point<float> point { correctionGraphFrequencyToX (frequencyOf (i), plotArea),
                                         correctionGraphLevelToY (levels[i], rangeDb, plotArea) };

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}
} // namespace

float correctionGraphRangeDb (const CorrectionDesign& design, bool showTarget) noexcept
{
    // The measured curve always counts; the correction's peak and dip and the target curve count
    // only when they are shown.
    auto largest = largestMagnitude (design.sourceResponseDb, 0.0f);

    if (showTarget)
        largest = std::max ({ largest, std::abs (design.correctionPeakDb), std::abs (design.correctionDipDb),
                              largestMagnitude (design.targetResponseDb, 0.0f) });

    // The largest magnitude, at least 12, is rounded up to an even number and then capped at 24:
    // 13.1 dB gives 2 * ceil(6.55) = 14, and 30 dB gives 24.
    const auto range = 2.0f * std::ceil (std::max (largest, 12.0f) * 0.5f);
    return juce::jlimit (12.0f, 24.0f, range);
}

juce::Rectangle<float> correctionGraphPlotArea (juce::Rectangle<float> bounds) noexcept
{
    // The margins leave room for the level labels on the left, the legend above and the frequency
    // labels below.
    bounds.removeFromLeft (42.0f);
    bounds.removeFromRight (18.0f);
    bounds.removeFromTop (36.0f);
    bounds.removeFromBottom (25.0f);
    return bounds;
}

float correctionGraphLevelToY (float levelDb, float rangeDb, juce::Rectangle<float> plotArea) noexcept
{
    // A level beyond the range is held at the plot's edge. +range maps to the top and -range to
    // the bottom: with range 12 and a plot 100 high starting at y 0, 6 dB lands at (6 - 12) * 100
    // / -24 = 25.
    const auto level = juce::jlimit (-rangeDb, rangeDb, levelDb);
    return plotArea.getY() + (level - rangeDb) * plotArea.getHeight() / (-rangeDb - rangeDb);
}

float correctionGraphFrequencyToX (double frequency, juce::Rectangle<float> plotArea) noexcept
{
    // Position on a log scale from 20 Hz to 20 kHz: 1 kHz gives (3 - 1.301) / 3, about 0.566 of
    // the width, and a frequency outside that span maps outside the plot area.
    const auto t = (std::log10 (frequency) - std::log10 (20.0)) / (std::log10 (20000.0) - std::log10 (20.0));
    return plotArea.getX() + (float) t * plotArea.getWidth();
}

void CorrectionGraph::setDesign (const CorrectionDesign& design, bool showTarget)
{
    currentDesign = design;
    showTargetCurves = showTarget;
    repaint();
}

void CorrectionGraph::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawRoundedBox (g, bounds, 8.0f, graphBackgroundColour, outlineColour, 1.0f);

    const auto plot = correctionGraphPlotArea (bounds);
    const auto range = correctionGraphRangeDb (currentDesign, showTargetCurves);
    const auto levelToY = [&] (float level)
    { return correctionGraphLevelToY (level, range, plot); };
    const auto frequencyToX = [&] (double frequency)
    { return correctionGraphFrequencyToX (frequency, plot); };

    g.setFont (10.2f);

    // Five level lines are drawn, at plus and minus the range, at plus and minus half of it and at
    // zero; the zero line has its own colour, and each label starts 7 pixels above its line in a
    // 14-pixel box.
    for (const auto level : { range, range / 2.0f, 0.0f, -range / 2.0f, -range })
    {
        const auto isZero = level == 0.0f;
        const auto y = levelToY (level);
        g.setColour (isZero ? zeroLineColour : gridLineColour);
        g.drawHorizontalLine (juce::roundToInt (y), plot.getX(), plot.getRight());
        g.setColour (secondaryTextColour.withAlpha (isZero ? 0.92f : 0.72f));
        g.drawText (levelLabel (level), 4, (int) y - 7, 32, 14, juce::Justification::centredRight, false);
    }

    for (const auto& line : frequencyGrid)
    {
        const auto x = frequencyToX (line.frequency);
        g.setColour (gridLineColour.withAlpha (line.label != nullptr ? 0.95f : 0.55f));
        g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());

        if (line.label != nullptr)
        {
            g.setColour (secondaryTextColour.withAlpha (0.78f));
            g.drawText (line.label, (int) x - 18, (int) plot.getBottom() + 4, 36, 13, juce::Justification::centred, false);
        }
    }

    drawLegendEntry (g, 49, 73, myHeadphonesCurveColour, "MY HEADPHONES");

    if (showTargetCurves)
    {
        drawLegendEntry (g, 190, 214, targetCurveColour, currentDesign.isFlat ? "FLAT" : "TARGET");
        drawLegendEntry (g, 316, 340, correctionCurveColour, "CORRECTION");
    }

    const auto measuredFrequency = [] (size_t i)
    { return responseFrequencies[i]; };
    const juce::PathStrokeType measuredStroke (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (myHeadphonesCurveColour.withAlpha (0.92f));
    g.strokePath (curvePath (currentDesign.sourceResponseDb, measuredFrequency, range, plot), measuredStroke);

    if (showTargetCurves)
    {
        g.setColour (targetCurveColour.withAlpha (0.92f));
        g.strokePath (curvePath (currentDesign.targetResponseDb, measuredFrequency, range, plot), measuredStroke);

        // The correction's levels are on their own grid, with index j mapped through
        // displayGridFrequency, while the other two curves use responseFrequencies.
        const auto displayFrequency = [] (size_t j)
        { return displayGridFrequency ((int) j); };
        g.setColour (correctionCurveColour);
        // Drawn last and thickest, the correction curve lies on top of the other two.
        g.strokePath (curvePath (currentDesign.responseDb, displayFrequency, range, plot),
                      juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

#pragma once

#include "processor/CorrectionDesign.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The plot of the responses of the headphones worn and of the target, and of the correction
    between them, over 20 Hz to 20 kHz. Fed by the editor's timer; message thread only. */
class CorrectionGraph : public juce::Component
{
public:
    CorrectionGraph() = default;
    ~CorrectionGraph() override = default;

    /** Copies the design and whether the target and correction curves are shown, and repaints. */
    void setDesign (const CorrectionDesign& design, bool showTarget);

    void paint (juce::Graphics& g) override;

private:
    CorrectionDesign currentDesign;
    bool showTargetCurves = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorrectionGraph)
};

/** The half-range R of the level axis, which runs from +R to -R: an even number of dB from 12
    to 24 that holds the curves shown (the peak and dip stand for the correction curve). */
float correctionGraphRangeDb (const CorrectionDesign& design, bool showTarget) noexcept;

/** The plot area inside the graph's bounds, leaving room for the labels and the legend. */
juce::Rectangle<float> correctionGraphPlotArea (juce::Rectangle<float> bounds) noexcept;

/** The vertical position of a level in the plot area; levels beyond +-range sit on its edges. */
float correctionGraphLevelToY (float levelDb, float rangeDb, juce::Rectangle<float> plotArea) noexcept;

/** The horizontal position of a frequency on the plot area's logarithmic 20 Hz to 20 kHz axis. */
float correctionGraphFrequencyToX (double frequency, juce::Rectangle<float> plotArea) noexcept;

/*
 * Tests for CorrectionGraph and its free functions, which choose the symmetric dB range, place the
 * plot area inside the component and map levels and frequencies to pixels. Designs are built from
 * flat curves whose levels centre each curve on a known pixel row, so a single sample column can
 * be checked against the palette colours. Text such as level labels and legend entries is checked
 * by drawing the expected text alone on the background and comparing every pixel of its box with
 * the painted graph.
 */
#include "editor/widgets/CorrectionGraph.h"
#include "editor/widgets/EditorPalette.h"
#include "tests/support/editor/ComponentPainting.h"

#include <gtest/gtest.h>

namespace
{
// The graph's background and its three curve colours, used to predict painted pixels.
const juce::Colour background = juce::Colour::fromRGB (0x11, 0x15, 0x1a);
const juce::Colour myHeadphones = juce::Colour::fromRGB (0xff, 0x46, 0x5b);
const juce::Colour target = juce::Colour::fromRGB (0xff, 0xa6, 0x4a);
const juce::Colour correction = juce::Colour::fromRGB (0x5e, 0xdc, 0x81);

constexpr int graphWidth = 532;
constexpr int graphHeight = 200;
// The plot area at 532 × 200 leaves 42 pixels on the left, 18 on the right, 36 at the top and 25
// at the bottom.
const juce::Rectangle<float> plotArea { 42.0f, 36.0f, 472.0f, 139.0f };

// A column between the 50 Hz and 100 Hz lines, and rows clear of the level grid at R 12.
constexpr int sampleColumn = 150;

// The level whose curve is centred on the middle of a pixel row, at R 12, so that the curve
// covers that row fully.
float levelCentredOnRow (int row)
{
    // Inverts the level-to-y mapping for a 12 dB range, where 24 dB spans 139 pixels from y 36.
    // Row 105 gives 12 - 69.5 × 24 / 139 = 0, the zero line, and row 50 gives about 9.5 dB.
    return 12.0f - ((float) row + 0.5f - plotArea.getY()) * 24.0f / plotArea.getHeight();
}

CorrectionDesign designWithLevels (float source, float targetLevel, float correctionLevel)
{
    CorrectionDesign design;
    // Each curve is flat, so it covers the same row in every column.
    design.sourceResponseDb.fill (source);
    design.targetResponseDb.fill (targetLevel);
    design.responseDb.fill (correctionLevel);
    return design;
}

juce::Image paintGraph (const CorrectionDesign& design, bool showTarget)
{
    CorrectionGraph graph;
    graph.setSize (graphWidth, graphHeight);
    graph.setDesign (design, showTarget);
    return paintComponent (graph);
}

// What one text looks like drawn alone on the graph's background, to compare with its box.
juce::Image textAlone (const juce::String& text, juce::Font font, juce::Colour colour, juce::Rectangle<int> box, juce::Justification justification)
{
    // Same size and background as the graph, so a box holding only this text should be identical
    // in both images.
    juce::Image image (juce::Image::ARGB, graphWidth, graphHeight, true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, false);
    return image;
}

::testing::AssertionResult boxesMatch (const juce::Image& actual, const juce::Image& expected, juce::Rectangle<int> box)
{
    // Compares exactly, with no tolerance, and reports the first differing pixel in row order. Any
    // other drawing inside the box, such as a grid line, fails it.
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return ::testing::AssertionFailure() << "differs at " << x << ", " << y;

    return ::testing::AssertionSuccess();
}

struct RangeCase
{
    const char* name;
    float source, target, peak, dip;
    bool showTarget;
    float expectedRange;
};

TEST (CorrectionGraph, RangeIsAnEvenNumberOfDbFromTwelveToTwentyFourHoldingTheCurvesShown)
{
    // The range is the largest magnitude among the counted curves, rounded up to an even number of
    // dB and held between 12 and 24. So 12.01 gives 14, -13 counts as 13 and gives 14, and 27.7 is
    // capped at 24. The target and the correction's peak and dip count only when showTarget is
    // true.
    const RangeCase cases[] = {
        { "default record", 0.0f, 0.0f, 0.0f, 0.0f, false, 12.0f },
        { "exactly 12 dB", 12.0f, 0.0f, 0.0f, 0.0f, false, 12.0f },
        { "just above 12 dB", 12.01f, 0.0f, 0.0f, 0.0f, false, 14.0f },
        { "a dip counts by its size", -13.0f, 0.0f, 0.0f, 0.0f, false, 14.0f },
        { "23.5 dB", 23.5f, 0.0f, 0.0f, 0.0f, false, 24.0f },
        { "beyond the limit", 27.7f, 0.0f, 0.0f, 0.0f, false, 24.0f },
        { "hidden target", 3.0f, 20.0f, 0.0f, 0.0f, false, 12.0f },
        { "hidden peak and dip", 3.0f, 0.0f, 15.0f, -17.0f, false, 12.0f },
        { "shown target", 3.0f, -19.0f, 0.0f, 0.0f, true, 20.0f },
        { "shown peak", 3.0f, 0.0f, 15.0f, 0.0f, true, 16.0f },
        { "shown dip", 3.0f, 0.0f, 1.0f, -17.5f, true, 18.0f },
    };

    for (const auto& c : cases)
    {
        // Every curve starts at 0 dB, so only the one point or field each case sets can widen the
        // range.
        auto design = designWithLevels (0.0f, 0.0f, 0.0f);
        design.sourceResponseDb[60] = c.source;
        design.targetResponseDb[120] = c.target;
        // Peak and dip are read from these fields; responseDb stays at 0 throughout.
        design.correctionPeakDb = c.peak;
        design.correctionDipDb = c.dip;
        EXPECT_EQ (correctionGraphRangeDb (design, c.showTarget), c.expectedRange) << c.name;
    }
}

TEST (CorrectionGraph, MappingsSpanThePlotAreaAndClampLevels)
{
    EXPECT_EQ (correctionGraphPlotArea ({ 0.0f, 0.0f, 532.0f, 200.0f }), plotArea);
    // A component smaller than the margins gives an empty plot area at the same corner, not a
    // negative size.
    EXPECT_EQ (correctionGraphPlotArea ({ 0.0f, 0.0f, 50.0f, 40.0f }), juce::Rectangle<float> (42.0f, 36.0f, 0.0f, 0.0f));

    EXPECT_FLOAT_EQ (correctionGraphLevelToY (12.0f, 12.0f, plotArea), 36.0f);
    // Zero dB lies halfway down, at 36 + 139 / 2 = 105.5. Levels beyond ±range are clamped to the
    // top or bottom edge.
    EXPECT_FLOAT_EQ (correctionGraphLevelToY (0.0f, 12.0f, plotArea), 105.5f);
    EXPECT_FLOAT_EQ (correctionGraphLevelToY (-12.0f, 12.0f, plotArea), 175.0f);
    EXPECT_FLOAT_EQ (correctionGraphLevelToY (27.7f, 24.0f, plotArea), 36.0f);
    EXPECT_FLOAT_EQ (correctionGraphLevelToY (-30.0f, 24.0f, plotArea), 175.0f);

    // Frequency is on a log scale over the three decades from 20 Hz to 20 kHz. 632.456 Hz is 20 ×
    // √1000, the geometric middle, so x = 42 + 472 / 2 = 278.
    EXPECT_FLOAT_EQ (correctionGraphFrequencyToX (20.0, plotArea), 42.0f);
    EXPECT_FLOAT_EQ (correctionGraphFrequencyToX (20000.0, plotArea), 514.0f);
    EXPECT_NEAR (correctionGraphFrequencyToX (632.456, plotArea), 278.0f, 0.01f); // the middle decade and a half
    // Frequencies above 20 kHz are not clamped: log10(20480 / 20000) / 3 ≈ 0.0034 of the width,
    // about 1.6 pixels past the edge.
    EXPECT_NEAR (correctionGraphFrequencyToX (20480.0, plotArea) - 514.0f, 0.0034f * 472.0f, 0.05f);
}

TEST (CorrectionGraph, LevelLabelsFollowTheRange)
{
    struct LabelCase
    {
        float source;
        std::initializer_list<const char*> labels; // +R, +R/2, 0, -R/2, -R
    };

    for (const auto& c : { LabelCase { 0.0f, { "+12", "+6", "0", "-6", "-12" } }, LabelCase { 12.01f, { "+14", "+7", "0", "-7", "-14" } },
                           LabelCase { 27.7f, { "+24", "+12", "0", "-12", "-24" } } })
    {
        const auto image = paintGraph (designWithLevels (c.source, 0.0f, 0.0f), false);
        const auto range = correctionGraphRangeDb (designWithLevels (c.source, 0.0f, 0.0f), false);
        auto level = range;

        for (const auto* label : c.labels)
        {
            // Each label has a 32 × 14 box at x 4, right-aligned and centred on its level's y
            // truncated to whole pixels. The zero label uses alpha 0.92 and the rest 0.72.
            const juce::Rectangle<int> box { 4, (int) correctionGraphLevelToY (level, range, plotArea) - 7, 32, 14 };
            const auto alpha = level == 0.0f ? 0.92f : 0.72f;
            EXPECT_TRUE (boxesMatch (image, textAlone (label, juce::Font (10.2f), secondaryTextColour.withAlpha (alpha), box, juce::Justification::centredRight), box))
                << "label " << label << " at range " << range;
            // Steps down by half the range, from +R to -R, in the listed order.
            level -= range / 2.0f;
        }
    }
}

TEST (CorrectionGraph, CurvesLieAtTheirLevelsInTheirColours)
{
    const int sourceRow = 50, targetRow = 90, correctionRow = 125;
    const auto design = designWithLevels (levelCentredOnRow (sourceRow), levelCentredOnRow (targetRow), levelCentredOnRow (correctionRow));
    // All three levels lie within ±12 dB, so the range is 12 and levelCentredOnRow agrees with the
    // painted graph.
    ASSERT_EQ (correctionGraphRangeDb (design, true), 12.0f);

    const auto shown = paintGraph (design, true);
    // The source and target curves are blended at alpha 0.92 over the background; the correction
    // is opaque.
    EXPECT_TRUE (coloursMatch (shown.getPixelAt (sampleColumn, sourceRow), background.overlaidWith (myHeadphones.withAlpha (0.92f)))) << "my headphones";
    EXPECT_TRUE (coloursMatch (shown.getPixelAt (sampleColumn, targetRow), background.overlaidWith (target.withAlpha (0.92f)))) << "target";
    EXPECT_TRUE (coloursMatch (shown.getPixelAt (sampleColumn, correctionRow), correction)) << "correction";

    const auto hidden = paintGraph (design, false);
    EXPECT_TRUE (coloursMatch (hidden.getPixelAt (sampleColumn, sourceRow), background.overlaidWith (myHeadphones.withAlpha (0.92f)))) << "my headphones";
    // With showTarget false, neither the target nor the correction is drawn.
    EXPECT_TRUE (coloursMatch (hidden.getPixelAt (sampleColumn, targetRow), background)) << "no target";
    EXPECT_TRUE (coloursMatch (hidden.getPixelAt (sampleColumn, correctionRow), background)) << "no correction";

    // The correction is drawn last, over the others, up to the 20 kHz line.
    const auto crossing = paintGraph (designWithLevels (levelCentredOnRow (sourceRow), levelCentredOnRow (sourceRow), levelCentredOnRow (sourceRow)), true);
    EXPECT_TRUE (coloursMatch (crossing.getPixelAt (sampleColumn, sourceRow), correction));
    // x 512 is two pixels left of the 20 kHz edge at 514.
    EXPECT_TRUE (coloursMatch (crossing.getPixelAt (512, sourceRow), correction));
}

TEST (CorrectionGraph, DefaultRecordRunsAlongTheZeroLineAndLevelsBeyondTheRangeAlongTheEdge)
{
    CorrectionGraph graph;
    graph.setSize (graphWidth, graphHeight);
    // A graph never given a design still paints a source curve on row 105, the zero line, and
    // leaves row 100 clear.
    const auto initial = paintComponent (graph);
    EXPECT_TRUE (coloursMatch (initial.getPixelAt (sampleColumn, 105), background.overlaidWith (myHeadphones.withAlpha (0.92f))));
    EXPECT_TRUE (coloursMatch (initial.getPixelAt (sampleColumn, 100), background));

    const auto clipped = paintGraph (designWithLevels (27.7f, 0.0f, 0.0f), false);
    // 27.7 dB exceeds the 24 dB range, so the curve runs along y 36, the top of the plot area.
    const auto edge = clipped.getPixelAt (sampleColumn, 36);
    EXPECT_LT (colourDistance (edge, myHeadphones), colourDistance (edge, background)) << "flattened on the top edge";
    EXPECT_TRUE (coloursMatch (clipped.getPixelAt (sampleColumn, 40), background));
}

TEST (CorrectionGraph, FlatDesignNamesTheTargetFlatAndDrawsItOnTheZeroLine)
{
    // The correction sits at row 130, so row 105 shows only the target curve at 0 dB.
    auto design = designWithLevels (levelCentredOnRow (50), 0.0f, levelCentredOnRow (140 - 10));
    const juce::Rectangle<int> legendText { 214, 7, 80, 18 };
    const juce::Font legendFont (10.0f, juce::Font::bold);

    // The comparison box stops at x 294, short of the correction's swatch at x 325, although the
    // text is laid out in a wider box.
    EXPECT_TRUE (boxesMatch (paintGraph (design, true), textAlone ("TARGET", legendFont, target, { 214, 7, 120, 18 }, juce::Justification::centredLeft), legendText));

    // isFlat changes the legend to FLAT while the target curve stays on the zero line.
    design.isFlat = true;
    const auto image = paintGraph (design, true);
    EXPECT_TRUE (boxesMatch (image, textAlone ("FLAT", legendFont, target, { 214, 7, 120, 18 }, juce::Justification::centredLeft), legendText));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (sampleColumn, 105), background.overlaidWith (target.withAlpha (0.92f))));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (200, 15), target)) << "swatch";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (325, 15), correction)) << "swatch";

    const auto hidden = paintGraph (design, false);
    // With the target hidden, x 190 to 390 of the legend line must be plain background, so neither
    // the target nor the correction entry is drawn. The my-headphones swatch at x 58 remains.
    EXPECT_TRUE (boxesMatch (hidden, textAlone ("", legendFont, target, legendText, juce::Justification::centredLeft), { 190, 7, 200, 18 })) << "one legend entry only";
    EXPECT_TRUE (coloursMatch (hidden.getPixelAt (58, 15), myHeadphones)) << "swatch";
}
} // namespace

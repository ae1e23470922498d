/*
 * Tests for BrandGrid, a grid of brand-name cells laid out four to a row. They cover its size, hit
 * testing against the cell rectangles, painting of plain and hovered cells, when mouse movement
 * repaints it, and which brand a mouse release reports. Each test builds a fresh grid, fills it
 * through setBrands and reads back bounds, cell indices, painted pixels or handler calls.
 */
#include "editor/widgets/BrandGrid.h"
#include "editor/widgets/EditorPalette.h"
#include "tests/support/editor/ComponentPainting.h"

#include <gtest/gtest.h>

namespace
{
// Names run from "Brand 0" to "Brand count-1", so an expected brand string gives its cell index
// directly; zero gives an empty list.
std::vector<juce::String> brands (int count)
{
    std::vector<juce::String> names;

    for (int i = 0; i < count; ++i)
        names.push_back ("Brand " + juce::String (i));

    return names;
}

TEST (BrandGrid, SizeHoldsEveryRowOfFourCells)
{
    // Height is 34 pixels for each started row of four, with one row even for no brands: 5 brands
    // need two rows, 2 × 34 = 68. Width stays 494.
    for (const auto& [count, height] : { std::pair { 0, 34 }, { 1, 34 }, { 4, 34 }, { 5, 68 }, { 8, 68 }, { 9, 102 } })
    {
        BrandGrid grid;
        grid.setBrands (brands (count));
        EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (0, 0, 494, height)) << count << " brands";
    }
}

TEST (BrandGrid, CellsAreHitByTheirLeftAndTopEdgesOnly)
{
    struct HitCase
    {
        int brandCount;
        juce::Point<int> point;
        int expectedIndex;
    };

    // Cells are 117 × 28 on a pitch of 123 across and 34 down from (3, 3), with right and bottom
    // edges exclusive. Cell 0 spans x 3 to 119 and y 3 to 30, cell 1 starts at 3 + 123 = 126, and
    // cell 3 ends before 372 + 117 = 489. Gaps, places past the last brand and points outside give
    // -1.
    const HitCase cases[] = {
        { 8, { 3, 3 }, 0 },
        { 8, { 119, 30 }, 0 },
        { 8, { 120, 10 }, -1 },
        { 8, { 125, 10 }, -1 },
        { 8, { 126, 10 }, 1 },
        { 8, { 10, 31 }, -1 },
        { 8, { 2, 10 }, -1 },
        { 8, { 488, 10 }, 3 },
        { 8, { 489, 10 }, -1 },
        { 8, { 3, 37 }, 4 },
        { 8, { 375, 64 }, 7 },
        { 8, { 375, 65 }, -1 },
        { 5, { 130, 40 }, -1 },
        { 5, { 10, 40 }, 4 },
        { 0, { 3, 3 }, -1 },
        { 8, { -1, 3 }, -1 },
    };

    for (const auto& c : cases)
    {
        BrandGrid grid;
        grid.setBrands (brands (c.brandCount));
        EXPECT_EQ (grid.cellIndexAt (c.point), c.expectedIndex) << c.brandCount << " brands at " << c.point.toString();
    }

    BrandGrid grid;
    grid.setBrands (brands (8));
    // Third column of the second row: x = 3 + 2 × 123 = 249, y = 3 + 34 = 37.
    EXPECT_EQ (grid.getCellBounds (6), juce::Rectangle<int> (249, 37, 117, 28));
}

TEST (BrandGrid, PaintsCellsAndTheHoveredCellLit)
{
    BrandGrid grid;
    grid.setBrands (brands (5));
    const juce::Colour transparent;
    const auto hoverFill = juce::Colour::fromRGB (0x26, 0x30, 0x2e);

    auto image = paintComponent (grid);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (6, 17), panelColour)) << "cell body";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (60, 3), outlineColour)) << "cell outline";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (60, 4), panelColour)) << "one-pixel outline";
    // x 122 is in the six-pixel gap after cell 0, and (140, 50) is where cell 5 would be, but five
    // brands end at cell 4.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (122, 17), transparent)) << "gap";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (140, 50), transparent)) << "no cell after the last brand";
    EXPECT_TRUE (coloursMatch (strongestPixel (image, { 10, 5, 103, 24 }, panelColour), secondaryTextColour, 12)) << "name";

    grid.mouseMove (mouseEventAt (grid, { 130, 10 }));
    image = paintComponent (grid);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (129, 17), hoverFill)) << "hovered body";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (180, 3), hoverFill.overlaidWith (accentColour.withAlpha (0.9f)), 3)) << "hovered outline";
    EXPECT_TRUE (coloursMatch (strongestPixel (image, { 133, 5, 103, 24 }, hoverFill), juce::Colours::white, 12)) << "hovered name";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (6, 17), panelColour)) << "other cells unlit";

    // setBrands must drop the hovered index even when the names are the same.
    grid.setBrands (brands (5));
    EXPECT_TRUE (coloursMatch (paintComponent (grid).getPixelAt (129, 17), panelColour)) << "new brands clear the hover";
}

TEST (BrandGrid, RepaintsOnlyWhenTheHoveredCellChangesAndAlwaysOnExit)
{
    BrandGrid grid;
    grid.setBrands (brands (8));
    auto& repaints = RepaintCounter::installOn (grid);

    struct Step
    {
        const char* what;
        std::function<void()> action;
        int expectedRepaints;
    };

    const auto moveTo = [&grid] (int x, int y)
    { return [&grid, x, y]
      { grid.mouseMove (mouseEventAt (grid, { x, y })); }; };
    const auto exit = [&grid]
    { grid.mouseExit (mouseEventAt (grid, { 600, 10 })); };

    // A repaint is counted only when the hovered index changes: moving from gap to gap keeps it at
    // -1 and costs nothing. Each mouseExit repaints, even with nothing hovered.
    const Step steps[] = {
        { "into cell 0", moveTo (10, 10), 1 },
        { "within cell 0", moveTo (100, 25), 0 },
        { "into a gap", moveTo (122, 10), 1 },
        { "to another gap", moveTo (10, 33), 0 },
        { "into cell 5", moveTo (130, 40), 1 },
        { "out of the grid", exit, 1 },
        { "out again", exit, 1 },
    };

    for (const auto& step : steps)
    {
        repaints.count = 0;
        step.action();
        EXPECT_EQ (repaints.count, step.expectedRepaints) << step.what;
    }
}

TEST (BrandGrid, ReleasePositionAloneChoosesTheBrand)
{
    BrandGrid grid;
    grid.setBrands (brands (6));
    juce::StringArray chosen;

    grid.mouseUp (mouseEventAt (grid, { 130, 10 }, { 10, 10 }));
    EXPECT_TRUE (chosen.isEmpty()) << "no handler, no failure";

    grid.onBrandClicked = [&chosen] (const juce::String& brand)
    { chosen.add (brand); };
    grid.mouseUp (mouseEventAt (grid, { 130, 10 }, { 10, 10 }));  // pressed on cell 0
    grid.mouseUp (mouseEventAt (grid, { 122, 10 }, { 10, 10 }));  // released in a gap
    // Six brands leave the second row with cells 4 and 5 only, so the third column at y 50 finds
    // no cell.
    grid.mouseUp (mouseEventAt (grid, { 300, 50 }, { 300, 50 })); // the empty place of the short row
    grid.mouseUp (mouseEventAt (grid, { 700, -40 }, { 10, 40 })); // outside the grid
    grid.mouseUp (mouseEventAt (grid, { 10, 40 }, { 700, -40 })); // pressed outside, released on cell 4
    // Only the releases at (130, 10) and (10, 40) land on cells, in that order; where the press
    // happened plays no part.
    EXPECT_EQ (chosen, juce::StringArray ({ "Brand 1", "Brand 4" }));
}
} // namespace

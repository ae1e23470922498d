/*
 * Lays out brand names in four columns of cells, highlights the cell under the mouse and reports
 * the cell under a release through onBrandClicked. setBrands sizes the component from the name
 * count, and getCellBounds is the one layout rule that hit testing and painting share.
 */
#include "editor/widgets/BrandGrid.h"

#include "editor/widgets/DrawnShapes.h"
#include "editor/widgets/EditorPalette.h"

#include <algorithm>

namespace
{
constexpr int columnCount = 4;
constexpr int rowPitch = 34;
constexpr int cellHeight = 28;
constexpr int gridWidth = 494;
} // namespace

void BrandGrid::setBrands (std::vector<juce::String> newBrandNames)
{
    brandNames = std::move (newBrandNames);
    // The row count is rounded up: 9 names give (9 + 3) / 4 = 3 rows and a height of 102, while an
    // empty list still keeps one row of 34.
    const auto rowCount = ((int) brandNames.size() + columnCount - 1) / columnCount;
    setSize (gridWidth, std::max (rowPitch, rowCount * rowPitch));
    hoveredIndex = -1;
    repaint();
}

juce::Rectangle<int> BrandGrid::getCellBounds (int index) const
{
    const auto columnWidth = getWidth() / columnCount;
    // Each cell is inset 3 pixels within its column and row: at width 494 a column is 123, so cell
    // 5 is at x 126, y 37, 117 by 28.
    return { (index % columnCount) * columnWidth + 3, (index / columnCount) * rowPitch + 3, columnWidth - 6, cellHeight };
}

int BrandGrid::cellIndexAt (juce::Point<int> point) const
{
    // The 6-pixel gaps between cells, across and down, match no index and give -1.
    for (int i = 0; i < (int) brandNames.size(); ++i)
        if (getCellBounds (i).contains (point))
            return i;

    return -1;
}

void BrandGrid::mouseMove (const juce::MouseEvent& event)
{
    const auto index = cellIndexAt (event.getPosition());

    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void BrandGrid::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void BrandGrid::mouseUp (const juce::MouseEvent& event)
{
    // The release position alone decides, wherever the press began.
    const auto index = cellIndexAt (event.getPosition());

    if (index >= 0 && onBrandClicked)
        onBrandClicked (brandNames[(size_t) index]);
}

void BrandGrid::paint (juce::Graphics& g)
{
    const juce::Font font (11.2f, juce::Font::bold);

    for (int i = 0; i < (int) brandNames.size(); ++i)
    {
        const auto hovered = i == hoveredIndex;
        const auto cell = getCellBounds (i);
        drawRoundedBox (g, cell.toFloat(), 5.0f, hovered ? hoveredBrandCellColour : panelColour,
                        hovered ? accentColour.withAlpha (0.9f) : outlineColour, hovered ? 1.3f : 1.0f);

        // The width is kept at zero or more for a cell narrower than its 14 pixels of margin.
        const juce::Rectangle<int> textBox { cell.getX() + 7, cell.getY() + 2, std::max (cell.getWidth() - 14, 0), 24 };
        g.setColour (hovered ? juce::Colours::white : secondaryTextColour);
        g.setFont (font);
        g.drawFittedText (brandNames[(size_t) i], textBox, juce::Justification::centred, 1, 0.75f);
    }
}

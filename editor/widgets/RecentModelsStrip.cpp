/*
 * Lays the recent names out left to right in 17 px rows, the first row starting after the "RECENT"
 * label. It tracks the name under the mouse and reports a release over a name by that item's model
 * index. setItems and resized rerun layoutRecentItems, so itemBounds matches recentItems and the
 * current size; paint and itemIndexAt read those rectangles.
 */
#include "editor/widgets/RecentModelsStrip.h"

#include "editor/widgets/EditorPalette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int rowHeight = 17;
constexpr int firstRowStart = 56; // right of the "RECENT" label
constexpr int itemPadding = 14;
constexpr int minimumItemWidth = 42;
constexpr int itemGap = 3;
} // namespace

juce::Font recentItemFont()
{
    return juce::Font (11.0f);
}

std::vector<juce::Rectangle<int>> layoutRecentItems (const std::vector<RecentItem>& items, int width, int height)
{
    // One empty rectangle per item to start with, so any item the loop stops before stays
    // unplaced.
    std::vector<juce::Rectangle<int>> bounds (items.size());

    if (items.empty() || width <= 0)
        return bounds;

    const auto font = recentItemFont();
    int x = firstRowStart;
    int y = 0;

    for (size_t i = 0; i < items.size(); ++i)
    {
        auto w = (int) std::ceil (font.getStringWidthFloat (items[i].displayName)) + itemPadding;
        // For example, a name measuring 20.3 px gives 21 + 14 = 35, raised to 42; a name wider
        // than the strip is cut to the strip's width.
        w = w < minimumItemWidth ? minimumItemWidth : std::min (w, width);

        // Wraps to x 0 of the next row, but not when already at x 0, so an item as wide as the
        // strip still gets a row of its own.
        if (x + w > width && x > 0)
        {
            x = 0;
            y += rowHeight;
        }

        // Items keep their order: once one does not fit, no later one is tried in an earlier gap.
        if (y + rowHeight > height)
            break;

        // Cutting to the edge only shortens an item when the strip is narrower than the 42 px
        // minimum, after a wrap to x 0.
        bounds[i] = { x, y, std::min (width - x, w), rowHeight };
        x += w + itemGap;
    }

    return bounds;
}

void RecentModelsStrip::setItems (std::vector<RecentItem> newItems)
{
    recentItems = std::move (newItems);
    // After the swap, the old hover index may point at a different item or at none.
    hoveredIndex = -1;
    layoutItems();
    repaint();
}

void RecentModelsStrip::layoutItems()
{
    itemBounds = layoutRecentItems (recentItems, getWidth(), getHeight());
}

int RecentModelsStrip::itemIndexAt (juce::Point<int> point) const
{
    for (size_t i = 0; i < itemBounds.size(); ++i)
        if (! itemBounds[i].isEmpty() && itemBounds[i].contains (point))
            return (int) i;

    return -1;
}

void RecentModelsStrip::mouseMove (const juce::MouseEvent& event)
{
    const auto index = itemIndexAt (event.getPosition());

    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void RecentModelsStrip::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void RecentModelsStrip::mouseUp (const juce::MouseEvent& event)
{
    // The release position alone decides, wherever the press began.
    const auto index = itemIndexAt (event.getPosition());

    // With no callback set, the release is ignored.
    if (index >= 0 && index < (int) recentItems.size() && onItemClicked)
        onItemClicked (recentItems[(size_t) index].modelIndex);
}

void RecentModelsStrip::paint (juce::Graphics& g)
{
    g.setColour (accentColour.withAlpha (0.78f));
    g.setFont (juce::Font (10.2f, juce::Font::bold));
    g.drawText ("RECENT", 0, 0, 52, rowHeight, juce::Justification::centredLeft, false);

    g.setFont (recentItemFont());

    for (size_t i = 0; i < recentItems.size() && i < itemBounds.size(); ++i)
    {
        const auto& box = itemBounds[i];

        if (box.isEmpty())
            continue;

        g.setColour ((int) i == hoveredIndex ? juce::Colours::white : secondaryTextColour.withAlpha (0.86f));
        g.drawFittedText (recentItems[i].displayName, box, juce::Justification::centredLeft, 1, 0.9f);

        // A "|" straddles the gap after each item but the last, drawn only while that gap still
        // lies inside the strip.
        if (i + 1 < recentItems.size() && box.getRight() + itemGap < getWidth())
        {
            g.setColour (outlineColour.withAlpha (0.9f));
            g.drawText ("|", box.getRight() - 3, box.getY(), 8, box.getHeight(), juce::Justification::centred, false);
        }
    }
}

void RecentModelsStrip::resized()
{
    layoutItems();
}

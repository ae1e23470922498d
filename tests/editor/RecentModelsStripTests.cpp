/*
 * Checks the recent-models strip. layoutRecentItems flows one box per item into 17-pixel rows,
 * with the first row starting after a label, and RecentModelsStrip uses that layout to paint,
 * hit-test, track hover and report clicks. Box widths are measured with recentItemFont, so the
 * expectations follow the platform's font. An item that is not placed gets an empty rectangle, and
 * layout stops at the first item that does not fit.
 */
#include "editor/widgets/EditorPalette.h"
#include "editor/widgets/RecentModelsStrip.h"
#include "tests/support/editor/ComponentPainting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Widths come from the strip's own font, never from literal pixels: fonts differ by platform.
int boxWidth (const juce::String& name)
{
    // The text width rounded up, plus 14 pixels. For example, a text 87.3 wide gives 88 + 14 =
    // 102.
    return (int) std::ceil (recentItemFont().getStringWidthFloat (name)) + 14;
}

// A name at least the given number of pixels wide in the strip's font.
juce::String nameWiderThan (int pixels)
{
    // Appends " 600" until the name is strictly wider than the limit.
    juce::String name = "Model";

    while (recentItemFont().getStringWidthFloat (name) <= (float) pixels)
        name << " 600";

    return name;
}

// Model indices run 100, 101 and so on, so a click can be traced back to its item.
std::vector<RecentItem> itemsNamed (std::initializer_list<juce::String> names)
{
    std::vector<RecentItem> items;

    for (const auto& name : names)
        items.push_back ({ name, 100 + (int) items.size() });

    return items;
}

using Boxes = std::vector<juce::Rectangle<int>>;

TEST (RecentModelsStrip, NamesFlowIntoRowsBehindTheLabel)
{
    // Keeps "X"'s own box at 42 pixels or less, so the 42 seen below is the strip's smallest box
    // and not the text's width.
    ASSERT_LE (recentItemFont().getStringWidthFloat ("X"), 28.0f);
    const juce::String shortName = "X", sony = "Sony MDR-7506", hd600 = "Sennheiser HD 600";
    const auto first = boxWidth (sony), second = boxWidth (hd600);

    // The first row starts at x = 56 after the label. Boxes stand 3 pixels apart and are 17 high.
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ sony, hd600, shortName }), 512, 50),
               (Boxes { { 56, 0, first, 17 }, { 56 + first + 3, 0, second, 17 }, { 56 + first + 3 + second + 3, 0, 42, 17 } }));

    EXPECT_EQ (layoutRecentItems ({}, 512, 50), Boxes {});
    // A zero width, or a height below one 17-pixel row, places nothing, yet one empty rectangle is
    // still returned for each item.
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ sony, hd600 }), 0, 50), (Boxes { {}, {} }));
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ sony, hd600 }), 512, 16), (Boxes { {}, {} })) << "lower than one row";
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ sony, hd600 }), 512, 0), (Boxes { {}, {} })) << "the hidden strip";

    // Wider than what follows the label: the first row holds the label alone.
    const auto wide = nameWiderThan (512 - 56 - 14);
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ wide, shortName }), 512, 50), (Boxes { { 0, 17, boxWidth (wide), 17 }, { boxWidth (wide) + 3, 17, 42, 17 } }));

    // Wider than the strip: cut to the strip's width on a row of its own.
    const auto tooWide = nameWiderThan (600);
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ tooWide }), 512, 50), (Boxes { { 0, 17, 512, 17 } }));

    // Narrower than the smallest box: the box is cut, but the next item still starts 45 px on.
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ shortName, shortName }), 30, 50), (Boxes { { 0, 17, 30, 17 }, {} }));
    EXPECT_EQ (layoutRecentItems (itemsNamed ({ shortName, shortName }), 30, 60), (Boxes { { 0, 17, 30, 17 }, { 0, 34, 30, 17 } }));
}

// Six items where the fourth does not fit in what the second row leaves: no later item is placed,
// not even a short one that would fit on the first row.
struct SixItems
{
    // The members are built in declaration order, and widerName depends on the two above it, so
    // their order matters.
    juce::String longName = nameWiderThan (280);
    juce::String mediumName = nameWiderThan (100);
    // Wider than what the second row leaves after one long and one medium box with their 3-pixel
    // gaps.
    juce::String widerName = nameWiderThan (512 - boxWidth (longName) - 3 - boxWidth (mediumName) - 3);
    std::vector<RecentItem> items = itemsNamed ({ longName, longName, mediumName, widerName, "X", "X" });
};

TEST (RecentModelsStrip, SixItemsStopAtTheFirstThatDoesNotFit)
{
    const SixItems six;
    const auto longBox = boxWidth (six.longName), mediumBox = boxWidth (six.mediumName);
    // Premises: two long boxes cannot share the first row, but an "X" box would fit after one of
    // them.
    ASSERT_GT (56 + longBox + 3 + longBox, 512);
    ASSERT_LT (56 + longBox + 3 + 42, 512) << "a short item would fit on the first row";

    EXPECT_EQ (layoutRecentItems (six.items, 512, 50),
               (Boxes { { 56, 0, longBox, 17 }, { 0, 17, longBox, 17 }, { longBox + 3, 17, mediumBox, 17 }, {}, {}, {} }));

    RecentModelsStrip strip;
    strip.setSize (512, 50);
    strip.setItems (six.items);
    const auto image = paintComponent (strip);
    // A default juce::Colour is transparent black, used as the "nothing drawn" reference.
    const juce::Colour transparent;
    const auto thirdRight = longBox + 3 + mediumBox;
    ASSERT_LT (thirdRight + 3, 512);
    EXPECT_TRUE (drawnInColour (image, { thirdRight - 3, 17, 8, 17 }, outlineColour)) << "separator after the last placed item";
    EXPECT_TRUE (coloursMatch (strongestPixel (image, { 56 + longBox + 3, 0, 512 - (56 + longBox + 3), 17 }, transparent), transparent, 0)) << "nothing drawn in the first row's gap";
}

TEST (RecentModelsStrip, HitTestingFindsPlacedItemsOnly)
{
    const SixItems six;
    RecentModelsStrip strip;
    strip.setItems (six.items);
    // The items were set while the strip still had zero size, so nothing is placed until a resize.
    EXPECT_EQ (strip.itemIndexAt ({ 60, 5 }), -1) << "laid out at size 0: nothing placed";

    strip.setSize (512, 50); // resized lays the items out again
    const auto longBox = boxWidth (six.longName);

    // Right edges are exclusive, as 56 + longBox gives -1. The label, the first row's gap, the
    // empty third row and negative x all give -1.
    for (const auto& [point, index] : { std::pair { juce::Point { 56, 0 }, 0 }, { { 56 + longBox - 1, 16 }, 0 }, { { 56 + longBox, 5 }, -1 }, { { 10, 5 }, -1 }, { { 0, 17 }, 1 }, { { longBox + 3, 33 }, 2 }, { { 500, 5 }, -1 }, { { 5, 34 }, -1 }, { { -1, 20 }, -1 } })
        EXPECT_EQ (strip.itemIndexAt (point), index) << point.toString();
}

TEST (RecentModelsStrip, RepaintsOnlyWhenTheHoveredItemChangesAndAlwaysOnExit)
{
    RecentModelsStrip strip;
    strip.setSize (512, 50);
    strip.setItems (itemsNamed ({ "Sony MDR-7506", "Sennheiser HD 600" }));
    auto& repaints = RepaintCounter::installOn (strip);
    const auto secondX = 56 + boxWidth ("Sony MDR-7506") + 3;

    const auto moveTo = [&strip] (int x, int y)
    { return [&strip, x, y]
      { strip.mouseMove (mouseEventAt (strip, { x, y })); }; };
    const auto exit = [&strip]
    { strip.mouseExit (mouseEventAt (strip, { 600, 10 })); };

    // A repaint comes only when the hovered item changes. Entering a name, crossing to another, or
    // leaving into the gap gives one. Moving within a name, or from the gap onto the label, gives
    // none. Every exit repaints, even a second one.
    const std::tuple<const char*, std::function<void()>, int> steps[] = {
        { "onto the first name", moveTo (60, 8), 1 },
        { "within it", moveTo (70, 3), 0 },
        { "onto the second", moveTo (secondX + 2, 8), 1 },
        { "into the gap", moveTo (secondX - 2, 8), 1 },
        { "onto the label", moveTo (10, 8), 0 },
        { "out of the strip", exit, 1 },
        { "out again", exit, 1 },
    };

    for (const auto& [what, action, expected] : steps)
    {
        // Reset before each step, so each count covers that action alone.
        repaints.count = 0;
        action();
        EXPECT_EQ (repaints.count, expected) << what;
    }
}

TEST (RecentModelsStrip, HoveredNameTurnsWhite)
{
    RecentModelsStrip strip;
    strip.setSize (512, 50);
    strip.setItems (itemsNamed ({ "Sony MDR-7506", "Sennheiser HD 600" }));
    const juce::Colour transparent;
    // The text area of the first box: its width without the 14 extra pixels.
    const juce::Rectangle<int> firstName { 56, 0, boxWidth ("Sony MDR-7506") - 14, 17 };

    const auto normal = paintComponent (strip);
    EXPECT_TRUE (drawnInColour (normal, firstName, secondaryTextColour));

    strip.mouseMove (mouseEventAt (strip, { 60, 8 }));
    const auto hovered = paintComponent (strip);
    EXPECT_TRUE (drawnInColour (hovered, firstName, juce::Colours::white));
    // Unhovered text is drawn at about 0.86 of the hovered alpha, within 3 of 255.
    EXPECT_NEAR (strongestPixel (normal, firstName, transparent).getAlpha(), 0.86f * strongestPixel (hovered, firstName, transparent).getAlpha(), 3.0f) << "alpha 0.86";

    strip.setItems ({});
    const auto empty = paintComponent (strip);
    // With no items only the label is drawn, and everything right of x = 52 stays transparent.
    EXPECT_TRUE (drawnInColour (empty, { 0, 0, 52, 17 }, accentColour)) << "the label is always drawn";
    EXPECT_TRUE (coloursMatch (strongestPixel (empty, { 52, 0, 460, 50 }, transparent), transparent, 0));
}

TEST (RecentModelsStrip, ReleasePositionAloneChoosesTheItem)
{
    RecentModelsStrip strip;
    strip.setSize (512, 50);
    strip.setItems (itemsNamed ({ "Sony MDR-7506", "Sennheiser HD 600" }));
    const auto secondX = 56 + boxWidth ("Sony MDR-7506") + 3;
    std::vector<int> chosen;

    // A release with no handler set must not fail.
    strip.mouseUp (mouseEventAt (strip, { 60, 8 }));
    EXPECT_TRUE (chosen.empty()) << "no handler, no failure";

    strip.onItemClicked = [&chosen] (int modelIndex)
    { chosen.push_back (modelIndex); };
    // Only the release position counts: where the press happened is ignored. A release in the gap
    // or on the label chooses nothing, giving 101 and then 100.
    strip.mouseUp (mouseEventAt (strip, { secondX + 2, 8 }, { 60, 8 })); // pressed on the first name
    strip.mouseUp (mouseEventAt (strip, { secondX - 2, 8 }, { 60, 8 })); // released in the gap
    strip.mouseUp (mouseEventAt (strip, { 10, 8 }, { 60, 8 }));          // released on the label
    strip.mouseUp (mouseEventAt (strip, { 60, 8 }, { 600, 8 }));         // pressed outside
    EXPECT_EQ (chosen, (std::vector<int> { 101, 100 }));
}
} // namespace

/*
 * Paints single rows of the model result list into an off-screen image and checks where, and in
 * which colours, the painter puts the selection fill, the separator, the name, the brand and the
 * tag. paintRow is the only path into paintModelListRow. countPixels and rightmostColumn scan the
 * image it returns. The ink predicates sort pixels by how their channels compare with each other,
 * so anti-aliased text still counts. The last test checks isOnConsumerCheckTag, the tag's hit
 * zone, directly.
 */
#include "editor/picker/ModelListRowPainter.h"
#include "editor/widgets/EditorPalette.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A row of the 512-pixel result list: its one-pixel outline on both sides, no scroll bar.
constexpr int rowWidth = 510;
constexpr int rowHeight = 34;

// The background is filled before the painter runs, so that anything the painter leaves unpainted
// reads as a known colour that the tests can compare against.
juce::Image paintRow (const ModelListRow& row, bool selected)
{
    // The last argument clears the image to transparent before the background fill.
    juce::Image image (juce::Image::ARGB, rowWidth, rowHeight, true);
    juce::Graphics g (image);
    g.fillAll (modelListBackgroundColour);
    paintModelListRow (g, row, rowWidth, rowHeight, selected);
    return image;
}

/** How many pixels of the area [x0, x1) x [1, height - 1) pass the test. */
int countPixels (const juce::Image& image, int x0, int x1, const std::function<bool (juce::Colour)>& test)
{
    // Only rows 1 to height - 2 are scanned, so the top row and the separator row at the foot
    // never count as ink. With height 34, rows 1 to 32 are scanned.
    int count = 0;
    for (int y = 1; y < image.getHeight() - 1; ++y)
        for (int x = x0; x < x1; ++x)
            count += test (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

/** The rightmost column in which a pixel passes the test, or -1. */
int rightmostColumn (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    // Scans columns from right to left, each as a one-column countPixels area, and returns the
    // first hit. An image with no passing pixel costs a full scan and gives -1.
    for (int x = image.getWidth() - 1; x >= 0; --x)
        if (countPixels (image, x, x + 1, test) > 0)
            return x;
    return -1;
}

// Compares red, green and blue within 2 each and ignores alpha. The tolerance absorbs rounding in
// blended colours such as the separator's overlay.
bool nearly (juce::Colour a, juce::Colour b)
{
    const auto close = [] (int u, int v)
    { return std::abs (u - v) <= 2; };
    return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
}

// Text of the name (white or near white) is far brighter than anything else in a row.
bool isNameInk (juce::Colour c) { return std::min ({ c.getRed(), c.getGreen(), c.getBlue() }) > 180; }
// Warm ink: red must exceed green by more than 30, and green must exceed blue by more than 20. For
// example, (200, 150, 100) passes.
bool isTagInk (juce::Colour c) { return c.getRed() > c.getGreen() + 30 && c.getGreen() > c.getBlue() + 20; }
// Green must exceed both red and blue by more than 60.
bool isAccentInk (juce::Colour c) { return c.getGreen() > std::max (c.getRed(), c.getBlue()) + 60; }
// A bluish pixel that is not name ink. The name test is excluded so that near-white text with a
// blue tint is not taken for the brand.
bool isGreyBrandInk (juce::Colour c) { return c.getBlue() > 80 && c.getBlue() > c.getRed() + 8 && ! isNameInk (c); }

// The third field is the one the tests treat as the tag: plainRow has it false and taggedRow has
// it true.
const ModelListRow plainRow { "Sennheiser HD 600", "Sennheiser", false };
const ModelListRow taggedRow { "Apple AirPods Max", "Apple", true };
} // namespace

// The fill must reach the corners, and the separator must run along the bottom row but stop short
// of both ends. At x = 4 and x = rowWidth - 5 the bottom row stays plain fill, while at the middle
// and at x = rowWidth - 9 it is fill overlaid with the outline colour at alpha 0.55.
TEST (ModelListRowPainter, SelectionFillsTheRowAndTheSeparatorRunsAtItsFoot)
{
    for (const auto selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected" : "not selected");
        const auto image = paintRow (plainRow, selected);
        const auto fill = selected ? selectedRowColour : modelListBackgroundColour;

        EXPECT_TRUE (nearly (image.getPixelAt (4, 4), fill));
        EXPECT_TRUE (nearly (image.getPixelAt (rowWidth - 4, rowHeight - 4), fill));
        EXPECT_TRUE (nearly (image.getPixelAt (4, rowHeight - 1), fill));
        EXPECT_TRUE (nearly (image.getPixelAt (rowWidth / 2, rowHeight - 1), fill.overlaidWith (outlineColour.withAlpha (0.55f))));
        EXPECT_TRUE (nearly (image.getPixelAt (rowWidth - 9, rowHeight - 1), fill.overlaidWith (outlineColour.withAlpha (0.55f))));
        EXPECT_TRUE (nearly (image.getPixelAt (rowWidth - 5, rowHeight - 1), fill));
    }
}

TEST (ModelListRowPainter, BrandIsGreyOrAccentAndTheTagStaysWarning)
{
    // With rowWidth 510 these are 407, 371 and 497, the column ranges in which brand and tag ink
    // are searched.
    const int brandBox = rowWidth - 103, tagBox = rowWidth - 139, boxEnd = rowWidth - 13;

    const auto plain = paintRow (plainRow, false);
    // An unselected plain row shows grey brand ink, with no accent ink and no tag ink.
    EXPECT_GT (countPixels (plain, brandBox, boxEnd, isGreyBrandInk), 0);
    EXPECT_EQ (countPixels (plain, brandBox, boxEnd, isAccentInk), 0);
    EXPECT_EQ (countPixels (plain, tagBox, boxEnd, isTagInk), 0);

    const auto plainSelected = paintRow (plainRow, true);
    // Selecting the row turns the brand ink to accent.
    EXPECT_GT (countPixels (plainSelected, brandBox, boxEnd, isAccentInk), 0);
    EXPECT_EQ (countPixels (plainSelected, tagBox, boxEnd, isTagInk), 0);

    for (const auto selected : { false, true })
    {
        SCOPED_TRACE (selected ? "tagged, selected" : "tagged, not selected");
        const auto tagged = paintRow (taggedRow, selected);
        // The tag gives more than 20 warm pixels whatever the selection. No accent or grey brand
        // ink may appear right of tagBox, and no tag ink left of it.
        EXPECT_GT (countPixels (tagged, tagBox, boxEnd, isTagInk), 20);
        EXPECT_EQ (countPixels (tagged, tagBox, rowWidth, isAccentInk), 0);
        EXPECT_EQ (countPixels (tagged, tagBox, rowWidth, isGreyBrandInk), 0);
        EXPECT_EQ (countPixels (tagged, 0, tagBox, isTagInk), 0);
    }
}

TEST (ModelListRowPainter, NameIsDrawnAndATaggedNameStopsBeforeTheTag)
{
    const auto shortName = paintRow (plainRow, false);
    // The name ink must reach column 12, with none in columns 0 to 11, so the name starts at x =
    // 12 or later.
    EXPECT_GE (rightmostColumn (shortName, isNameInk), 12);
    EXPECT_LT (countPixels (shortName, 0, 12, isNameInk), 1);

    // A name far too long for its box fills the box to its end.
    const auto longName = "Sennheiser " + juce::String::repeatedString ("Wide Name ", 12);
    // Guards the premise: even when scaled by 0.84, the string's width in this font exceeds the
    // row, so the painter has to cut it.
    ASSERT_GT (juce::Font (12.8f, juce::Font::bold).getStringWidthFloat (longName) * 0.84f, (float) rowWidth);

    for (const auto selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected" : "not selected");
        const auto plainEnd = rightmostColumn (paintRow ({ longName, "Sennheiser", false }, selected), isNameInk);
        const auto taggedEnd = rightmostColumn (paintRow ({ longName, "Apple", true }, selected), isNameInk);

        // Worked bounds: an untagged name ends in [371, 412) and a tagged one in [330, 371). It
        // must stop before 12 + 510 - 151 = 371.
        EXPECT_LT (plainEnd, 12 + rowWidth - 110);
        EXPECT_GE (plainEnd, rowWidth - 139);
        EXPECT_LT (taggedEnd, 12 + rowWidth - 151);
        EXPECT_GE (taggedEnd, 12 + rowWidth - 151 - 41);
    }
}

TEST (ModelListRowPainter, TagZoneIsTheListsRightmost151Pixels)
{
    // The zone covers the rightmost 151 pixels of the list: 512 - 151 = 361 is the first column
    // inside it, and for width 497 that column is 346.
    EXPECT_FALSE (isOnConsumerCheckTag (0, 512));
    EXPECT_FALSE (isOnConsumerCheckTag (360, 512));
    EXPECT_TRUE (isOnConsumerCheckTag (361, 512));
    EXPECT_TRUE (isOnConsumerCheckTag (511, 512));
    EXPECT_FALSE (isOnConsumerCheckTag (345, 497));
    EXPECT_TRUE (isOnConsumerCheckTag (346, 497));
}

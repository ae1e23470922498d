/*
 * Checks that the editor's resized() puts every named child at an exact rectangle, in window
 * coordinates for the window's children and panel coordinates for the picker's. Each picker state
 * sets the mode, a slot and two visibility flags, lays the editor out again, then compares three
 * tables: window children, the picker children that never move, and a flow table built from the
 * state's row positions. Two further tests check the layout when the picker opens and closes, and
 * the colour of the brand grid's scroll thumb.
 */
#include "editor/widgets/EditorPalette.h"
#include "tests/support/editor/ComponentPainting.h"
#include "tests/support/editor/EditorFixture.h"

namespace
{
using Rect = juce::Rectangle<int>;

// One expected rectangle for the child found by this name; the tests unpack it with structured
// bindings as name and bounds.
struct Placement
{
    const char* component;
    Rect bounds;
};

// The window's children, relative to the window; none of them moves with the picker's state.
const Placement windowPlacements[] {
    { "makerLabel", { 24, 16, 130, 19 } },
    { "titleLabel", { 23, 34, 340, 32 } },
    { "versionLabel", { 420, 34, 136, 32 } },
    { "myHeadphonesHeading", { 24, 72, 240, 17 } },
    { "chooseHeadphonesButton", { 24, 89, 532, 35 } },
    { "quickReferencesHeading", { 24, 133, 180, 17 } },
    { "listenToMyHeadphonesButton", { 24, 150, 129, 77 } },
    { "listenToFlatButton", { 158, 150, 129, 36 } },
    { "quickReferenceButton1", { 292, 150, 129, 36 } },
    { "clearSlotButton1", { 402, 152, 17, 17 } },
    { "quickReferenceButton2", { 426, 150, 130, 36 } },
    { "clearSlotButton2", { 537, 152, 17, 17 } },
    { "quickReferenceButton3", { 158, 191, 129, 36 } },
    { "clearSlotButton3", { 268, 193, 17, 17 } },
    { "quickReferenceButton4", { 292, 191, 129, 36 } },
    { "clearSlotButton4", { 402, 193, 17, 17 } },
    { "quickReferenceButton5", { 426, 191, 130, 36 } },
    { "clearSlotButton5", { 537, 193, 17, 17 } },
    { "statusLabel", { 24, 231, 532, 19 } },
    { "qualityLabel", { 24, 251, 532, 20 } },
    { "graphCaptionLabel", { 24, 275, 532, 19 } },
    { "correctionGraph", { 24, 293, 532, 200 } },
    { "correctionStatsLabel", { 24, 496, 532, 18 } },
    { "monitoringWarningLabel", { 24, 523, 532, 22 } },
    { "exportBannerLabel", { 24, 523, 532, 22 } },
    { "webToolButton", { 68, 552, 444, 40 } },
    { "pickerPanel", { 18, 58, 544, 547 } },
};

// The picker's children that stay put, relative to the panel.
const Placement fixedPickerPlacements[] {
    { "pickerTitleLabel", { 16, 12, 420, 18 } },
    { "pickerSubtitleLabel", { 15, 29, 390, 29 } },
    { "closeButton", { 456, 16, 72, 27 } },
    { "backToBrandsButton", { 16, 64, 135, 25 } },
    { "pickerHintLabel", { 16, 511, 512, 20 } },
};

// The three facts that move the picker's flow, and where its rows land (y inside the panel).
struct PickerState
{
    // Printed before each failing child's name, so a mismatch tells which state it came from.
    const char* label;
    bool backShown;
    bool stripShown;
    PickerMode mode;
    int slot;

    // Derived from the flags and mode: the back button moves the search box down 18 (76 to 94), a
    // shown strip moves it down 54 (76 to 130), and the count row sits 47 below the search box. In
    // pickingTarget with slot -1 it sits 87 below instead. Headings are 26 below the count,
    // results 20 below the headings, and resultsHeight is 491 minus resultsY.
    int stripY, stripHeight, searchY, countY, headingsY, resultsY, resultsHeight, noMatchY;
};

// Traced for "models with recent models": search 76+18+54=148, count 148+47=195, headings 221,
// results 241 with height 491-241=250, and no-match 241+60=301.
const PickerState pickerStates[] {
    { "closed, as constructed", false, false, pickerClosed, -1, 76, 0, 76, 123, 149, 169, 322, 229 },
    { "brands", false, false, pickingMyHeadphones, -1, 76, 0, 76, 123, 149, 169, 322, 229 },
    { "brands with recent models", false, true, pickingMyHeadphones, -1, 76, 50, 130, 177, 203, 223, 268, 283 },
    { "models", true, false, pickingMyHeadphones, -1, 94, 0, 94, 141, 167, 187, 304, 247 },
    { "models with recent models", true, true, pickingMyHeadphones, -1, 94, 50, 148, 195, 221, 241, 250, 301 },
    { "target for slot 3, models with recent", true, true, pickingTarget, 2, 94, 50, 148, 195, 221, 241, 250, 301 },
    { "target without slot", false, false, pickingTarget, -1, 76, 0, 76, 163, 189, 209, 282, 269 },
    { "target without slot, recent", false, true, pickingTarget, -1, 76, 50, 130, 217, 243, 263, 228, 323 },
    { "target without slot, models", true, false, pickingTarget, -1, 94, 0, 94, 181, 207, 227, 264, 287 },
    { "target without slot, models, recent", true, true, pickingTarget, -1, 94, 50, 148, 235, 261, 281, 210, 341 },
};

class EditorLayout : public EditorFixture
{
};
} // namespace

TEST_F (EditorLayout, EveryChildGetsItsRectangleInEveryPickerState)
{
    auto& e = *editor;

    for (const auto& state : pickerStates)
    {
        // The state is set before the flags, and the flags are set straight on the children,
        // because the layout is read from their visibility after resized().
        Access::setPickerState (e, state.mode, state.slot);
        Access::child (e, "backToBrandsButton").setVisible (state.backShown);
        Access::child (e, "recentModelsStrip").setVisible (state.stripShown);

        // Shown or hidden, a clear button keeps its place.
        Access::child (e, "clearSlotButton2").setVisible (state.stripShown);
        // Laid out again so that every check below sees this state's mode and flags.
        e.resized();

        for (const auto& [name, bounds] : windowPlacements)
            EXPECT_EQ (Access::child (e, name).getBounds(), bounds) << state.label << ": " << name;

        for (const auto& [name, bounds] : fixedPickerPlacements)
            EXPECT_EQ (Access::child (e, name).getBounds(), bounds) << state.label << ": " << name;

        // Rebuilt for each state because its y values and heights come from the current row.
        const Placement flow[] {
            { "recentModelsStrip", { 16, state.stripY, 512, state.stripHeight } },
            { "searchBox", { 16, state.searchY, 512, 36 } },
            { "flatChoiceButton", { 16, state.searchY + 45, 512, 36 } },
            { "pickerCountLabel", { 16, state.countY, 512, 19 } },
            { "browseByBrandLabel", { 16, state.headingsY, 250, 18 } },
            { "matchingModelsLabel", { 16, state.headingsY, 250, 18 } },
            { "brandViewport", { 16, state.resultsY, 512, state.resultsHeight } },
            { "modelList", { 16, state.resultsY, 512, state.resultsHeight } },
            { "noMatchLabel", { 26, state.noMatchY, 492, 55 } },
        };

        // flatChoiceButton is always expected 45 below the search box, whatever the mode or slot.
        for (const auto& [name, bounds] : flow)
            EXPECT_EQ (Access::child (e, name).getBounds(), bounds) << state.label << ": " << name;

        // The results area always ends above the hint line.
        EXPECT_EQ (Access::child (e, "modelList").getBottom(), 491) << state.label;
    }
}

TEST_F (EditorLayout, OpeningAndClosingThePickerLaysItOutForWhatItShows)
{
    auto& e = *editor;

    Access::openPicker (e, pickingMyHeadphones);
    EXPECT_TRUE (Access::child (e, "pickerPanel").isVisible());
    EXPECT_FALSE (Access::child (e, "backToBrandsButton").isVisible());
    // Either value is accepted because opening the picker decides the strip's visibility; 130 is
    // 76 plus the strip's 50 and a gap of 4.
    EXPECT_EQ (Access::child (e, "searchBox").getY(), Access::child (e, "recentModelsStrip").isVisible() ? 130 : 76);

    Access::closePicker (e);
    EXPECT_FALSE (Access::child (e, "pickerPanel").isVisible());
    EXPECT_EQ (Access::getPickerMode (e), pickerClosed);

    // Laid out again while closed, the panel keeps the rectangles of its children's flags.
    const auto searchBounds = Access::child (e, "searchBox").getBounds();
    // A layout while the picker is closed must leave the search box where the last open state put
    // it.
    e.resized();
    EXPECT_EQ (Access::child (e, "searchBox").getBounds(), searchBounds);
}

// The thumb of the brand grid's scroll bar is drawn in the outline colour, not in JUCE's own blue.
TEST_F (EditorLayout, TheBrandGridsScrollThumbIsDrawnInTheOutlineColour)
{
    auto& e = *editor;
    Access::openPicker (e, pickingTarget);

    // A reference cast, so the test throws std::bad_cast here if the child is not a Viewport.
    auto& viewport = dynamic_cast<juce::Viewport&> (Access::child (e, "brandViewport"));
    auto& scrollBar = viewport.getVerticalScrollBar();
    // Without a shown scroll bar there is no thumb to paint, so the test stops instead of
    // comparing a blank image.
    ASSERT_TRUE (scrollBar.isVisible()) << "the target brands fill more than the grid's area";

    const auto image = paintComponent (scrollBar);
    // The strongest pixel of the painted bar is taken to be the thumb, and it must match
    // outlineColour.
    EXPECT_TRUE (coloursMatch (strongestPixel (image, image.getBounds(), {}), outlineColour));
}

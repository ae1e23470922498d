/*
 * Tests for four custom button classes, each painted through its public paintButton with chosen
 * highlighted and down flags. Most checks go through expectBoxLook, which samples the fill, the
 * outline colour and thickness, and the strongest text pixel, then compares them with palette
 * colours. shaded computes the expected fill for each mouse state. The last test paints each
 * button through paintComponent before and after disabling it, to show that disabling alone
 * changes nothing.
 */
#include "editor/widgets/EditorPalette.h"
#include "editor/widgets/ModelModeButton.h"
#include "editor/widgets/ModelPickerButton.h"
#include "editor/widgets/SlotClearButton.h"
#include "editor/widgets/WebToolLinkButton.h"
#include "tests/support/editor/ComponentPainting.h"

#include <gtest/gtest.h>

namespace
{
// Fill of a ModelModeButton whose toggle is on, before shading.
const juce::Colour litFill = juce::Colour::fromRGB (0x1f, 0x3b, 0x32);

juce::Colour shaded (juce::Colour fill, bool highlighted, bool down)
{
    // Hover brightens by 0.08 and a press then darkens the brightened colour by 0.08. The tests
    // pair down only with highlighted, so down alone is never checked.
    if (highlighted)
        fill = fill.brighter (0.08f);
    return down ? fill.darker (0.08f) : fill;
}

// Each class makes its painting public, so a test can give it any pair of flags.
template <typename ButtonClass>
juce::Image paintButton (ButtonClass& button, bool highlighted, bool down)
{
    // The image starts transparent, so pixels the button leaves unpainted read as fully
    // transparent.
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, highlighted, down);
    return image;
}

struct BoxLook
{
    juce::Colour fill;
    juce::Colour outline;
    bool thickOutline; // thicker than one pixel: it reaches into the second row
    juce::Colour text;
};

// The body at the left edge of the text area, the outline at the middle of the top edge, and the
// most covered pixel of the text area.
void expectBoxLook (const juce::Image& image, juce::Rectangle<int> textArea, const BoxLook& look)
{
    const auto middle = image.getWidth() / 2;
    EXPECT_TRUE (coloursMatch (image.getPixelAt (5, image.getHeight() / 2), look.fill)) << "fill";
    // Outline colours can be translucent, like the accent at alpha 0.85, so the expected pixel is
    // the outline laid over the fill; tolerance 3 absorbs rounding.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (middle, 0), look.fill.overlaidWith (look.outline), 3)) << "outline";
    // A one-pixel outline leaves row 1 in the fill colour and a thicker one changes it; the look
    // must say which.
    EXPECT_EQ (! coloursMatch (image.getPixelAt (middle, 1), look.fill), look.thickOutline) << "outline thickness";
    // Measured against the fill, strongestPixel finds the text pixel that stands out most from the
    // body; tolerance 12 covers antialiasing.
    EXPECT_TRUE (coloursMatch (strongestPixel (image, textArea, look.fill), look.text, 12)) << "text";
}

struct ModeCase
{
    bool lit, highlighted, down;
};

class ModelModeButtonLook : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P (ModelModeButtonLook, FillFollowsMouseOutlineAndTextFollowTheToggleState)
{
    const auto c = GetParam();
    ModelModeButton button ("Listen to my headphones");
    button.setButtonText ("MY HEADPHONES\nTARGET OFF");
    button.setSize (150, 44);
    button.setToggleState (c.lit, juce::dontSendNotification);

    const auto image = paintButton (button, c.highlighted, c.down);
    // Text is sought inside the button inset by 9 pixels at the sides and 4 at top and bottom.
    expectBoxLook (image, button.getLocalBounds().reduced (9, 4),
                   { shaded (c.lit ? litFill : panelColour, c.highlighted, c.down),
                     c.lit ? accentColour.withAlpha (0.85f) : outlineColour,
                     c.lit,
                     c.lit ? juce::Colours::white : secondaryTextColour });
}

INSTANTIATE_TEST_SUITE_P (States, ModelModeButtonLook,
                          ::testing::Values (ModeCase { false, false, false }, ModeCase { false, true, false },
                                             ModeCase { false, true, true }, ModeCase { true, false, false },
                                             ModeCase { true, true, false }, ModeCase { true, true, true }));

TEST (ModelPickerButton, HoverLightsTheOutlineWhileNameAndTagKeepTheirColours)
{
    ModelPickerButton button ("Choose my headphones");
    button.setButtonText ("Sennheiser HD 600");
    button.setSize (300, 40);
    // The tag is a 55-pixel column starting 68 pixels from the right. The name area ends 60 pixels
    // inside the 12-pixel inset, at x 228, so the two areas do not overlap.
    const auto tagArea = juce::Rectangle<int> (300 - 68, 0, 55, 40);
    const auto nameArea = button.getLocalBounds().reduced (12, 4).withTrimmedRight (60);

    for (const auto& [highlighted, down] : { std::pair { false, false }, { true, false }, { true, true } })
    {
        SCOPED_TRACE (juce::String ("highlighted ") + (highlighted ? "yes" : "no") + ", down " + (down ? "yes" : "no"));
        const auto image = paintButton (button, highlighted, down);
        const auto fill = shaded (panelColour, highlighted, down);
        // Hover brings the thick accent outline at 0.85, but the name stays white in every state.
        expectBoxLook (image, nameArea, { fill, highlighted ? accentColour.withAlpha (0.85f) : outlineColour, highlighted, juce::Colours::white });
        EXPECT_TRUE (coloursMatch (strongestPixel (image, tagArea, fill), accentColour, 12)) << "tag";
    }
}

TEST (ModelPickerButton, NoNameFitsAtEightyFourPixelsButTheTagStays)
{
    ModelPickerButton button ("Choose my headphones");
    button.setButtonText ("Sennheiser HD 600");
    button.setSize (84, 40);
    const auto image = paintButton (button, false, false);

    // At 84 pixels the name is left out entirely rather than shortened, so everything inside the
    // border on the left stays the panel colour.
    for (int x = 3; x < 16; ++x)
        for (int y = 3; y < 37; ++y)
            ASSERT_TRUE (coloursMatch (image.getPixelAt (x, y), panelColour)) << x << ", " << y;

    // The tag keeps its 68-pixel offset from the right edge: 84 - 68 = 16.
    EXPECT_TRUE (coloursMatch (strongestPixel (image, { 16, 0, 55, 40 }, panelColour), accentColour, 12));
}

TEST (WebToolLinkButton, HoverTurnsTextWhiteAndOutlineFull)
{
    WebToolLinkButton button ("VISIT QUENMOOR\nOPEN LARKSPUR WEB TOOL", juce::URL ("https://quenmoor.example/larkspur/"));
    button.setSize (240, 44);
    const auto textArea = button.getLocalBounds().reduced (12, 5);

    for (const auto& [highlighted, down] : { std::pair { false, false }, { true, false }, { true, true } })
    {
        SCOPED_TRACE (juce::String ("highlighted ") + (highlighted ? "yes" : "no") + ", down " + (down ? "yes" : "no"));
        const auto image = paintButton (button, highlighted, down);
        // At rest the outline is accent at 0.86 and thin, and the text is accent. Hover gives a
        // full, thick accent outline and white text.
        expectBoxLook (image, textArea, { shaded (panelColour, highlighted, down), accentColour.withAlpha (highlighted ? 1.0f : 0.86f), highlighted, highlighted ? juce::Colours::white : accentColour });
    }

    // The caption's line break gives two lines, one in each half of the text area.
    const auto image = paintButton (button, false, false);
    EXPECT_TRUE (coloursMatch (strongestPixel (image, textArea.withHeight (textArea.getHeight() / 2), panelColour), accentColour, 12));
    EXPECT_TRUE (coloursMatch (strongestPixel (image, textArea.withTrimmedTop (textArea.getHeight() / 2), panelColour), accentColour, 12));
}

TEST (SlotClearButton, LetterIsSecondaryThenWhiteThenAccent)
{
    SlotClearButton button ("Clear target slot 1");
    button.setSize (20, 20);
    const auto area = button.getLocalBounds();
    const auto normal = paintButton (button, false, false);
    const auto hovered = paintButton (button, true, false);

    EXPECT_TRUE (drawnInColour (normal, area, secondaryTextColour));
    // Measured against transparent black, the strongest pixel is the most covered one. At rest its
    // alpha should be 0.82 of the hovered one's, within 3 on the 0 to 255 scale.
    EXPECT_NEAR (strongestPixel (normal, area, {}).getAlpha(), 0.82f * strongestPixel (hovered, area, {}).getAlpha(), 3.0f) << "alpha 0.82";
    EXPECT_TRUE (drawnInColour (hovered, area, juce::Colours::white));
    EXPECT_TRUE (drawnInColour (paintButton (button, true, true), area, accentColour));
}

// JUCE keeps a disabled button out of the hover and pressed states; painting adds nothing else.
TEST (CustomButtons, DisabledLooksLikeEnabled)
{
    ModelModeButton mode ("Quick Reference 1");
    ModelPickerButton picker ("Choose my headphones");
    SlotClearButton clear ("Clear target slot 1");
    WebToolLinkButton link ("VISIT\nOPEN", juce::URL ("https://quenmoor.example/larkspur/"));

    for (juce::Button* button : std::initializer_list<juce::Button*> { &mode, &picker, &clear, &link })
    {
        SCOPED_TRACE (button->getName());
        button->setSize (120, 30);
        const auto enabled = paintComponent (*button);
        button->setEnabled (false);
        const auto disabled = paintComponent (*button);

        // Every pixel of the 120 × 30 image must be identical, with no tolerance.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ (enabled.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << ", " << y;
    }
}
} // namespace

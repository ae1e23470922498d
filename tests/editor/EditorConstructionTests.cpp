/*
 * Tests the version text helpers and the state of the plugin editor right after construction. The
 * editor checks cover its size and background, the order and visibility of its children, its fixed
 * texts and timer, the web-tool button, which components take keyboard focus, and Escape in the
 * search field. Editor tests use the fixture's editor and reach members by name through Access.
 * Its windowChildren and pickerChildren lists pair member names with components in the order the
 * children are expected to be added.
 */
#include "tests/support/editor/EditorFixture.h"

#include "editor/widgets/EditorPalette.h"
#include "notice/MakerSite.h"
#include "notice/VersionText.h"

#include <algorithm>
#include <typeinfo>

namespace
{
class EditorConstruction : public EditorFixture
{
};

// Keeps the list's order, so comparing with childrenOf checks order as well as membership.
std::vector<juce::Component*> componentsOf (const LarkspurAudioProcessorEditorTestAccess::NamedComponents& named)
{
    std::vector<juce::Component*> components;

    for (auto& [name, component] : named)
        components.push_back (component);

    return components;
}

std::vector<juce::Component*> childrenOf (const juce::Component& parent)
{
    // getChildren lists children back to front, so the first element is painted first and the last
    // lies in front.
    return { parent.getChildren().begin(), parent.getChildren().end() };
}

/** The names of the components inside the parent, at any depth, that take the keyboard focus: the
    editor's own by their member names, the parts JUCE builds inside them by their types. */
juce::StringArray keyboardFocusTakersIn (const juce::Component& parent, const LarkspurAudioProcessorEditorTestAccess::NamedComponents& named)
{
    juce::StringArray takers;

    // Recurses into every child, so focus takers inside JUCE-built parts are found too.
    for (auto* child : parent.getChildren())
    {
        if (child->getWantsKeyboardFocus())
        {
            const auto found = std::find_if (named.begin(), named.end(), [child] (const auto& entry)
                                             { return entry.second == child; });
            // Unnamed takers are reported by their typeid name, whose spelling depends on the
            // compiler, so it only makes a failure message readable.
            takers.add (found != named.end() ? juce::String (found->first) : juce::String (typeid (*child).name()));
        }

        takers.addArray (keyboardFocusTakersIn (*child, named));
    }

    return takers;
}
} // namespace

TEST (VersionText, DropsOneTrailingZeroComponent)
{
    // Only a final ".0" is dropped, and only once: "2.0.0" keeps "2.0", "1.0" becomes "1", and
    // "0.6.10" stays whole because its last component is 10.
    const std::pair<const char*, const char*> cases[] {
        { "0.6.0", "BETA 0.6" },
        { "2.0.0", "BETA 2.0" },
        { "1.0", "BETA 1" },
        { "0.6.1", "BETA 0.6.1" },
        { "0.6.10", "BETA 0.6.10" },
    };

    for (const auto& [version, expected] : cases)
        EXPECT_EQ (makeVersionText (version), expected) << version;
}

TEST (VersionText, TheReleaseNameOfTheMakersLinksFollowsTheVersionLine)
{
    // The same shortening as makeVersionText, prefixed with lowercase "beta-".
    const std::pair<const char*, const char*> cases[] {
        { "0.6.0", "beta-0.6" },
        { "1.0", "beta-1" },
        { "0.6.1", "beta-0.6.1" },
    };

    for (const auto& [version, expected] : cases)
        EXPECT_EQ (makeReleaseName (version), expected) << version;
}

TEST_F (EditorConstruction, IsAFixedSizeWindowThatPaintsItsBackground)
{
    EXPECT_EQ (editor->getWidth(), 580);
    EXPECT_EQ (editor->getHeight(), 620);
    EXPECT_FALSE (editor->isResizable());

    juce::Image image (juce::Image::ARGB, 580, 620, true);
    juce::Graphics g (image);
    // paint is called directly, without children, so only the background fill is checked.
    editor->paint (g);

    for (auto [x, y] : { std::pair { 0, 0 }, { 300, 310 }, { 579, 619 } })
        EXPECT_EQ (image.getPixelAt (x, y), editorBackgroundColour) << x << ", " << y;
}

// When the window gets the focus back from another window, JUCE gives it to the component that held
// it last, even if the search field has taken it since: any other component that could hold it
// could take the keys typed into the field.
TEST_F (EditorConstruction, OnlyTheSearchFieldTakesTheKeyboardFocus)
{
    auto& e = *editor;
    auto named = Access::windowChildren (e);
    const auto pickerChildren = Access::pickerChildren (e);
    // Picker children join the names so that a focus taker among them is reported by its name.
    named.insert (named.end(), pickerChildren.begin(), pickerChildren.end());

    // A single expected name means any second taker, at any depth, fails the test.
    EXPECT_EQ (keyboardFocusTakersIn (e, named).joinIntoString (", "), "searchBox");
}

TEST_F (EditorConstruction, AddsTheChildrenBackToFrontWithThePickerInFrontAndHidden)
{
    auto& e = *editor;

    // childrenOf lists back to front, so equality fixes the stacking order as well as the set of
    // children.
    EXPECT_EQ (childrenOf (e), componentsOf (Access::windowChildren (e)));
    EXPECT_EQ (childrenOf (Access::child (e, "pickerPanel")), componentsOf (Access::pickerChildren (e)));

    // The clear buttons follow their slots and the web-tool button the notice: not checked here.
    for (auto& [name, component] : Access::windowChildren (e))
    {
        const juce::String n (name);

        if (n.startsWith ("clearSlotButton") || n == "webToolButton")
            continue;

        // Every other window child starts visible except the export banner and the picker panel.
        EXPECT_EQ (component->isVisible(), n != "exportBannerLabel" && n != "pickerPanel") << name;
    }

    // The panel's children carry their own flags; only the hidden panel hides them.
    for (auto& [name, component] : Access::pickerChildren (e))
        EXPECT_TRUE (component->isVisible()) << name;
}

TEST_F (EditorConstruction, SetsTheFixedTextsAndStartsTheTimerAtEightHertz)
{
    auto& e = *editor;

    const std::pair<const char*, const char*> texts[] {
        { "makerLabel", "Quenmoor" },
        { "titleLabel", "Larkspur" },
        { "versionLabel", "BETA 0.6" },
        { "myHeadphonesHeading", "MY HEADPHONES" },
        { "quickReferencesHeading", "QUICK REFERENCES" },
        { "monitoringWarningLabel", "MONITORING ONLY - TURN OFF BEFORE EXPORT" },
        { "exportBannerLabel", "EXPORT DETECTED - AUDIO WAS AUTO-BYPASSED" },
        { "browseByBrandLabel", "BROWSE BY BRAND" },
        { "matchingModelsLabel", "MATCHING MODELS" },
        { "pickerHintLabel", "Choose a manufacturer or enter any part of a brand or model name." },
        { "noMatchLabel", "No matching model was found. Try fewer words or only the model number." },
    };

    for (const auto& [name, text] : texts)
        EXPECT_EQ (Access::label (e, name).getText(), text) << name;

    EXPECT_EQ (Access::searchBox (e).getTextToShowWhenEmpty(), "Search a brand or model - HD 600, Sony, K371...");
    // 125 ms between ticks is eight ticks a second.
    EXPECT_EQ (Access::getTimerInterval (e), 125);
}

TEST_F (EditorConstruction, WebToolButtonStartsWithTheMakersPage)
{
    auto& button = Access::webToolButton (*editor);

    EXPECT_EQ (button.getButtonText(), juce::String (defaultNoticeLine1) + "\n" + defaultNoticeLine2);
    // toString (true) keeps any query parameters, so the whole URL must equal defaultNoticeUrl.
    EXPECT_EQ (button.getURL().toString (true), defaultNoticeUrl);
}

TEST_F (EditorConstruction, SearchFieldTakesPlainEscapeAndLeavesOtherKeysToTheTextEditor)
{
    auto& e = *editor;
    auto& box = Access::searchBox (e);
    Access::openPicker (e, pickingMyHeadphones);

    // The picker opens with no filtered models, so Return has nothing to choose and must go
    // unhandled.
    ASSERT_TRUE (Access::filteredModelIndices (e).empty());
    // Returning false leaves the key to the text editor. Escape with Shift or Ctrl is left alone
    // too, and the picker stays open.
    EXPECT_FALSE (box.onKeyPress (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (box.onKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (box.onKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (Access::getPickerMode (e), pickingMyHeadphones);

    // Only Escape without modifiers is taken; it closes the picker and hides its panel.
    EXPECT_TRUE (box.onKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (Access::getPickerMode (e), pickerClosed);
    EXPECT_FALSE (Access::child (e, "pickerPanel").isVisible());
}

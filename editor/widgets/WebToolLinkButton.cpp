/*
 * Paints the notice link as a shaded rounded box with an accent outline. A click opens the link
 * through openMakerLinkInBrowser rather than HyperlinkButton's own handling.
 */
#include "editor/widgets/WebToolLinkButton.h"

#include "editor/widgets/DrawnShapes.h"
#include "editor/widgets/EditorPalette.h"
#include "notice/BrowserLauncher.h"

void WebToolLinkButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto fill = shadeForButtonState (panelColour, highlighted, down);
    drawRoundedBox (g, getLocalBounds().toFloat(), 6.0f, fill, accentColour.withAlpha (highlighted ? 1.0f : 0.86f), highlighted ? 1.5f : 1.0f);

    g.setColour (highlighted ? juce::Colours::white : accentColour);
    g.setFont (juce::Font (11.2f, juce::Font::bold));
    // The caption gets at most two lines and shrinks to 62% before it is cut.
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (12, 5), juce::Justification::centred, 2, 0.62f);
}

void WebToolLinkButton::clicked()
{
    openMakerLinkInBrowser (getURL());
}

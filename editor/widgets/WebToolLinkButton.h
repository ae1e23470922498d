#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The notice caption (up to two lines) as a link to the maker's page. A click opens the link
    through openMakerLinkInBrowser: JUCE's own click would hand it to a command line on Linux. */
class WebToolLinkButton : public juce::HyperlinkButton
{
public:
    WebToolLinkButton (const juce::String& linkText, const juce::URL& linkUrl)
        : juce::HyperlinkButton (linkText, linkUrl)
    {
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

protected:
    void clicked() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebToolLinkButton)
};

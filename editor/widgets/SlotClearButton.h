#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small "x" that empties a quick-reference slot. */
class SlotClearButton : public juce::Button
{
public:
    explicit SlotClearButton (const juce::String& buttonName)
        : juce::Button (buttonName)
    {
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotClearButton)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A listening mode or quick-reference slot; lit while its toggle state is on. The editor sets
    that state, never the button itself. */
class ModelModeButton : public juce::Button
{
public:
    explicit ModelModeButton (const juce::String& buttonName)
        : juce::Button (buttonName)
    {
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModelModeButton)
};

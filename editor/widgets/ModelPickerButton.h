#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the name of the headphones worn, with a "FIND" tag; a click opens the picker. */
class ModelPickerButton : public juce::Button
{
public:
    explicit ModelPickerButton (const juce::String& buttonName)
        : juce::Button (buttonName)
    {
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModelPickerButton)
};

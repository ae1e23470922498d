#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded overlay that holds the model picker; its children draw everything else. */
class PickerPanel : public juce::Component
{
public:
    PickerPanel() = default;
    ~PickerPanel() override = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PickerPanel)
};

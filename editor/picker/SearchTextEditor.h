#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The picker's search field: its owner sees every key before the text editor does. */
class SearchTextEditor : public juce::TextEditor
{
public:
    /** Called with each key first; returning true keeps the key from the text editor. */
    std::function<bool (const juce::KeyPress&)> onKeyPress;

    bool keyPressed (const juce::KeyPress& key) override;

    /** Also draws the placeholder while the field has the keyboard focus. */
    void paintOverChildren (juce::Graphics& g) override;
};

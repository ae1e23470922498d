#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the search field shows while it is empty and no brand is chosen. */
inline constexpr auto defaultSearchPlaceholder = "Search a brand or model - HD 600, Sony, K371...";

/** The picker's search field: its owner sees every key before the text editor does. */
class SearchTextEditor : public juce::TextEditor
{
public:
    /** Called with each key first; returning true keeps the key from the text editor. */
    std::function<bool (const juce::KeyPress&)> onKeyPress;

    bool keyPressed (const juce::KeyPress& key) override;
};

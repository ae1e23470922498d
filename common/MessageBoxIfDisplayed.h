#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows an asynchronous message box with JUCE's single default button, tied to no component, where
    the desktop has a display; elsewhere it shows nothing. Message thread. */
void showMessageBoxIfDisplayed (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);

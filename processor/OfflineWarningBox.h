#pragma once

#include <juce_core/juce_core.h>

/** Shows an asynchronous warning box with JUCE's single default button, tied to no component, where
    the desktop has a display; elsewhere it shows nothing. Message thread. */
void showWarningBoxIfDisplayed (const juce::String& title, const juce::String& message);

/** What the posted offline-render warning calls to show its box: showWarningBoxIfDisplayed unless
    replaced, for instance by a test that watches the warning without a display. Message thread. */
extern void (*offlineWarningBox) (const juce::String& title, const juce::String& message);

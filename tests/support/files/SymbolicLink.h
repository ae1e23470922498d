#pragma once

#include <juce_core/juce_core.h>

/** Makes a symbolic link at link that leads to target, a path as it is stored in the link:
    absolute, or relative to the link's folder. JUCE makes only absolute links, and none at all in
    a MinGW build. False when the system made none: Windows without the right to, or Wine, which
    makes none at all. */
bool makeSymbolicLink (const juce::File& link, const juce::String& target);

/** Why no symbolic link can be made here, or an empty text where one always can. */
juce::String whyNoLinkCanBeMade();

/** Makes the link as makeSymbolicLink does. Where none was made, the test is skipped with the
    reason, or fails where a link can always be made; false then, and the test returns. */
bool makeSymbolicLinkOrSkip (const juce::File& link, const juce::String& target);

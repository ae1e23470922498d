#pragma once

#include <juce_core/juce_core.h>

/** The version line of the window: "BETA " and the version without one trailing ".0"
    ("0.6.0" reads BETA 0.6, "1.0" reads BETA 1). */
inline juce::String makeVersionText (const juce::String& version)
{
    return "BETA " + (version.endsWith (".0") ? version.dropLastCharacters (2) : version);
}

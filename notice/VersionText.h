#pragma once

#include <juce_core/juce_core.h>

/*  The texts made from the plug-in's version (JucePlugin_VersionString, which the build sets from
    the project's one version number).
*/

/** The version line of the window: "BETA " and the version without one trailing ".0"
    ("0.6.0" reads BETA 0.6, "1.0" reads BETA 1). */
inline juce::String makeVersionText (const juce::String& version)
{
    return "BETA " + (version.endsWith (".0") ? version.dropLastCharacters (2) : version);
}

/** The release that the maker's web-tool links name: the version line in small letters, joined by
    a hyphen ("0.6.0" gives beta-0.6). */
inline juce::String makeReleaseName (const juce::String& version)
{
    return makeVersionText (version).toLowerCase().replaceCharacter (' ', '-');
}

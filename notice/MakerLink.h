#pragma once

#include "notice/MakerSite.h"

#include <juce_core/juce_core.h>

/** Links under this address open with the release, system and format as query keys. */
inline constexpr auto webToolPushPrefix = "https://" LARKSPUR_MAKER_HOST "/go/lk-push/";

/** True for a link the editor may keep and open: an https address on exactly the maker's host
    (letter case ignored) followed by a path, made only of characters that a URL allows and
    without any that would let a command interpreter run something (no "$", backtick, quote,
    semicolon, pipe or blank). Any thread.
*/
bool isMakerLink (const juce::String& link);

/** The address that the web-tool button opens for a notice link: a push link gets the query keys
    "release", "os" and "format" after its own; any other link opens as it is. The address of a
    link that isMakerLink accepts is accepted too, so that a link kept is a link that opens.
    Any thread.
*/
juce::URL buildWebToolUrl (const juce::String& link);

#pragma once

#include <juce_core/juce_core.h>

/** Opens one of the maker's links (see isMakerLink) in the default browser and returns whether a
    browser was started; any other address is refused. The address reaches the browser as one
    argument and never passes through a command interpreter. Message thread.
*/
bool openMakerLinkInBrowser (const juce::URL& link);

#if JUCE_LINUX || JUCE_BSD
/** Starts a program from an argument array, the program first, without a shell, and returns
    whether it started. Tests put their own in place to see what would be started.
*/
using BrowserProcessStarter = bool (*) (const juce::StringArray& arguments);

extern BrowserProcessStarter browserProcessStarter;
#endif

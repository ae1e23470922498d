#pragma once

#include "notice/BrowserLauncher.h"

/*  Stands in for the start of the browser's process: each argument list that would have started
    it is kept here instead, and no browser opens.
*/
inline juce::Array<juce::StringArray> startedProcesses;

inline bool recordProcess (const juce::StringArray& arguments)
{
    startedProcesses.add (arguments);
    return true;
}

#if JUCE_LINUX || JUCE_BSD
/** Records instead of starting the browser while it lives, from an empty record, and puts the
    real start back when it goes, however the test ended. */
class ScopedBrowserProcessRecorder
{
public:
    ScopedBrowserProcessRecorder() { startedProcesses.clear(); }

private:
    juce::ScopedValueSetter<BrowserProcessStarter> starter { browserProcessStarter, recordProcess };
};
#endif

#pragma once

#include "editor/notice/BrowserLauncher.h"

/*  Stands in for the start of the browser's process: each argument list that would have started
    it is kept here instead, and no browser opens.
*/
inline juce::Array<juce::StringArray> startedProcesses;

inline bool recordProcess (const juce::StringArray& arguments)
{
    startedProcesses.add (arguments);
    return true;
}

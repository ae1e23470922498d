#include "notice/BrowserLauncher.h"

#include "notice/MakerLink.h"

#if JUCE_LINUX || JUCE_BSD
// JUCE's own launcher on these systems hands "/bin/sh -c" a command line with the address inside
// it, where a "$(...)" or a backtick would run. The opener gets the address as an argument instead.
BrowserProcessStarter browserProcessStarter = [] (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    return process.start (arguments, 0);
};
#endif

bool openMakerLinkInBrowser (const juce::URL& link)
{
    const auto address = link.toString (true);

    if (! isMakerLink (address))
        return false;

#if JUCE_LINUX || JUCE_BSD
    return browserProcessStarter ({ "xdg-open", address });
#else
    // Windows opens it with ShellExecuteEx and macOS with NSWorkspace: neither runs a command line.
    return link.launchInDefaultBrowser();
#endif
}

#pragma once

#include "editor/preferences/UiStateFile.h"

#include <juce_core/juce_core.h>

/** A folder of the test's own as the user's application-data folder, where the editor keeps
    ui-state.json, while the object lives, on every platform: a new empty one, or one that the test
    names. Its name holds letters beyond ASCII, so that every test of the file also goes through
    the platform's wide-character paths. The destructor points the editor back at the user's own
    folder and deletes a folder it made. One at a time.
*/
class ScopedApplicationDataFolder
{
public:
    ScopedApplicationDataFolder()
        : ScopedApplicationDataFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getChildFile (juce::String (juce::CharPointer_UTF8 ("larkspur-donn\xc3\xa9"
                                                                                                "es-\xe2\x99\xab-"))
                                                          + juce::Uuid().toString()),
                                       true)
    {
    }

    explicit ScopedApplicationDataFolder (const juce::File& existingFolder)
        : ScopedApplicationDataFolder (existingFolder, false)
    {
    }

    ~ScopedApplicationDataFolder()
    {
        setApplicationDataFolder ({});

        if (madeFolder)
            folder.deleteRecursively();
    }

    const juce::File& getFolder() const { return folder; }

    ScopedApplicationDataFolder (const ScopedApplicationDataFolder&) = delete;
    ScopedApplicationDataFolder& operator= (const ScopedApplicationDataFolder&) = delete;

private:
    ScopedApplicationDataFolder (const juce::File& folderToUse, bool makeIt)
        : folder (folderToUse)
        , madeFolder (makeIt)
    {
        if (madeFolder)
            folder.createDirectory();

        setApplicationDataFolder (folder);
    }

    const juce::File folder;
    const bool madeFolder;
};

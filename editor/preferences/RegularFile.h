#pragma once

#include <juce_core/juce_core.h>

/** True when the path names a regular file, or a link that leads to one. A FIFO, a device, a
    socket or a folder is not one: opening a FIFO to read waits for a writer that may never come,
    and reading a device may never end. JUCE's existsAsFile is true for all of them but the folder.
    Any thread.
*/
bool isRegularFile (const juce::File& file);

/** True when the file's owner has made it read-only: it grants its owner no write permission (on
    Windows, it carries the read-only attribute). Asked of the file itself, not of the process, for
    which the system may make an exception (an administrator's, root's). Links are followed. Any
    thread.
*/
bool isReadOnly (const juce::File& file);

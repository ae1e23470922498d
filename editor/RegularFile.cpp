#include "RegularFile.h"

#if ! JUCE_WINDOWS
    #include <sys/stat.h>
#endif

bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    // Pipes and devices do not live in Windows' folders: what is not a folder is a file.
    return file.existsAsFile();
#else
    // JUCE has no query for the kind of a file; stat follows links, as reading the file does.
    struct stat info;
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

/*  Preloaded (LD_PRELOAD) into a process whose font scan a test watches. While
    LARKSPUR_FONT_SCAN_LOG names a file, read at each call, each folder opened and each face handed
    to FreeType is added to it as a line, with the device and inode of what was opened:

        folder <device>:<inode> <path>
        face <device>:<inode> <face index> <path>

    FreeType is never handed a file that is not a regular file: it would wait on a FIFO for ever,
    so that a test of the scan would hang where it should fail. The call fails at once instead:

        not-regular <face index> <path>

    The fields are separated by tabs. Nothing else changes: without the variable every call goes on
    as it would. It watches the one process: the programs that the process starts (JUCE asks
    gsettings for the desktop's settings, the tests run xdotool) run without it.
*/

namespace
{
const char* logFile()
{
    return std::getenv ("LARKSPUR_FONT_SCAN_LOG");
}

template <typename Function>
Function* nextDefinition (const char* name)
{
    return reinterpret_cast<Function*> (dlsym (RTLD_NEXT, name));
}

// One write for each line, so that lines written from several threads stay whole.
void record (const char* log, const std::string& line)
{
    const auto fd = open (log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);

    if (fd < 0)
        return;

    [[maybe_unused]] const auto written = write (fd, line.data(), line.size());
    close (fd);
}

std::string identity (const struct stat& info)
{
    return std::to_string (info.st_dev) + ":" + std::to_string (info.st_ino);
}

// Takes this library out of LD_PRELOAD, which the programs that the process starts inherit.
[[gnu::constructor]] void leaveOutOfProgramsStarted()
{
    const auto* preloaded = std::getenv ("LD_PRELOAD");
    Dl_info self;
    struct stat selfInfo, info;

    if (preloaded == nullptr || dladdr (reinterpret_cast<void*> (&leaveOutOfProgramsStarted), &self) == 0 || stat (self.dli_fname, &selfInfo) != 0)
        return;

    // The system takes spaces and colons alike between the libraries.
    std::string others, list (preloaded);
    std::replace (list.begin(), list.end(), ':', ' ');
    std::istringstream libraries (list);

    for (std::string library; libraries >> library;)
        if (stat (library.c_str(), &info) != 0 || identity (info) != identity (selfInfo))
            others += (others.empty() ? "" : " ") + library;

    if (others.empty())
        unsetenv ("LD_PRELOAD");
    else
        setenv ("LD_PRELOAD", others.c_str(), 1);
}
} // namespace

extern "C" DIR* opendir (const char* path)
{
    static auto* const next = nextDefinition<DIR*(const char*)> ("opendir");
    auto* const dir = next (path);
    struct stat info;

    if (const auto* log = logFile(); log != nullptr && dir != nullptr && fstat (dirfd (dir), &info) == 0)
        record (log, "folder\t" + identity (info) + "\t" + path + "\n");

    return dir;
}

extern "C" FT_Error FT_New_Face (FT_Library library, const char* path, FT_Long faceIndex, FT_Face* face)
{
    static auto* const next = nextDefinition<FT_Error (FT_Library, const char*, FT_Long, FT_Face*)> ("FT_New_Face");
    struct stat info;

    if (const auto* log = logFile(); log != nullptr && stat (path, &info) == 0)
    {
        if (! S_ISREG (info.st_mode))
        {
            record (log, "not-regular\t" + std::to_string (faceIndex) + "\t" + path + "\n");
            *face = nullptr;
            return FT_Err_Cannot_Open_Resource;
        }

        record (log, "face\t" + identity (info) + "\t" + std::to_string (faceIndex) + "\t" + path + "\n");
    }

    return next (library, path, faceIndex, face);
}

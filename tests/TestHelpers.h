#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

/*  Helpers shared by the test files: a private home folder.
*/

/** A new empty folder that serves as the process's home folder (HOME) while the object lives, so
    that everything kept under the user's folders (~/.config on Linux) lands there. The destructor
    gives HOME back its earlier value, or unsets it, and deletes the folder. One at a time. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
    {
        if (const auto* home = std::getenv ("HOME"))
            previousHome = home;

        folder.createDirectory();
        setHome (folder.getFullPathName().toRawUTF8());
    }

    ~ScopedTemporaryHome()
    {
        setHome (previousHome.has_value() ? previousHome->c_str() : nullptr);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const { return folder; }

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;

private:
    static void setHome (const char* value)
    {
#if JUCE_WINDOWS
        _putenv_s ("HOME", value != nullptr ? value : "");
#else
        if (value != nullptr)
            setenv ("HOME", value, 1);
        else
            unsetenv ("HOME");
#endif
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-home-" + juce::Uuid().toString());
    std::optional<std::string> previousHome;
};

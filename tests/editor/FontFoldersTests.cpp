#include "tests/support/files/BytesNamedFiles.h"
#include "tests/support/fonts/FontFiles.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <sys/inotify.h>
    #include <unistd.h>

/*  The font folders as this build's juce_graphics walks them at the first text drawn
    (cmake/JuceGraphicsFonts.patch), seen through the families it finds: a folder walked with JUCE's
    own call for it, Typeface::scanFolderForFonts. What held the host (a FIFO, links that branch
    without end or reach "/", a collection of 200,000 faces) is tested in a host of its own, with a
    time limit (tests/host/UserSettingsTests.cpp).
*/

namespace
{
bool isKnownFamily (const juce::String& family)
{
    return juce::Font::findAllTypefaceNames().contains (family);
}

/** Counts the opens of a file, through whichever path, while the object lives. */
class OpenCounter
{
public:
    explicit OpenCounter (const juce::File& file)
    {
        watched = watch >= 0 && inotify_add_watch (watch, file.getFullPathName().toRawUTF8(), IN_OPEN) >= 0;
    }

    ~OpenCounter()
    {
        if (watch >= 0)
            close (watch);
    }

    /** How many opens came since the object was made; none where they cannot be watched. */
    std::optional<int> count() const
    {
        if (! watched)
            return std::nullopt;

        int opens = 0;
        alignas (inotify_event) char buffer[4096];

        for (ssize_t got; (got = read (watch, buffer, sizeof (buffer))) > 0;)
            for (auto* event = buffer; event < buffer + got; event += sizeof (inotify_event) + reinterpret_cast<inotify_event*> (event)->len)
                if ((reinterpret_cast<inotify_event*> (event)->mask & IN_OPEN) != 0)
                    ++opens;

        return opens;
    }

private:
    const int watch = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    bool watched = false;
};
} // namespace

// Each family's name is new to this process, and the fonts it names lie only here.
TEST (FontFolders, AreWalkedWithinTheirBounds)
{
    const auto top = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-fonts-" + juce::Uuid().toString());
    const auto prefix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt (0x10000000)).paddedLeft ('0', 7);
    const auto family = [&prefix] (const char* name)
    { return prefix + " " + name; };

    const auto fontAt = [&] (const juce::File& file, const char* name)
    {
        const auto bytes = fontOfFamily (family (name));
        return file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.getData(), bytes.getSize());
    };

    // Sixteen folders down the walk still goes; the seventeenth it does not enter.
    ASSERT_TRUE (fontAt (top.getChildFile ("1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/font.ttf"), "D16"));
    ASSERT_TRUE (fontAt (top.getChildFile ("1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/font.ttf"), "D17"));

    // A name that is not UTF-8 names no File: its font is passed over, the one beside it is not.
    ASSERT_TRUE (makeFileNamed (top.getFullPathName().toStdString() + "/Voil\xe0.ttf", fontOfFamily (family ("LT1"))));
    ASSERT_TRUE (fontAt (top.getChildFile ("Voila.ttf"), "UT8"));

    // Reached through two links to its folder as well, a font is opened once: each folder is
    // walked once, however links reach it.
    const auto once = top.getChildFile ("once/font.ttf");
    ASSERT_TRUE (fontAt (once, "ONE"));
    ASSERT_EQ (symlink (".", top.getChildFile ("once/a").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (".", top.getChildFile ("once/b").getFullPathName().toRawUTF8()), 0);
    const OpenCounter opens (once);

    juce::Typeface::scanFolderForFonts (top);

    EXPECT_TRUE (isKnownFamily (family ("D16")));
    EXPECT_FALSE (isKnownFamily (family ("D17")));
    EXPECT_FALSE (isKnownFamily (family ("LT1")));
    EXPECT_TRUE (isKnownFamily (family ("UT8")));
    EXPECT_TRUE (isKnownFamily (family ("ONE")));
    EXPECT_EQ (opens.count(), std::optional (1));

    top.deleteRecursively();
}
#endif

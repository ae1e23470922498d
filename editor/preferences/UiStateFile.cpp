#include "editor/preferences/UiStateFile.h"

#include "editor/preferences/LinkedPath.h"
#include "editor/preferences/RegularFile.h"

#include <optional>

// The loading rules bound every member, so that the file written from what was read is never one
// that the next reading refuses: a text takes at most twelve bytes per character (an escaped
// surrogate pair), the link is ASCII, and keys, punctuation and numbers fit in a kilobyte.
static_assert ((2 * maximumRecentModels + quickReferenceSlotCount) * maximumStoredIdLength * 12
                   + 2 * maximumNoticeLineLength * 12 + maximumNoticeUrlLength + 1024
               <= maximumUiStateFileSize);

namespace
{
std::optional<juce::MemoryBlock> readCapped (const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk() || stream.getTotalLength() > maximumUiStateFileSize)
        return {};

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, (ssize_t) maximumUiStateFileSize + 1);

    if (! stream.getStatus().wasOk() || (juce::int64) bytes.getSize() > maximumUiStateFileSize)
        return {};

    return bytes;
}

bool readInto (const juce::File& file, UiState& state)
{
    const auto bytes = readCapped (file);
    return bytes && readUiStateText (bytes->getData(), bytes->getSize(), state);
}

bool holdsUiState (const juce::File& file)
{
    UiState ignored;
    return readInto (file, ignored);
}

bool moveAside (const juce::File& file)
{
    return file.moveFileTo (file.getSiblingFile ("ui-state.unreadable.json").getNonexistentSibling());
}

juce::File& applicationDataFolder()
{
    static juce::File folder;
    return folder;
}

// Where the file really is, as the system reaches it; nothing where the system refuses the path.
std::optional<juce::File> reachedUiStateFile()
{
    const auto path = getUiStateFilePath();
    return path.has_value() ? followLinks (*path) : std::nullopt;
}
} // namespace

std::optional<juce::String> getUiStateFilePath()
{
    const auto folder = applicationDataFolder() != juce::File() ? std::optional (applicationDataFolder().getFullPathName())
                                                                : userApplicationDataPath();

    if (! folder.has_value())
        return {};

    const auto separator = juce::File::getSeparatorString();
    return juce::File::addTrailingSeparator (*folder) + "Quenmoor" + separator + "Larkspur" + separator + "ui-state.json";
}

void setApplicationDataFolder (const juce::File& folder)
{
    applicationDataFolder() = folder;
}

bool readUiStateFile (UiState& state)
{
    const auto file = reachedUiStateFile();

    return file.has_value() && isRegularFile (*file) && readInto (*file, state);
}

bool writeBytesToStream (juce::FileOutputStream& stream, const juce::MemoryBlock& bytes)
{
    return stream.write (bytes.getData(), bytes.getSize());
}

bool writeUiStateFile (const UiState& state, const TemporaryFileWriter& writeTemporaryFile)
{
    // Decided before anything is made: a write that is refused makes nothing.
    const auto followed = reachedUiStateFile();

    if (! followed.has_value())
        return false;

    const auto& file = *followed;

    // Whatever else stands in the file's place (a folder, a FIFO, a link to a device) is left
    // alone: opening it might never return, and replacing it would undo what someone set up. So is
    // a file made read-only, which is how a user freezes the slots.
    if (file.exists() && (! isRegularFile (file) || isReadOnly (file)))
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto text = uiStateToText (state);
    const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    // Deletes the temporary file on every way out; after the final move there is none left.
    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk() || ! writeTemporaryFile (stream, bytes))
            return false;

        stream.flush();

        if (! stream.getStatus().wasOk())
            return false;
    }

    // A write cut short by a full disk need not set the stream's status.
    if (temporary.getFile().getSize() != (juce::int64) bytes.getSize())
        return false;

    if (file.existsAsFile() && ! holdsUiState (file) && ! moveAside (file))
        return false;

    return temporary.getFile().replaceFileIn (file);
}

bool writeNoticeToUiStateFile (const NoticeSettings& notice, juce::int64 checkTimeMs)
{
    // A file that cannot be read is written anew, as any write does (see writeUiStateFile).
    UiState state;
    readUiStateFile (state);

    return takeNotice (state, notice, checkTimeMs, juce::Time::currentTimeMillis()) && writeUiStateFile (state);
}

bool takeStoredNotice (UiState& state)
{
    UiState stored;

    return readUiStateFile (stored)
           && takeNotice (state, noticeOf (stored), stored.noticeLastCheckMs, juce::Time::currentTimeMillis());
}

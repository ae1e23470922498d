#pragma once

#include "editor/preferences/UiState.h"
#include "notice/NoticeSettings.h"

#include <functional>
#include <optional>

/*  The file "ui-state.json" in the user's application-data folder, under "Quenmoor"/"Larkspur"
    (~/.config on Linux, the roaming AppData folder on Windows). Every editor of every plug-in
    instance, in every host, reads it when it opens and writes its whole state after each change:
    the slots and recent lists are the last writer's. The notice belongs to the newest check: a
    fetched notice is written into the file alone, and a window takes a newer one from the file
    before it writes. The operations run on the message thread; none reports anything to the user.

    The file is never locked, so this holds within a host's process, where every read and write
    runs on the one message thread and no write undoes another. Between hosts (or a host's
    processes, where it runs plug-ins apart) a write can still undo one that was made in the moment
    between its read and its rename: an older notice and check time can come back that way, and a
    slot change can be lost to the notice's own write.
*/

/** The file's path as the user's folder names it, built anew on each call, links and ".." and
    all: the file itself is where the system reaches through them (see followLinks). Nothing where
    the folder has no such name (see userApplicationDataPath): then no file is read or written. */
std::optional<juce::String> getUiStateFilePath();

/** Makes the folder the user's application-data folder in which the file lives, or, given no
    folder, JUCE's userApplicationDataDirectory again, as it is until then. Only tests change it, to
    a folder of their own on every platform: on Windows the real one does not follow HOME. Message
    thread. */
void setApplicationDataFolder (const juce::File& folder);

/** A file larger than this is refused unread: the real one holds a few hundred bytes. */
inline constexpr juce::int64 maximumUiStateFileSize = 64 * 1024;

/** Reads the file into state by the loading rules. A missing, unreadable, oversized or unparsable
    file leaves state untouched and returns false, and so does anything in its place that is not a
    regular file (see isRegularFile), which is not even opened, and a path that the system
    refuses (see followLinks). */
bool readUiStateFile (UiState& state);

/** Keeps a fetched notice, with the time of the check that brought it, in the file: only those
    change, in the file as it is read (see takeNotice), and nothing is written when the file holds
    a later check or the same notice already. Written as writeUiStateFile writes, so a change that
    another host writes between this read and this write is lost (see above); returns whether it
    wrote. */
bool writeNoticeToUiStateFile (const NoticeSettings& notice, juce::int64 checkTimeMs);

/** Takes into state the notice that the file holds, with its check time, unless state holds a later
    check (see takeNotice): another window, or another host, may have checked since state was read.
    Returns whether state changed. */
bool takeStoredNotice (UiState& state);

/** Puts the bytes into the new temporary file; false when it could not. The real one writes them
    as they are: tests hand in one that fails. */
using TemporaryFileWriter = std::function<bool (juce::FileOutputStream&, const juce::MemoryBlock&)>;

bool writeBytesToStream (juce::FileOutputStream& stream, const juce::MemoryBlock& bytes);

/** Writes state to the file, creating its folder when it writes and needs one. The text goes into a
    temporary file beside it, which replaces the old file only once it has been written, flushed and
    checked, so a full disk or a failed write keeps the old file whole. An existing file that cannot
    be read as the user's state (one that a newer version, a hand edit or a half-synced folder left)
    is first moved aside to a sibling named "ui-state.unreadable.json" ("ui-state.unreadable(2).json"
    and on when taken) rather than lost.

    What the user set up is kept: where the file or a folder on its path is a link (people keep
    their dotfiles in one folder and link them), the file that the system reaches through the links
    (see followLinks) is replaced, in that file's own folder, and the links stay; a link that leads
    nowhere gets its file there. Nothing is written, nothing made and nothing moved aside over a
    file that its owner made read-only, onto anything in the file's place that is not a regular
    file, or where the system refuses the path (a loop of links, a name after a file; see
    followLinks). Returns whether the new file is in place. */
bool writeUiStateFile (const UiState& state, const TemporaryFileWriter& writeTemporaryFile = writeBytesToStream);

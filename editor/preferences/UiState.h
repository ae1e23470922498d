#pragma once

#include "common/JsonScreen.h"
#include "notice/MakerSite.h"
#include "notice/NoticeSettings.h"

#include <juce_core/juce_core.h>

#include <array>

/*  The user's own preferences, which belong to no host project: the recent models, the five
    quick-reference slots and the notice settings of the web-tool button. Every plug-in instance of
    the user shares them through one small file (see UiStateFile.h); this is their in-memory form,
    its text form and the rules by which a stored text is read back.
*/

inline constexpr int quickReferenceSlotCount = 5;
inline constexpr int maximumRecentModels = 6;

/** Far more than the file ever holds, and far less than would slow its parsing down. */
inline constexpr JsonLimits uiStateJsonLimits { 16, 1024 };

/** A stored model id longer than this is no id: the catalogues' ids are under 70 characters. */
inline constexpr int maximumStoredIdLength = 200;

using QuickReferenceSlots = std::array<juce::String, quickReferenceSlotCount>;

struct UiState
{
    /** Model ids, newest first: at most six, none empty, none twice. */
    juce::StringArray recentSourceIds;
    juce::StringArray recentTargetIds;

    /** Slot 1 first; an empty text is an empty slot. An id need not name a catalogue row. */
    QuickReferenceSlots quickReferenceTargetIds;

    bool noticeEnabled = true;
    juce::String noticeLine1 { defaultNoticeLine1 };
    juce::String noticeLine2 { defaultNoticeLine2 };
    juce::String noticeUrl { defaultNoticeUrl };

    /** Milliseconds since 1970 of the last notice check; 0 or less: no check made yet. */
    juce::int64 noticeLastCheckMs = 0;

    /** Hours between two notice checks, 1 to 24 once loaded. */
    int noticeRefreshHours = 1;
};

/** The notice that the state holds, as the web-tool button shows it. */
NoticeSettings noticeOf (const UiState& state);

/** Puts a notice and the time of the check that brought it into state, by the notice's rules (see
    makeNoticeSettings), unless state holds a later check: the notice belongs to the newest check,
    whichever window or host made it. At the same check time the notice given is taken, as the
    answer to that check. A check time that stands for no check made (see isMadeNoticeCheck) counts
    as earlier than any made. Returns whether state changed. Any thread. */
bool takeNotice (UiState& state, const NoticeSettings& notice, juce::int64 checkTimeMs, juce::int64 nowMs);

/** The one-line JSON text of the file: all nine keys in their fixed order, ASCII only, with no
    line break anywhere. */
juce::String uiStateToText (const UiState& state);

/** Reads stored bytes into state: UTF-8, with or without a byte-order mark, or UTF-16 after its
    byte-order mark (little- or big-endian), as text editors save it. Returns false, leaving state
    untouched, when the bytes are not a JSON object (or are refused as unsafe to parse). Otherwise
    each member is set from its key by the loading rules, and a member whose key is missing or
    whose value is rejected keeps its value.

    The rules keep every member within bounds: ids of at most maximumStoredIdLength characters,
    notice lines cut to maximumNoticeLineLength and links refused beyond maximumNoticeUrlLength.
    The text written from whatever was read therefore stays small enough to be read again.
*/
bool readUiStateText (const void* data, size_t sizeInBytes, UiState& state);

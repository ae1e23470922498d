/*
 * Converts UiState to and from its JSON text and merges fetched notices into it. Reading turns the
 * bytes into UTF-8, parses them with uiStateJsonLimits, then passes each key through its own
 * check. Writing builds one object with all nine keys and lets JSON::toString put it on one line.
 * takeNotice compares check times, with any time that isMadeNoticeCheck rejects counted as 0,
 * before it copies a notice in.
 */
#include "editor/preferences/UiState.h"

#include "notice/NoticeSchedule.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
const juce::Identifier recentSourceKey { "recentSource" };
const juce::Identifier recentTargetKey { "recentTarget" };
const juce::Identifier quickReferenceKey { "quickReferenceTargetIdsV1" };
const juce::Identifier noticeEnabledKey { "noticeEnabled" };
const juce::Identifier noticeLine1Key { "noticeLine1" };
const juce::Identifier noticeLine2Key { "noticeLine2" };
const juce::Identifier noticeUrlKey { "noticeUrl" };
const juce::Identifier noticeLastCheckKey { "noticeLastCheckMs" };
const juce::Identifier noticeRefreshHoursKey { "noticeRefreshHours" };

// Texts are kept trimmed; an array or an object has no text (see jsonValueText).
juce::String textOf (const juce::var& value)
{
    return jsonValueText (value).trim();
}

// An overlong id reads as no id at all, as a value without text does.
juce::String idOf (const juce::var& value)
{
    const auto id = textOf (value);
    return id.length() <= maximumStoredIdLength ? id : juce::String();
}

bool isPresent (const juce::var& value)
{
    // getProperty gives a void var for a missing key, so only a key that is really there can
    // change a member.
    return ! value.isVoid() && ! value.isUndefined();
}

// UTF-16 after its byte-order mark, as some Windows editors save text, in UTF-8; nothing when it
// is cut short or holds a zero or an unpaired surrogate.
std::optional<std::string> utf16AsUtf8 (const unsigned char* bytes, size_t sizeInBytes, bool bigEndian)
{
    // An odd byte count cannot be split into 16-bit units, and the mark counts toward the total,
    // so a file holding only the mark gives an empty text.
    if (sizeInBytes % 2 != 0)
        return {};

    // Builds one 16-bit unit from the two bytes at i: bytes 0x41 0x00 give 0x0041 little-endian
    // and 0x4100 big-endian.
    const auto unitAt = [&] (size_t i)
    { return (juce::juce_wchar) (bigEndian ? (bytes[i] << 8) | bytes[i + 1] : (bytes[i + 1] << 8) | bytes[i]); };

    std::vector<juce::juce_wchar> codePoints;
    codePoints.reserve (sizeInBytes / 2 + 1);

    for (size_t i = 2; i < sizeInBytes; i += 2)
    {
        auto unit = unitAt (i);

        // A zero would end the UTF-32 text early at its terminator, and a low surrogate here has
        // no high surrogate before it.
        if (unit == 0 || (unit >= 0xdc00 && unit <= 0xdfff))
            return {};

        if (unit >= 0xd800 && unit <= 0xdbff)
        {
            // A high surrogate in the last unit has no partner; the 0 used then fails the range
            // check below.
            const auto low = i + 2 < sizeInBytes ? unitAt (i + 2) : 0;

            if (low < 0xdc00 || low > 0xdfff)
                return {};

            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step moves
            // past the low unit that was used.
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }

        codePoints.push_back (unit);
    }

    codePoints.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (codePoints.data())).toStdString();
}

// The stored text as UTF-8 without a byte-order mark, which a text editor may have put before it.
std::optional<std::string> storedTextAsUtf8 (const void* data, size_t sizeInBytes)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    // FF FE means little-endian UTF-16 and FE FF big-endian; any other bytes are passed on as
    // UTF-8, with a leading EF BB BF dropped and no further check.
    if (sizeInBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe)
        return utf16AsUtf8 (bytes, sizeInBytes, false);

    if (sizeInBytes >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff)
        return utf16AsUtf8 (bytes, sizeInBytes, true);

    const auto skipped = sizeInBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;
    return std::string (static_cast<const char*> (data) + skipped, sizeInBytes - skipped);
}

void readStringList (const juce::DynamicObject& object, const juce::Identifier& key, juce::StringArray& list)
{
    // The list is cleared even when the key is missing or holds no array, so such a text leaves
    // the list empty.
    list.clear();

    const auto* entries = object.getProperty (key).getArray();

    if (entries == nullptr)
        return;

    for (const auto& entry : *entries)
    {
        // Entries with no text, overlong entries and repeats are skipped and do not count toward
        // the six; reading stops once six ids are held.
        const auto id = idOf (entry);

        if (id.isNotEmpty())
            list.addIfNotAlreadyThere (id);

        if (list.size() == maximumRecentModels)
            return;
    }
}

juce::var toVarList (const juce::StringArray& list)
{
    juce::Array<juce::var> entries;

    for (const auto& id : list)
        entries.add (id);

    return entries;
}
} // namespace

juce::String uiStateToText (const UiState& state)
{
    juce::Array<juce::var> slots;

    // An empty slot is written as a void var, which JSON writes as null, so every slot keeps its
    // position.
    for (const auto& id : state.quickReferenceTargetIds)
        slots.add (id.isEmpty() ? juce::var() : juce::var (id));

    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    object->setProperty (recentSourceKey, toVarList (state.recentSourceIds));
    object->setProperty (recentTargetKey, toVarList (state.recentTargetIds));
    object->setProperty (quickReferenceKey, slots);
    object->setProperty (noticeEnabledKey, state.noticeEnabled);
    object->setProperty (noticeLine1Key, state.noticeLine1);
    object->setProperty (noticeLine2Key, state.noticeLine2);
    object->setProperty (noticeUrlKey, state.noticeUrl);
    object->setProperty (noticeLastCheckKey, state.noticeLastCheckMs);
    object->setProperty (noticeRefreshHoursKey, state.noticeRefreshHours);

    // The true asks for output on one line, and 15 is the most decimal places a double is written
    // with.
    return juce::JSON::toString (juce::var (object.get()), true, 15);
}

bool readUiStateText (const void* data, size_t sizeInBytes, UiState& state)
{
    if (data == nullptr)
        return false;

    const auto text = storedTextAsUtf8 (data, sizeInBytes);

    if (! text.has_value())
        return false;

    // Until the object check passes no member has been touched, so a text that parses to an array
    // or a number leaves state as it was.
    const auto parsed = parseScreenedJson (text->data(), text->size(), uiStateJsonLimits);
    const auto* object = parsed.getDynamicObject();

    if (object == nullptr)
        return false;

    readStringList (*object, recentSourceKey, state.recentSourceIds);
    readStringList (*object, recentTargetKey, state.recentTargetIds);

    // Only the first five entries are read; with a shorter array the remaining slots keep their
    // ids, and with no array all five do.
    if (const auto* slots = object->getProperty (quickReferenceKey).getArray())
        for (int i = 0; i < juce::jmin (quickReferenceSlotCount, slots->size()); ++i)
            state.quickReferenceTargetIds[(size_t) i] = idOf (slots->getReference (i));

    // A present value of any type sets the flag through var's own bool conversion.
    if (const auto enabled = object->getProperty (noticeEnabledKey); isPresent (enabled))
        state.noticeEnabled = static_cast<bool> (enabled);

    // The lines are cut by fitNoticeLine before the emptiness test, and an empty result keeps the
    // current line.
    const auto line1 = fitNoticeLine (jsonValueText (object->getProperty (noticeLine1Key)));
    const auto line2 = fitNoticeLine (jsonValueText (object->getProperty (noticeLine2Key)));
    const auto url = textOf (object->getProperty (noticeUrlKey));

    if (line1.isNotEmpty())
        state.noticeLine1 = line1;

    if (line2.isNotEmpty())
        state.noticeLine2 = line2;

    if (isNoticeLink (url))
        state.noticeUrl = url;

    // The lower limit leaves out the one value that would not read back as itself: beyond the
    // parser's 64-bit range, its digits are read as a double.
    if (const auto lastCheck = object->getProperty (noticeLastCheckKey); isPresent (lastCheck))
        state.noticeLastCheckMs = toLimitedInteger (lastCheck, -std::numeric_limits<juce::int64>::max(),
                                                    std::numeric_limits<juce::int64>::max());

    if (const auto hours = object->getProperty (noticeRefreshHoursKey); isPresent (hours))
        state.noticeRefreshHours = limitNoticeRefreshHours (hours);

    return true;
}

NoticeSettings noticeOf (const UiState& state)
{
    return { state.noticeEnabled, state.noticeLine1, state.noticeLine2, state.noticeUrl, state.noticeRefreshHours };
}

bool takeNotice (UiState& state, const NoticeSettings& notice, juce::int64 checkTimeMs, juce::int64 nowMs)
{
    const auto madeAt = [nowMs] (juce::int64 time)
    { return isMadeNoticeCheck (time, nowMs) ? time : 0; };

    // The test is strictly less than, so an equal time passes: with state at 5000, a check at 5000
    // is taken and one at 4000 is refused.
    if (madeAt (checkTimeMs) < madeAt (state.noticeLastCheckMs))
        return false;

    // The notice is put into its stored form first, so the comparison below is made against what
    // would actually be kept.
    const auto kept = makeNoticeSettings (notice.enabled, notice.line1, notice.line2, notice.url, notice.refreshHours);

    if (noticeOf (state) == kept && state.noticeLastCheckMs == checkTimeMs)
        return false;

    state.noticeEnabled = kept.enabled;
    state.noticeLine1 = kept.line1;
    state.noticeLine2 = kept.line2;
    state.noticeUrl = kept.url;
    state.noticeRefreshHours = kept.refreshHours;
    state.noticeLastCheckMs = checkTimeMs;
    return true;
}

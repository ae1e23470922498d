/*
 * Converts the editor's UI state to and from JSON text. uiStateToText writes the recent model ids,
 * the quick-reference slots and the notice fields into one object. readUiStateText skips a UTF-8
 * byte-order mark, parses through parseScreenedJson and then updates the given state field by
 * field. The recent lists are always replaced, while each other field keeps its current value when
 * the stored one is missing, empty or not accepted. It returns false only for null data or text
 * that does not parse to an object, and leaves the state untouched then.
 */
#include "UiState.h"

#include "NoticeSettings.h"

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
    // An id longer than maximumStoredIdLength becomes empty, and the readers skip empty ids.
    return id.length() <= maximumStoredIdLength ? id : juce::String();
}

// Cut like a fetched line, and trimmed again so that the line reads back as it is written.
juce::String noticeLineOf (const juce::var& value)
{
    // Cut to maximumNoticeLineLength and then stripped of trailing spaces, so a cut that falls
    // inside spaces leaves none at the end.
    return textOf (value).substring (0, maximumNoticeLineLength).trimEnd();
}

bool isPresent (const juce::var& value)
{
    // A missing key gives a void var, so absent fields are left alone.
    return ! value.isVoid() && ! value.isUndefined();
}

// A text editor may have put a byte-order mark before the JSON.
size_t byteOrderMarkLength (const void* data, size_t sizeInBytes)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    // EF BB BF is the UTF-8 byte-order mark.
    return sizeInBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;
}

void readStringList (const juce::DynamicObject& object, const juce::Identifier& key, juce::StringArray& list)
{
    // Cleared first, so a missing or non-array key leaves the list empty.
    list.clear();

    const auto* entries = object.getProperty (key).getArray();

    if (entries == nullptr)
        return;

    for (const auto& entry : *entries)
    {
        const auto id = idOf (entry);

        // Empty and duplicate ids are skipped; they do not count toward the limit.
        if (id.isNotEmpty())
            list.addIfNotAlreadyThere (id);

        // Reading stops once maximumRecentModels ids are kept, and later entries are ignored.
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

    // Written on one line, with at most 15 decimal places.
    return juce::JSON::toString (juce::var (object.get()), true, 15);
}

bool readUiStateText (const void* data, size_t sizeInBytes, UiState& state)
{
    if (data == nullptr)
        return false;

    // Three bytes are skipped only when at least three are present, so the subtraction below
    // cannot wrap.
    const auto skipped = byteOrderMarkLength (data, sizeInBytes);
    const auto parsed = parseScreenedJson (static_cast<const char*> (data) + skipped, sizeInBytes - skipped, uiStateJsonLimits);
    const auto* object = parsed.getDynamicObject();

    if (object == nullptr)
        return false;

    readStringList (*object, recentSourceKey, state.recentSourceIds);
    readStringList (*object, recentTargetKey, state.recentTargetIds);

    // Only slots present in the array are overwritten; entries beyond quickReferenceSlotCount are
    // ignored, and slots past the array's end keep their values.
    if (const auto* slots = object->getProperty (quickReferenceKey).getArray())
        for (int i = 0; i < juce::jmin (quickReferenceSlotCount, slots->size()); ++i)
            state.quickReferenceTargetIds[(size_t) i] = idOf (slots->getReference (i));

    if (const auto enabled = object->getProperty (noticeEnabledKey); isPresent (enabled))
        state.noticeEnabled = static_cast<bool> (enabled);

    const auto line1 = noticeLineOf (object->getProperty (noticeLine1Key));
    const auto line2 = noticeLineOf (object->getProperty (noticeLine2Key));
    const auto url = textOf (object->getProperty (noticeUrlKey));

    if (line1.isNotEmpty())
        state.noticeLine1 = line1;

    if (line2.isNotEmpty())
        state.noticeLine2 = line2;

    // The stored link is kept only when isNoticeLink accepts it.
    if (isNoticeLink (url))
        state.noticeUrl = url;

    // The lower limit leaves out the one value whose digits the parser cannot read back.
    if (const auto lastCheck = object->getProperty (noticeLastCheckKey); isPresent (lastCheck))
        state.noticeLastCheckMs = toLimitedInteger (lastCheck, -std::numeric_limits<juce::int64>::max(),
                                                    std::numeric_limits<juce::int64>::max());

    if (const auto hours = object->getProperty (noticeRefreshHoursKey); isPresent (hours))
        state.noticeRefreshHours = limitNoticeRefreshHours (hours);

    return true;
}

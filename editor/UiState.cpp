#include "UiState.h"

#include "JsonScreen.h"

#include <cmath>

namespace
{
const juce::Identifier recentSourceKey{ "recentSource" };
const juce::Identifier recentTargetKey{ "recentTarget" };
const juce::Identifier quickReferenceKey{ "quickReferenceTargetIdsV1" };
const juce::Identifier noticeEnabledKey{ "noticeEnabled" };
const juce::Identifier noticeLine1Key{ "noticeLine1" };
const juce::Identifier noticeLine2Key{ "noticeLine2" };
const juce::Identifier noticeUrlKey{ "noticeUrl" };
const juce::Identifier noticeLastCheckKey{ "noticeLastCheckMs" };
const juce::Identifier noticeRefreshHoursKey{ "noticeRefreshHours" };

// The text of a stored value. juce::var would describe an array or an object by its address
// ("Object 0x..."), which must never become a model id or a caption: those give the empty text.
juce::String textOf (const juce::var& value)
{
    if (value.isArray() || value.isObject())
        return {};

    return value.toString().trim();
}

bool isPresent (const juce::var& value)
{
    return !value.isVoid() && !value.isUndefined();
}

// A stored number may be anything JSON can write (1e300, -1e300, a fraction); converting such a
// double straight to an integer is undefined, so it is limited while still a double. Integers
// keep every digit; a fraction is cut off.
juce::int64 toLimitedInteger (const juce::var& value, juce::int64 lowest, juce::int64 highest)
{
    if (value.isInt() || value.isInt64() || value.isBool())
        return juce::jlimit (lowest, highest, static_cast<juce::int64> (value));

    const auto number = static_cast<double> (value);

    if (std::isnan (number))
        return juce::jlimit (lowest, highest, (juce::int64) 0);

    if (number <= (double) lowest)
        return lowest;

    if (number >= (double) highest)
        return highest;

    return (juce::int64) number;
}

void readStringList (const juce::DynamicObject& object, const juce::Identifier& key, juce::StringArray& list)
{
    list.clear();

    const auto* entries = object.getProperty (key).getArray();

    if (entries == nullptr)
        return;

    for (const auto& entry : *entries)
    {
        const auto id = textOf (entry);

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

bool isAcceptedNoticeUrl (const juce::String& url)
{
    return url.startsWithIgnoreCase (makerSitePrefix);
}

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

    return juce::JSON::toString (juce::var (object.get()), true, 15);
}

bool readUiStateText (const void* data, size_t sizeInBytes, UiState& state)
{
    const auto parsed = parseScreenedJson (data, sizeInBytes);
    const auto* object = parsed.getDynamicObject();

    if (object == nullptr)
        return false;

    readStringList (*object, recentSourceKey, state.recentSourceIds);
    readStringList (*object, recentTargetKey, state.recentTargetIds);

    if (const auto* slots = object->getProperty (quickReferenceKey).getArray())
        for (int i = 0; i < juce::jmin (quickReferenceSlotCount, slots->size()); ++i)
            state.quickReferenceTargetIds[(size_t) i] = textOf (slots->getReference (i));

    if (const auto enabled = object->getProperty (noticeEnabledKey); isPresent (enabled))
        state.noticeEnabled = static_cast<bool> (enabled);

    const auto line1 = textOf (object->getProperty (noticeLine1Key));
    const auto line2 = textOf (object->getProperty (noticeLine2Key));
    const auto url = textOf (object->getProperty (noticeUrlKey));

    if (line1.isNotEmpty())
        state.noticeLine1 = line1;

    if (line2.isNotEmpty())
        state.noticeLine2 = line2;

    if (isAcceptedNoticeUrl (url))
        state.noticeUrl = url;

    // The lower limit leaves out the one value whose digits the parser cannot read back.
    if (const auto lastCheck = object->getProperty (noticeLastCheckKey); isPresent (lastCheck))
        state.noticeLastCheckMs = toLimitedInteger (lastCheck, -std::numeric_limits<juce::int64>::max(),
                                                    std::numeric_limits<juce::int64>::max());

    if (const auto hours = object->getProperty (noticeRefreshHoursKey); isPresent (hours))
        state.noticeRefreshHours = (int) toLimitedInteger (hours, minimumNoticeRefreshHours, maximumNoticeRefreshHours);

    return true;
}

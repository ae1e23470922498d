#pragma once

#include <juce_core/juce_core.h>

/*  JUCE's JSON parser is lenient and trusts its text: it steps over the bytes of a broken UTF-8
    sequence without looking, reads past the end of a text that stops after a minus sign, lets an
    integer of twenty digits or an exponent of ten overflow, descends once per bracket, and looks
    every new key up among all earlier keys of its object. Text read from a file or from the
    network is screened here first, so that the parser only ever sees plain JSON that it handles
    correctly.
*/

/** What a reader allows beyond the syntax: how deeply arrays and objects may nest (counting the
    outermost), and how many members one object may hold. */
struct JsonLimits
{
    int maximumDepth;
    int maximumMembersPerObject;
};

/** Parses one JSON value (RFC 8259) given as UTF-8 bytes, or returns a void var when the text is
    refused.

    Refused are: anything but standard JSON (single quotes, trailing commas, leading zeros, text
    after the value, a byte-order mark; the one escape allowed beyond the standard is "\a", which
    JUCE writes for the bell character), bytes that are not valid UTF-8, control characters and
    zero bytes, nesting or objects beyond the limits, and an object that repeats a key (JUCE's
    parser would keep only the last value; keys are compared with their escapes undone). A member
    whose key is empty, which JUCE's parser cannot name, is left out, and the rest of its object is
    kept. Escaped UTF-16 surrogate pairs become the character they encode (JUCE's parser would keep
    the two halves apart); a lone surrogate becomes U+FFFD. A number whose integer part is beyond
    the 64-bit range, or whose exponent has more than three digits, becomes a double of its value
    (infinite or zero when it is beyond any double), to be limited like any other number out of
    range. Any thread.
*/
juce::var parseScreenedJson (const void* data, size_t sizeInBytes, JsonLimits limits);

/** The text a parsed value stands for: a text as it is, a number or truth value in its usual
    form, nothing for null. An array or an object has no text of its own: JUCE would describe it
    by its address ("Object 0x..."), which must never become a caption, a link or an id. */
juce::String jsonValueText (const juce::var& value);

/** A parsed value (a number, a numeric text or a truth value) as a whole number within lowest to
    highest; a fraction is cut off. A text is read as a number from its start, however long its
    exponent (see readNumberText). Any double, however large, is limited while it is still a
    double: converting it straight to an integer would be undefined. */
juce::int64 toLimitedInteger (const juce::var& value, juce::int64 lowest, juce::int64 highest);

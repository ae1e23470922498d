#pragma once

#include <juce_core/juce_core.h>

/*  JUCE's JSON parser trusts its text: it steps over the bytes of a broken UTF-8 sequence without
    looking, reads past the end of a text that stops after a minus sign, lets an integer of twenty
    digits overflow, descends once per bracket, and looks every new key up among all earlier keys
    of its object. Text read from a file or from the network is screened here first, so that the
    parser only ever sees text it handles safely.
*/

/** Parses JSON text given as raw bytes, or returns a void var when the text is refused.

    Refused are: bytes that are not valid UTF-8 (a leading byte-order mark is allowed), a zero byte,
    more than maximumJsonNestingDepth open brackets, more than maximumJsonMemberCount object
    members, a minus sign not followed by a digit, an integer beyond the 64-bit range and an
    exponent of more than nine digits. Escaped UTF-16 surrogate pairs become the character they
    encode (JUCE's parser would keep the two halves apart); a lone surrogate becomes U+FFFD.
    Everything else is left to juce::JSON::parse, including its verdict on the syntax.
*/
juce::var parseScreenedJson (const void* data, size_t sizeInBytes);

inline constexpr int maximumJsonNestingDepth = 16;
inline constexpr int maximumJsonMemberCount = 1024;

#pragma once

#include <string_view>

/** True when the bytes are one JSON value (RFC 8259) in valid UTF-8, nested at most maximumDepth
    arrays and objects deep, with no integer part longer than 18 digits and no exponent longer
    than 3 digits.

    JUCE's JSON parser is lenient and trusts its input: it reads past the end of a text that stops
    right after a minus sign, descends once per nesting level (a few kilobytes of brackets exhaust
    a worker thread's stack), lets long digit runs overflow its integer arithmetic, and takes
    invalid UTF-8 into its strings. Text from outside is screened with this first; what passes is
    plain JSON that JUCE parses correctly. Any thread.
*/
bool isStrictJson (std::string_view text, int maximumDepth);

#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** True when a text, blanks around it aside, is a number that is not finite: "nan", "inf" or
    "infinity" in any case and with an optional sign, or a text of digits, points, exponent letters
    and signs that JUCE reads (juce::String::getDoubleValue, as its parameter tree and XmlElement's
    getDoubleAttribute do) as beyond a double's range, such as "1e999". A text that only begins like
    a number ("Nancy", "info", "1e999 dB") is not one. The text must hold no exponent too long for
    JUCE's reader (hasOverlongExponent below). */
inline bool isNonFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto unsignedPart = trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;

    for (const auto* word : { "nan", "inf", "infinity" })
        if (unsignedPart.equalsIgnoreCase (word))
            return true;

    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.eE+-") && ! std::isfinite (trimmed.getDoubleValue());
}

/** True when JUCE's number reader (juce::String::getDoubleValue), which reads a number from the
    start of a text, would meet an exponent longer than the int it counts it in can hold: ten digits
    or more beyond its leading zeros, as in "1e9999999999", overflow that int. Any text read as a
    number must be free of one. */
inline bool hasOverlongExponent (const juce::String& text)
{
    constexpr int longestExponent = 9;

    auto position = text.getCharPointer().findEndOfWhitespace();

    if (*position == '-' || *position == '+')
        ++position;

    bool hasDigits = false, hasPoint = false;

    for (;; ++position)
    {
        if (position.isDigit())
            hasDigits = true;
        else if (*position == '.' && ! hasPoint)
            hasPoint = true;
        else
            break;
    }

    if (! hasDigits || (*position != 'e' && *position != 'E'))
        return false;

    ++position;

    if (*position == '-' || *position == '+')
        ++position;

    while (*position == '0')
        ++position;

    int exponentDigits = 0;

    for (; position.isDigit(); ++position)
        if (++exponentDigits > longestExponent)
            return true;

    return false;
}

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

/** Where JUCE's number reader (juce::String::getDoubleValue), which reads a number from the start
    of a text, would meet an exponent longer than the int it counts it in can hold: ten digits or
    more beyond its leading zeros, as in "1e9999999999", overflow that int. Returns the position of
    the exponent's first digit, or a null pointer when the text holds no such exponent. */
inline juce::String::CharPointerType findOverlongExponent (const juce::String& text)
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
        return juce::String::CharPointerType (nullptr);

    ++position;

    if (*position == '-' || *position == '+')
        ++position;

    const auto exponentStart = position;

    while (*position == '0')
        ++position;

    int exponentDigits = 0;

    for (; position.isDigit(); ++position)
        if (++exponentDigits > longestExponent)
            return exponentStart;

    return juce::String::CharPointerType (nullptr);
}

/** True when a text holds an exponent too long for JUCE's number reader (see findOverlongExponent).
    Any text that JUCE reads as a number must be free of one. */
inline bool hasOverlongExponent (const juce::String& text)
{
    return findOverlongExponent (text).getAddress() != nullptr;
}

/** The number that juce::String::getDoubleValue reads from the start of a text, safe for any text:
    an overlong exponent is read as the longest one JUCE's reader holds, nine nines. A double is
    infinite or zero long before either, so the number is the same. */
inline double readNumberText (const juce::String& text)
{
    const auto exponentStart = findOverlongExponent (text);

    if (exponentStart.getAddress() == nullptr)
        return text.getDoubleValue();

    return (juce::String (text.getCharPointer(), exponentStart) + "999999999").getDoubleValue();
}

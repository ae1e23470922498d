#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** True when a text, blanks around it aside, is a number that is not finite: "nan", "inf" or
    "infinity" in any case and with an optional sign, or a text of digits, points, exponent letters
    and signs that JUCE reads (juce::String::getDoubleValue, as its parameter tree and XmlElement's
    getDoubleAttribute do) as beyond a double's range, such as "1e999". A text that only begins like
    a number ("Nancy", "info", "1e999 dB") is not one. */
inline bool isNonFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto unsignedPart = trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;

    for (const auto* word : { "nan", "inf", "infinity" })
        if (unsignedPart.equalsIgnoreCase (word))
            return true;

    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.eE+-") && ! std::isfinite (trimmed.getDoubleValue());
}


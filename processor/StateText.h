#pragma once

#include <string_view>

/*  JUCE's XML parser is lenient where a state must not be: it takes a start tag cut short, an
    unquoted value, a missing end tag or anything behind the root as the end of the document and
    hands back part of a tree without reporting an error, so a damaged state would restore the
    models it still names. It also reads names and the blanks between them through the C library's
    character classes, which follow the host's locale, and it reads past the end of its text on a
    few character references. A state's text is therefore checked against the little of XML that
    a state needs before JUCE parses it.
*/

/** The most elements a state may hold: a real one holds four. */
inline constexpr int maximumStateElementCount = 256;

/** True when the text is one whole XML document of the form JUCE writes a state in: an optional
    XML declaration at its very start, then one root element and nothing but blanks behind it.
    Elements hold attributes, text and elements, at most maximumStateElementCount in all, and
    every end tag names its start tag. Names are made of ASCII letters, digits, '_', ':', '.' and
    '-'; blanks are ASCII spaces, tabs and line breaks; every value is quoted. References are
    JUCE's five named entities or whole character references to characters other than zero,
    surrogates or anything beyond U+10FFFF. No comment, CDATA section, document type or further
    processing instruction. The cost is linear in the text's length; nothing is allocated. */
bool isWellFormedStateText (std::string_view text);

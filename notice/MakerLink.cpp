#include "notice/MakerLink.h"

#include "notice/VersionText.h"

namespace
{
// Letters, digits and the few marks a notice link needs for its path, query and fragment. Quotes,
// blanks, backslashes, "$", ";", "|", "<", ">", "`", "*", "!" and every character outside ASCII
// are refused: a shell would read meaning into them, and an address the maker publishes never
// needs them unescaped. Round brackets are allowed: juce::URL writes them back bare when it
// rebuilds a query ("%28" becomes "("), so the address a click opens may hold them, and without
// a "$" before them they start nothing.
bool isPlainLinkCharacter (juce::juce_wchar c)
{
    return (c < 128 && juce::CharacterFunctions::isLetterOrDigit (c))
           || juce::String ("-._~:/?#@&=+,()").containsChar (c);
}
} // namespace

bool isMakerLink (const juce::String& link)
{
    // The prefix ends with the slash after the host, so neither a host that merely begins with the
    // maker's, nor a port, nor user information ("https://host@elsewhere/") can pass.
    if (! link.startsWithIgnoreCase (makerSitePrefix))
        return false;

    for (auto p = link.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '%')
        {
            if (juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance()) < 0
                || juce::CharacterFunctions::getHexDigitValue (*p) < 0)
                return false;

            ++p;
        }
        else if (! isPlainLinkCharacter (c))
        {
            return false;
        }
    }

    return true;
}

juce::URL buildWebToolUrl (const juce::String& link)
{
    const juce::URL url (link);

    if (! link.startsWithIgnoreCase (webToolPushPrefix))
        return url;

    return url.withParameter ("release", makeReleaseName (JucePlugin_VersionString))
        .withParameter ("os", "windows")
        .withParameter ("format", "vst3");
}

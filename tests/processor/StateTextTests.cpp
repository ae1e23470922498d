#include "processor/StateText.h"
#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string declaration { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " };
} // namespace

TEST (StateText, TheTextsJuceWritesPass)
{
    const std::string texts[] {
        declaration + "<STATE lkStateVersion=\"3\" sourceModelId=\"sennheiser-hd-600-over-ear-7068c21c\" destinationModelId=\"FLAT\">"
                      "<PARAM id=\"source\" value=\"0.0\"/><PARAM id=\"destination\" value=\"0.0\"/><PARAM id=\"mode\" value=\"1.0\"/></STATE>",
        "<STATE/>",
        "<state a='1'\r\n\tb = \"2\" ></state>\n",
        "<STATE note=\"caf&#233; &amp; &LT;tea&gt; &#x1F3B5; &#x10FFFF; &quot;&apos;\">text &amp; more<a/></STATE>",
        "<STATE " + repeated ("a", 1000) + "=\"\"/>",
        "<STATE>" + repeated ("<PARAM/>", maximumStateElementCount - 1) + "</STATE>",
        "<STATE>" + repeated ("<a>", maximumStateElementCount - 1) + repeated ("</a>", maximumStateElementCount - 1) + "</STATE>",
    };

    for (const auto& text : texts)
        EXPECT_TRUE (isWellFormedStateText (text)) << text.substr (0, 200);
}

// JUCE's parser reads each of these, or all but the last, as a state, and reports no error for
// most: a damaged state would restore the models it still names.
TEST (StateText, TextsThatJuceReadsOnlyInPartAreRefused)
{
    const std::pair<const char*, std::string> cases[] {
        { "an unquoted value", "<STATE sourceModelId=\"a\" x=1><PARAM id=\"source\" value=\"3\"/></STATE>" },
        { "text cut inside the root's start tag", "<STATE sourceModelId=\"a\" destinationModelId=\"b\"" },
        { "text cut after a blank in the root's start tag", "<STATE sourceModelId=\"a\" " },
        { "text cut inside a value", "<STATE sourceModelId=\"a" },
        { "an end tag without its '>'", "<STATE sourceModelId=\"a\"></STATE" },
        { "a missing end tag", "<STATE sourceModelId=\"a\"><PARAM/>" },
        { "an end tag of another name", "<STATE sourceModelId=\"a\"></STATF>" },
        { "an end tag of another case", "<STATE sourceModelId=\"a\"></state>" },
        { "text behind the root", "<STATE sourceModelId=\"a\"/> junk" },
        { "a second root", "<STATE/><STATE/>" },
        { "two attributes without a blank between them", "<STATE a=\"1\"b=\"2\"/>" },
        { "an attribute without a value", "<STATE a/>" },
        { "a '<' inside a value", "<STATE a=\"<\"/>" },
        { "a gap after '<'", "< STATE/>" },
        { "no root", declaration },
        { "nothing", "" },
        { "a comment", "<STATE><!-- note --></STATE>" },
        { "a CDATA section", "<STATE><![CDATA[x]]></STATE>" },
        { "a document type", "<!DOCTYPE STATE><STATE/>" },
        { "a processing instruction inside", "<STATE><?x?>b</STATE>" },
        { "a declaration that is not at the start", " <?xml version=\"1.0\"?><STATE/>" },
        { "a declaration without its end", "<?xml version=\"1.0\" <STATE/>" },
        { "more elements than any state holds", "<STATE>" + repeated ("<PARAM/>", maximumStateElementCount) + "</STATE>" },
    };

    for (const auto& [label, text] : cases)
        EXPECT_FALSE (isWellFormedStateText (text)) << label;
}

// JUCE's parser turns a reference to zero, a surrogate or a number beyond Unicode into a character
// at which its strings end, and misreads references cut short or longer than it counts.
TEST (StateText, ReferencesOnlyToCharactersAndOnlyWhole)
{
    const char* refused[] {
        "&#x80000000;",
        "&#x4000000;",
        "&#2147483648;",
        "&#x110000;",
        "&#1114112;",
        "&#0;",
        "&#x0;",
        "&#xD800;",
        "&#xdfff;",
        "&#55296;",
        "&#x",
        "&#x;",
        "&#;",
        "&#x1 ",
        "&#12",
        "&#x000000041;",
        "&#0000000000065;",
        "&#xG;",
        "&nbsp;",
        "&amp",
        "&",
        "&<A>&#xD8;",
    };

    for (const auto* reference : refused)
    {
        EXPECT_FALSE (isWellFormedStateText (std::string ("<STATE x=\"1e999") + reference + "\"/>")) << reference << " in a value";
        EXPECT_FALSE (isWellFormedStateText (std::string ("<STATE>") + reference + "</STATE>")) << reference << " in text";
    }

    for (const auto* reference : { "&#x10FFFF;", "&#xD7FF;", "&#xE000;", "&#1;", "&#x00000041;", "&#000000000065;", "&AMP;" })
        EXPECT_TRUE (isWellFormedStateText (std::string ("<STATE x=\"") + reference + "\"/>")) << reference;
}

// JUCE tells the letters of a name and the blanks between names through the C library, which
// follows the host's locale: only ASCII names and blanks read the same everywhere.
TEST (StateText, NamesAndBlanksAreAscii)
{
    const char* refused[] {
        "<\xc5\xbfTATE/>",                     // a long s, which a UTF-8 locale folds into 'S'
        "<STATE caf\xc3\xa9=\"1\"/>",          // a letter beyond ASCII in an attribute's name
        "<STATE><\xc3\xa9t\xc3\xa9/></STATE>", // and in an element's name
        "<STATE\xe3\x80\x80"
        "a=\"1\"/>", // an ideographic space
        "<STATE\xc2\xa0"
        "a=\"1\"/>", // a no-break space
        "<STATE\x0b"
        "a=\"1\"/>", // a vertical tab
    };

    for (const auto* text : refused)
        EXPECT_FALSE (isWellFormedStateText (text)) << text;

    // Beyond ASCII inside values and text is the state's own business.
    EXPECT_TRUE (isWellFormedStateText ("<STATE note=\"caf\xc3\xa9\xe3\x80\x80\">\xc3\xa9</STATE>"));
}

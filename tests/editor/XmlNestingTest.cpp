/*
 * Tests deepestXmlNesting, which scans XML text and returns how many element levels it nests
 * without building a tree. One table checks exact counts for valid text, including tag-like
 * characters inside quoted values, comments, CDATA and instructions. A second table checks that
 * constructs the count does not follow return unboundedXmlNesting. A seeded random test compares
 * the count with the depth of the tree juce::parseXML builds, and never passes the parser any text
 * the count refused.
 */
#include "editor/XmlNesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace brindlewood::quenchlet
{
namespace
{

/** Element levels of a parsed tree (text nodes are no level). */
int levelsOf (const juce::XmlElement& element)
{
    // A leaf element counts 1 and each parent adds one to its deepest element child; text children
    // are skipped, so <a>x</a> counts 1.
    int below = 0;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            below = juce::jmax (below, levelsOf (*child));
    return 1 + below;
}

TEST (XmlNesting, CountsElementLevelsAsTheParserNestsThem)
{
    struct Case { const char* name; juce::String text; int levels; };
    // Text without elements counts 0, and a declaration before the root adds no level. "/>" and
    // "</" inside quoted values must not close a tag, and "<" inside comments, CDATA or
    // instructions must not open one. Unclosed tags still count each level they open, so 6500
    // "<a>" give 6500.
    const Case cases[] = {
        { "empty", "", 0 },
        { "plain text", "abc > def", 0 },
        { "a copied state", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<QuenchletState>\n"
                            "  <PARAM id=\"depth\" value=\"50.0\"/>\n  <PARAM id=\"bypass\" value=\"0.0\"/>\n"
                            "</QuenchletState>\n", 2 },
        { "\"/>\" in double-quoted values", R"(<a b="/>"><a b="/>"><a b="/>"></a></a></a>)", 3 },
        { "\"</\" in single-quoted values", R"(<a b='</'><a b='</'></a></a>)", 2 },
        { "'>' in a value", R"(<a b=">"/>)", 1 },
        { "a comment holds tags", "<a><!-- <b><c> </a> --></a>", 1 },
        { "a CDATA section holds tags", "<a><![CDATA[<b></a>]]></a>", 1 },
        { "an instruction before the root holds tags", "<?x <a> ?><a></a>", 1 },
        { "entities", R"(<a b="&lt;&#60;&#x3C;&AMP;">&gt;&quot;&apos;</a>)", 1 },
        { "siblings that close themselves", "<r>" + juce::String::repeatedString ("<a/>", 1000) + "</r>", 2 },
        { "\"/>\" closes only its own tag", "<r><a><b/></a><c><d/></c></r>", 3 },
        { "space in tags", "<a  b = \"1\"\n c='2' ><b\t/></a >", 2 },
        { "6500 unclosed levels", juce::String::repeatedString ("<a>", 6500), 6500 },
        { "4000 levels opened by tags holding \"/>\"", juce::String::repeatedString (R"(<a b="/>">)", 4000), 4000 },
        { "4000 levels opened by tags holding \"</\"", juce::String::repeatedString (R"(<a b='</'>)", 4000), 4000 },
        { "5000 closed levels", juce::String::repeatedString ("<a>", 5000) + juce::String::repeatedString ("</a>", 5000), 5000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (deepestXmlNesting (c.text), c.levels);
    }
}

TEST (XmlNesting, TextItCannotFollowCountsAsUnbounded)
{
    // Each text holds something the count does not follow, from unterminated quotes, comments and
    // tags to document types, unknown or malformed entities and names it does not accept. For all
    // of these it returns unboundedXmlNesting instead of a depth.
    const std::pair<const char*, juce::String> cases[] = {
        { "unterminated double quote", R"(<a b="/>)" },
        { "unterminated single quote", "<a b='></a>" },
        { "unterminated comment", "<a><!-- </a>" },
        { "comment closed only by its own opening", "<a><!--></a>" },
        { "unterminated CDATA", "<a><![CDATA[ </a>" },
        { "unterminated instruction", R"(<?xml version="1.0")" },
        { "instruction inside an element", "<a>b<?p </a> ?>c</a>" }, // the parser loops forever on it
        { "unterminated tag", R"(<a b="1")" },
        { "unterminated closing tag", "<a></a" },
        { "unquoted value", R"(<a b=x"/>">)" + juce::String::repeatedString ("<a>", 40) },
        { "attribute without a value", "<a b><c/></a>" },
        { "comment inside a tag", "<a <!-- /> --> >" },
        { "space after '<'", "< a/>" },
        { "loose ampersand", "<a>&</a>" },
        { "unknown entity", "<a>&x;</a>" },
        { "character reference without ';'", R"(<a b="&#1">)" + juce::String::repeatedString ("<a>", 40) + "\"" },
        { "hexadecimal reference too long", "<a>&#x123456789;</a>" },
        { "document type", "<!DOCTYPE a><a/>" },
        { "entity declaration", R"(<!ENTITY x "1"><a/>)" },
        { "closing tag with nothing open", "</a><a/>" },
        { "closing tag with an attribute", R"(<a></a b=">">)" },
        { "name starting with a digit", "<1/>" },
        { "name starting with a hyphen", "<a><-->x</a>" },
        { "name with a non-ASCII letter", juce::String (juce::CharPointer_UTF8 ("<a\xc3\xa9/>")) },
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (deepestXmlNesting (text), unboundedXmlNesting);
    }
}

// Random documents, some broken on purpose: wherever the count reads a text and JUCE's parser
// builds a tree from it, the count is at least as deep as that tree, so a limit the count keeps
// the parser keeps too.
TEST (XmlNesting, NeverCountsLessThanTheParserNests)
{
    // A fixed seed makes every run draw the same documents, so any failure repeats.
    std::mt19937 random (20261213u);
    const auto pick = [&random] (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); };

    // Values put tag-like characters inside quotes; fillers place comments, CDATA, an instruction,
    // an entity and text between elements; breakers are fragments inserted at random to damage the
    // document.
    const char* values[] = { "1", "/>", "</", ">", "<a>", "&lt;", "&#60;", "'", "&quot;", "" };
    const char* fillers[] = { " ", "x", "<!-- <a> </a> /> -->", "<![CDATA[<a></a>]]>", "<?p </a> ?>", "&amp;", "\n" };
    const char* breakers[] = { "\"", "'", "<", ">", "/>", "</a>", "<a>", "<!--", "-->", "&", "&#1", "=", "<?", "]]>" };

    // Builds an element with 0 to 2 attributes. When levelsLeft is 0, or one time in four, the
    // element closes itself; otherwise it holds 0 to 3 items, each a filler or a child element one
    // level lower.
    std::function<juce::String (int)> element = [&] (int levelsLeft)
    {
        juce::String text ("<a");
        for (int n = pick (3); --n >= 0;)
        {
            const juce::String quote (pick (2) == 0 ? "\"" : "'");
            const juce::String value (values[pick (10)]);
            // A value equal to the chosen quote would end the value early, so "1" is used instead.
            text << " b" << n << "=" << quote << (value == quote ? "1" : value) << quote;
        }
        if (levelsLeft == 0 || pick (4) == 0)
            return text + "/>";
        text << ">";
        for (int n = pick (4); --n >= 0;)
            text << (pick (2) == 0 ? juce::String (fillers[pick (7)]) : element (levelsLeft - 1));
        return text + "</a>";
    };

    int parsed = 0;
    for (int round = 0; round < 4000; ++round)
    {
        // levelsLeft runs from 1 to 6, so before any breaking a document has up to 7 element
        // levels.
        auto text = element (1 + pick (6));
        // Zero to two edits each insert a breaker (or nothing, one time in three) at a random
        // position, and half the time also drop the character found there.
        for (int n = pick (3); --n >= 0;)
        {
            const int at = pick (text.length() + 1);
            text = text.substring (0, at) + (pick (3) == 0 ? juce::String() : juce::String (breakers[pick (14)]))
                 + text.substring (at + pick (2));
        }

        // Text the count refuses never reaches the parser (which loops forever on some of it).
        const auto counted = deepestXmlNesting (text);
        if (counted == unboundedXmlNesting)
            continue;
        if (const auto xml = juce::parseXML (text))
        {
            ++parsed;
            SCOPED_TRACE (text);
            // The assert stops the test at the first document whose count is shallower than its
            // parsed tree, and the trace shows that document.
            ASSERT_GE (counted, levelsOf (*xml));
        }
    }
    EXPECT_GT (parsed, 1000); // enough documents got through both to mean something
}

} // namespace
} // namespace brindlewood::quenchlet

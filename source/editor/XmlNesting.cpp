#include "editor/XmlNesting.h"

#include <cstring>

namespace brindlewood::quenchlet
{

namespace
{
    using Cursor = juce::String::CharPointerType;

    // Longest character references the parser reads as one: 8 hexadecimal or 12 decimal digits.
    constexpr int maxHexDigits = 8;
    constexpr int maxDecimalDigits = 12;

    int lengthOf (const char* ascii) { return (int) std::strlen (ascii); }

    bool startsWith (Cursor p, const char* ascii)
    {
        return p.compareUpTo (juce::CharPointer_ASCII (ascii), lengthOf (ascii)) == 0;
    }

    /** Moves past the first `terminator` at or after p; false (p unchanged) without one. */
    bool skipPast (Cursor& p, const char* terminator)
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (index < 0)
            return false;
        p += index + lengthOf (terminator);
        return true;
    }

    bool isXmlSpace (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // The ASCII characters a name starts with, and those the parser takes into a name; it takes
    // other letters too, which this scan leaves to end the name, so that what follows them is
    // unreadable.
    bool isNameStartChar (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    bool isNameChar (juce::juce_wchar c)
    {
        return isNameStartChar (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    void skipSpace (Cursor& p)
    {
        while (isXmlSpace (*p))
            ++p;
    }

    bool skipName (Cursor& p)
    {
        if (! isNameStartChar (*p))
            return false;
        while (isNameChar (*p))
            ++p;
        return true;
    }

    /** Moves past an entity reference at p (on its '&') that the parser reads exactly as
        written: a predefined name in any case, or a character reference ending in ';'. The
        parser reads other forms on past a quote or a tag, so they are not followed. */
    bool skipEntity (Cursor& p)
    {
        ++p;
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), lengthOf (name)) == 0)
            {
                p += lengthOf (name);
                return true;
            }
        }

        if (*p != '#')
            return false;
        ++p;
        const bool isHex = *p == 'x' || *p == 'X';
        if (isHex)
            ++p;
        int digits = 0;
        while (isHex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'))
        {
            ++p;
            if (++digits > (isHex ? maxHexDigits : maxDecimalDigits))
                return false;
        }
        if (digits == 0 || *p != ';')
            return false;
        ++p;
        return true;
    }

    /** Moves past a quoted attribute value at p (on its opening quote). */
    bool skipQuotedValue (Cursor& p)
    {
        const auto quote = p.getAndAdvance();
        for (;;)
        {
            const auto c = *p;
            if (c == 0)
                return false;
            if (c == quote)
            {
                ++p;
                return true;
            }
            if (c == '&')
            {
                if (! skipEntity (p))
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    enum class OpeningTag { opens, closesItself, unreadable };

    /** Reads a start tag from just after its '<': a name, then attributes whose values are
        quoted, then ">" or "/>". */
    OpeningTag readOpeningTag (Cursor& p)
    {
        if (! skipName (p))
            return OpeningTag::unreadable;
        for (;;)
        {
            skipSpace (p);
            if (*p == '>')
            {
                ++p;
                return OpeningTag::opens;
            }
            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                return OpeningTag::closesItself;
            }
            if (! skipName (p))
                return OpeningTag::unreadable;
            skipSpace (p);
            if (*p != '=')
                return OpeningTag::unreadable;
            ++p;
            skipSpace (p);
            if ((*p != '"' && *p != '\'') || ! skipQuotedValue (p))
                return OpeningTag::unreadable;
        }
    }

    /** Reads an end tag from just after its "</": a name, optional space and '>'. */
    bool readClosingTag (Cursor& p)
    {
        if (! skipName (p))
            return false;
        skipSpace (p);
        if (*p != '>')
            return false;
        ++p;
        return true;
    }
} // namespace

int deepestXmlNesting (const juce::String& text)
{
    int depth = 0, deepest = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = *p;
        if (c == '&')
        {
            if (! skipEntity (p))
                return unboundedXmlNesting;
            continue;
        }
        if (c != '<')
        {
            ++p;
            continue;
        }

        bool readable = true;
        if (startsWith (p, "<!--"))
        {
            p += lengthOf ("<!--");
            readable = skipPast (p, "-->");
        }
        else if (startsWith (p, "<![CDATA["))
        {
            p += lengthOf ("<![CDATA[");
            readable = skipPast (p, "]]>");
        }
        else if (startsWith (p, "<?"))
        {
            // Only before the root: inside an element, the parser loops forever on an
            // instruction that text follows.
            p += lengthOf ("<?");
            readable = depth == 0 && skipPast (p, "?>");
        }
        else if (startsWith (p, "</"))
        {
            p += lengthOf ("</");
            readable = depth > 0 && readClosingTag (p);
            --depth;
        }
        else
        {
            ++p;
            const auto tag = readOpeningTag (p);
            readable = tag != OpeningTag::unreadable;
            // An element that closes itself still sits one level below the open ones.
            deepest = juce::jmax (deepest, depth + 1);
            if (tag == OpeningTag::opens)
                ++depth;
        }

        if (! readable)
            return unboundedXmlNesting;
    }
    return deepest;
}

} // namespace brindlewood::quenchlet

#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace brindlewood::quenchlet
{

/** What deepestXmlNesting reports for text it cannot follow step by step as JUCE's parser would:
    deeper than any limit, so that such text is refused. */
inline constexpr int unboundedXmlNesting = std::numeric_limits<int>::max();

/** How deeply JUCE's XML parser (juce::parseXML) would nest the elements of `text`, found by one
    pass that never recurses, so that deep text can be refused before the parser's recursion
    sees it. Quoted attribute values, comments, CDATA sections and the instructions before the
    root (the XML declaration) open and close nothing; "/>" closes only the tag it ends; every
    "</name>" closes one level. Text that leaves the plain XML on which the parser and this
    count agree gives unboundedXmlNesting: an unterminated quote, comment, CDATA section,
    instruction or tag; an instruction inside an element (the parser can loop forever on one);
    markup inside a tag; a name that is no XML name (the parser takes "<1>" as a tag); an
    unquoted attribute value; an entity reference other than the five predefined names and
    decimal or hexadecimal character references; any other "<!" declaration (a document type,
    an entity); a closing tag with nothing open. Any thread; does not allocate. */
int deepestXmlNesting (const juce::String& text);

} // namespace brindlewood::quenchlet

// Paste of deeply nested text on a thread with a small stack, as a host's UI thread may have:
// the guard must refuse it before the recursive XML parser sees it.

#include "CommandsTestSupport.h"

#include "editor/QuenchletEditor.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

namespace brindlewood::quenchlet
{
namespace
{

constexpr size_t smallStackBytes = 512 * 1024;

/** Runs `work` on a new thread with a stack of `stackBytes` and waits for it to end. */
void runOnStackOf (size_t stackBytes, std::function<void()> work)
{
    pthread_attr_t attributes;
    ASSERT_EQ (pthread_attr_init (&attributes), 0);
    ASSERT_EQ (pthread_attr_setstacksize (&attributes, stackBytes), 0);
    pthread_t thread;
    const auto entry = [] (void* argument) -> void*
    {
        (*static_cast<std::function<void()>*> (argument))();
        return nullptr;
    };
    ASSERT_EQ (pthread_create (&thread, &attributes, entry, &work), 0);
    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);
}

/** A state whose first child sets the depth, followed by `deepPart` inside the root: what a
    guard that miscounts lets through to the parser (and, with a large stack, applies). */
juce::String stateAround (const juce::String& deepPart)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><QuenchletState><PARAM id="depth" value="1"/>)"
         + deepPart + "</QuenchletState>";
}

class EditorPasteGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.open();
        fixture.undoManager().beginNewTransaction();
        fixture.setPlain ("depth", 40.0f);
        fixture.syncTree();
    }

    test::ProcessorWithEditor fixture;
};

TEST_F (EditorPasteGuard, DeepTextIsRefusedOnASmallStack)
{
    constexpr int deep = 4000;
    constexpr int unclosed = 6500;
    const std::pair<const char*, juce::String> cases[] = {
        { "tags holding \"/>\" in their values", stateAround (juce::String::repeatedString (R"(<a b="/>">)", deep) + juce::String::repeatedString ("</a>", deep)) },
        { "tags holding \"</\" in their values", stateAround (juce::String::repeatedString (R"(<a b='</'>)", deep) + juce::String::repeatedString ("</a>", deep)) },
        { "closing tags inside comments", stateAround (juce::String::repeatedString ("<a><!--</a>-->", deep)) },
        { "closing tags inside CDATA", stateAround (juce::String::repeatedString ("<a><![CDATA[</a>]]>", deep / 2)) },
        { "unclosed levels", stateAround (juce::String::repeatedString ("<a>", unclosed)) },
        { "closed levels", stateAround (juce::String::repeatedString ("<a>", deep) + juce::String::repeatedString ("</a>", deep)) },
        { "an unterminated quote", stateAround (R"(<a b="/>)" + juce::String::repeatedString ("<a>", deep)) },
        { "an unterminated comment", stateAround ("<!--" + juce::String::repeatedString ("<a>", deep)) },
    };

    const auto before = fixture.snapshot();
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        ASSERT_LE (text.getNumBytesAsUTF8(), (size_t) 64 * 1024) << "within the size limit: the nesting is what is refused";
        runOnStackOf (smallStackBytes, [this, &text = text] { fixture.editor->pasteStateFromText (text); });
        test::expectValues (fixture.snapshot(), before);
        EXPECT_TRUE (fixture.undoManager().canUndo()); // the history is kept
    }
}

TEST_F (EditorPasteGuard, ShallowTextWithManySiblingsIsTaken)
{
    const auto text = stateAround (juce::String::repeatedString ("<a/>", 10000));
    std::unique_ptr<juce::XmlElement> parsed;
    runOnStackOf (smallStackBytes, [&] { parsed = juce::parseXML (text); });
    ASSERT_NE (parsed, nullptr);

    fixture.editor->pasteStateFromText (text);
    EXPECT_FLOAT_EQ (fixture.plain ("depth"), 1.0f);
    EXPECT_FALSE (fixture.undoManager().canUndo()); // a paste replaces the state and its history
}

} // namespace
} // namespace brindlewood::quenchlet

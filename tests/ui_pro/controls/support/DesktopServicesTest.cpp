/*
 * Tests for the desktop helpers. isOpenableLink accepts only https and mailto targets with
 * something after the scheme. openLinkWithoutShell and showFolderWithoutShell hand their target to
 * a recording xdg-open stub as a single argument, with no shell in between. Refused targets start
 * no program. The clipboard check runs only where a display exists.
 */
#include "ui_pro/controls/support/DesktopServices.h"

#include "helpers/StubPrograms.h"
#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
// Upper bound in milliseconds on each wait for launched stubs, shared by every wait below.
constexpr int programTimeoutMs = 10000;

TEST (DesktopServices, OnlyHttpsAndMailtoLinksAreOpenable)
{
    struct Case { const char* target; bool expected; };
    const Case cases[] = {
        { "https://brindlewood.example/support", true },
        { "HTTPS://BRINDLEWOOD.EXAMPLE", true },          // the scheme in any case
        { "mailto:support@brindlewood.example", true },
        { "MailTo:support@brindlewood.example?subject=Quenchlet", true },
        { "https://", false },                              // nothing after the scheme
        { "mailto:", false },
        { "http://brindlewood.example", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "/usr/bin/xterm", false },
        { "--help", false },
        { " https://brindlewood.example", false },         // leading space: not a link
        { "https://brindlewood.example/\n--version", false },
        { "https://brindlewood.example/\x7f", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        // Labels any failing expectation with the target string, so one loop can report each case
        // separately.
        SCOPED_TRACE (c.target);
        EXPECT_EQ (isOpenableLink (c.target), c.expected);
    }
}

/** xdg-open replaced by a recording stub. */
struct LaunchStubs : ::testing::Test
{
    brindlewood::test::StubPrograms stubs;

    // Registers the recording xdg-open stub before each test, so every launch below writes a
    // record instead of opening anything.
    void SetUp() override { stubs.add ("xdg-open"); }

    /** Waits for the launched stub and returns its record (argument count, arguments, folder, parent). */
    juce::StringArray waitForRecord()
    {
        EXPECT_TRUE (waitForLaunchedPrograms (programTimeoutMs));
        return stubs.recordedLines ("xdg-open");
    }
};

TEST_F (LaunchStubs, LinksReachXdgOpenAsOneArgumentWithoutAShell)
{
    const auto marker = stubs.scratch().getChildFile ("shell-ran");
    // Spaces, a semicolon, quotes, $( ) and backticks: a shell reading this string would run at
    // least one touch and create the marker, which the test requires to be absent.
    const juce::String link = "https://brindlewood.example/a b;touch '" + marker.getFullPathName() + "'&$(touch "
                              + marker.getFullPathName() + ")`touch " + marker.getFullPathName() + "`";
    ASSERT_TRUE (openLinkWithoutShell (link));
    const auto record = waitForRecord();

    // Four lines mean one argument: count "1", the argument, the folder, the parent. A link split
    // into words would raise the count and the size.
    ASSERT_EQ (record.size(), 4) << record.joinIntoString ("|");
    EXPECT_EQ (record[0], "1");
    EXPECT_EQ (record[1], link);
    // The fourth line names the stub's parent program, which must not be a shell.
    EXPECT_NE (record[3], "sh");     // started by us, not by a shell
    EXPECT_NE (record[3], "dash");
    EXPECT_NE (record[3], "bash");
    EXPECT_FALSE (marker.exists());
}

TEST_F (LaunchStubs, MailLinksReachXdgOpenUnchanged)
{
    const juce::String link = "mailto:support@brindlewood.example?subject=Quenchlet help&body=\"hi\"";
    ASSERT_TRUE (openLinkWithoutShell (link));
    const auto record = waitForRecord();
    ASSERT_EQ (record.size(), 4);
    EXPECT_EQ (record[1], link);
}

TEST_F (LaunchStubs, OtherTargetsNeverStartAProgram)
{
    for (const auto* target : { "http://brindlewood.example", "file:///tmp", "--version", "" })
        EXPECT_FALSE (openLinkWithoutShell (target)) << target;
    // Waiting first lets any late launch write its record before absence is checked.
    EXPECT_TRUE (waitForLaunchedPrograms (programTimeoutMs));
    EXPECT_FALSE (stubs.recordOf ("xdg-open").exists());
}

TEST_F (LaunchStubs, FoldersReachXdgOpenAsOneArgument)
{
    const auto folder = stubs.scratch().getChildFile ("My Config $(touch x); rm -rf y");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (showFolderWithoutShell (folder));
    const auto record = waitForRecord();
    ASSERT_EQ (record.size(), 4);
    EXPECT_EQ (record[0], "1");
    EXPECT_EQ (record[1], folder.getFullPathName());
    EXPECT_NE (record[3], "sh");
}

TEST_F (LaunchStubs, AMissingFolderShowsItsParent)
{
    const auto parent = stubs.scratch();
    // The target does not exist, so its existing parent is passed instead.
    ASSERT_TRUE (showFolderWithoutShell (parent.getChildFile ("not there")));
    const auto record = waitForRecord();
    ASSERT_EQ (record.size(), 4);
    EXPECT_EQ (record[1], parent.getFullPathName());
}

TEST_F (LaunchStubs, FoldersWithNothingToShowStartNothing)
{
    const auto plainFile = stubs.scratch().getChildFile ("a file");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    EXPECT_FALSE (showFolderWithoutShell (juce::File()));
    // The parent of "sub" is a plain file, so there is no folder to show.
    EXPECT_FALSE (showFolderWithoutShell (plainFile.getChildFile ("sub")));   // its parent is a file
    // Neither a/b/c nor its parent a/b exists, and the call still returns false.
    EXPECT_FALSE (showFolderWithoutShell (stubs.scratch().getChildFile ("a/b/c")));
    EXPECT_TRUE (waitForLaunchedPrograms (programTimeoutMs));
    EXPECT_FALSE (stubs.recordOf ("xdg-open").exists());
}

TEST (DesktopServices, LaunchingRefusesEmptyArguments)
{
    // An empty argument list and an empty argument are both refused before anything is launched.
    EXPECT_FALSE (launchWithoutShell ({}));
    EXPECT_FALSE (launchWithoutShell ({ "xdg-open", "" }));
}

TEST (DesktopServicesOnDisplay, TheSystemClipboardHoldsTheCopiedText)
{
    QUENCHLET_REQUIRE_DISPLAY();
    // Embedded and trailing newlines check that the text round-trips through the clipboard
    // unchanged.
    const juce::String text = "line one\nline two\n\n";
    DesktopServices::system().copyText (text);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), text);
}

} // namespace
} // namespace brindlewood::ui_pro::controls

/*
 * Tests the plain-text diagnostics report the support panel builds, the file name it proposes, and
 * the copy and save paths. The Report fixture gives the panel recording services, so a save click
 * stores the dialog request and its completion, and the test later calls that completion as the
 * user's answer. The SystemDialog fixture uses the real system services instead, with a stub
 * dialog program on PATH and HOME moved to a scratch folder, and pumps the message loop until the
 * asynchronous chooser finishes. Every fixture sets the time zone to UTC before anything formats a
 * time.
 */
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

#include "SupportPanelFixtures.h"
#include "helpers/StubPrograms.h"
#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
using supportfixtures::click;
using supportfixtures::PanelButton;

// Upper bound on pumping the message loop while waiting for the stub dialog; dispatchUntil returns
// false once it passes.
constexpr int dialogTimeoutMs = 10000;

/** A panel whose services record every call, with local time in UTC. */
struct Report : ::testing::Test
{
    // Declared first so TZ is UTC before the panel formats any time, and restored last because
    // members are destroyed in reverse order.
    supportfixtures::UtcTimeZone utc;
    // The services' lambdas capture this object, so it must outlive the panel; declaring it before
    // panel makes the panel go first.
    supportfixtures::RecordingServices services;
    std::unique_ptr<SupportDiagnosticsPanel> panel;
    // A TemporaryFile only names an unused path; SetUp creates a folder there and TearDown deletes
    // it with everything inside.
    juce::TemporaryFile scratchFolder;

    // Replacing the panel destroys the previous one, and the new one is rewired to the same
    // services, so recorded calls keep accumulating across make calls in one test.
    void make (SupportDiagnosticsPanel::Config config)
    {
        panel = std::make_unique<SupportDiagnosticsPanel> (std::move (config));
        // From here on every copy, open, show-folder, file dialog and clock request goes to the
        // recording services.
        panel->setDesktopServices (services.make());
    }
    void SetUp() override
    {
        make (supportfixtures::fullConfig());
        scratchFolder.getFile().createDirectory();
    }
    void TearDown() override { scratchFolder.getFile().deleteRecursively(); }

    // Only builds the path inside the scratch folder; the file itself is not created.
    juce::File scratch (const char* name) const { return scratchFolder.getFile().getChildFile (name); }

    // Raw bytes let the tests check line ends and the absence of a byte-order mark before any text
    // decoding.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
};

// ---------------------------------------------------------------------------------------------
// The text

TEST_F (Report, MatchesTheGoldenText)
{
    // Full report at the fixed clock in UTC: a title line, an ISO time stamp with milliseconds and
    // Z, two bracketed sections whose labels are padded so each section's colons line up, and a
    // blank line after each section.
    const juce::String expected =
        "=== Quenchlet 1.0.0 - Diagnostics ===\n"
        "Generated: 2026-03-14T09:05:07.123Z\n"
        "\n"
        "[About]\n"
        "  Plugin       : Quenchlet v1.0.0\n"
        "  Format       : VST3\n"
        "  Architecture : x64\n"
        "  Type         : Adaptive spectral resonance control\n"
        "\n"
        "[System]\n"
        "  OS          : Linux\n"
        "  CPU         : Test CPU 3000\n"
        "  RAM         : 16384 MB\n"
        "  Host        : Test Host\n"
        "  Sample rate : 48000.0 Hz\n"
        "  Buffer      : 512 samples\n"
        "  Channels    : Stereo (in 2 / out 2)\n"
        "\n";
    const auto report = panel->buildDiagnosticsReport();
    EXPECT_EQ (report, expected);
    // Counts LFs by how much shorter the text gets when they are removed; blank lines count,
    // giving 18.
    EXPECT_EQ (report.length() - report.removeCharacters ("\n").length(), 18) << "18 lines, each ending in one LF";
    // The report in memory uses LF only; CR appears only in the saved file.
    EXPECT_FALSE (report.containsChar ('\r'));
}

TEST_F (Report, FormatsValuesAsWritten)
{
    // Each case changes one field of the full config and names one line that must appear verbatim.
    struct Case
    {
        const char* name;
        std::function<void (SupportDiagnosticsPanel::Config&)> change;
        const char* expectedLine;
    };
    // The cases fix the number formats: a sample rate always with at least one decimal and never
    // an exponent, RAM with no thousands separators, and an empty host shown as "Standalone".
    const Case cases[] = {
        { "whole sample rate", [] (auto& c) { c.sampleRate = 44100.0; }, "  Sample rate : 44100.0 Hz" },
        { "fractional sample rate", [] (auto& c) { c.sampleRate = 44100.5; }, "  Sample rate : 44100.5 Hz" },
        { "high sample rate, no exponent", [] (auto& c) { c.sampleRate = 384000.0; }, "  Sample rate : 384000.0 Hz" },
        { "empty host", [] (auto& c) { c.hostName = {}; }, "  Host        : Standalone" },
        { "large RAM without grouping", [] (auto& c) { c.ramMb = 1048576; }, "  RAM         : 1048576 MB" },
        { "buffer", [] (auto& c) { c.bufferSize = 2048; }, "  Buffer      : 2048 samples" },
        { "surround", [] (auto& c) { c.channelLayout = "6.6"; c.numInputs = 6; c.numOutputs = 6; },
          "  Channels    : 6.6 (in 6 / out 6)" },
        { "version", [] (auto& c) { c.version = "2.3.4"; }, "  Plugin       : Quenchlet v2.3.4" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto config = supportfixtures::fullConfig();
        c.change (config);
        // A fresh panel per case, because the config is only taken at construction.
        make (config);
        // fromLines splits at each line break, so a line matches only if it carries no extra
        // characters.
        EXPECT_TRUE (juce::StringArray::fromLines (panel->buildDiagnosticsReport()).contains (c.expectedLine));
    }
}

TEST_F (Report, AnEmptyConfigStillHasEveryLineAndLabel)
{
    // A default Config: the expected lines show that empty strings keep every label and separator
    // in place and numbers print as zero.
    make ({});
    const auto lines = juce::StringArray::fromLines (panel->buildDiagnosticsReport());
    // fromLines yields an empty last element after the final LF, so 18 lines give 19 elements.
    ASSERT_EQ (lines.size(), 19) << "18 lines and the empty rest after the last LF";
    // With an empty name and version their separating spaces stay, leaving three spaces between
    // the opening equals signs and the dash.
    EXPECT_EQ (lines[0], "===   - Diagnostics ===");
    EXPECT_EQ (lines[4], "  Plugin       :  v");
    EXPECT_EQ (lines[5], "  Format       : ");
    EXPECT_EQ (lines[10], "  OS          : ");
    EXPECT_EQ (lines[12], "  RAM         : 0 MB");
    EXPECT_EQ (lines[13], "  Host        : Standalone");
    EXPECT_EQ (lines[14], "  Sample rate : 0.0 Hz");
    EXPECT_EQ (lines[16], "  Channels    :  (in 0 / out 0)");
}

// ---------------------------------------------------------------------------------------------
// File name

TEST (DiagnosticsFileName, IsTheLegalProductNameDiagnosticsAndTimeStamp)
{
    // The file name's time stamp is taken in local time, so the guard fixes its digits.
    const supportfixtures::UtcTimeZone utc;
    struct Case { const char* product; const char* expected; };
    // The cases show that spaces and characters not allowed in file names are dropped, dots are
    // kept (a path-like name collapses into one name with no separators), and non-ASCII letters
    // pass through as UTF-8.
    const Case cases[] = {
        { "Quenchlet", "Quenchlet-diagnostics-20260314-090507.txt" },
        { "Quench let Pro", "QuenchletPro-diagnostics-20260314-090507.txt" },
        { "A/B: \"Test\"?", "ABTest-diagnostics-20260314-090507.txt" },
        { "../../etc/passwd", "....etcpasswd-diagnostics-20260314-090507.txt" },
        { "Brindle<wood>*|#@,;", "Brindlewood-diagnostics-20260314-090507.txt" },
        { "Qu\xc3\xa9nchlet", "Qu\xc3\xa9nchlet-diagnostics-20260314-090507.txt" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.product);
        const auto name = diagnosticsFileName (juce::String::fromUTF8 (c.product), supportfixtures::fixedTime());
        EXPECT_EQ (name, juce::String::fromUTF8 (c.expected));
        // createLegalFileName would strip anything illegal, so an unchanged result means the name
        // is already legal.
        EXPECT_EQ (juce::File::createLegalFileName (name), name);
    }
    // A 300-character product name forces truncation: the result must stay within 128 characters
    // and still end in the extension.
    const juce::String longName = juce::String::repeatedString ("x", 300);
    EXPECT_LE (diagnosticsFileName (longName, supportfixtures::fixedTime()).length(), 128);
    EXPECT_TRUE (diagnosticsFileName (longName, supportfixtures::fixedTime()).endsWith (".txt"));
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F (Report, SaveProposesTheFileInTheHomeFolder)
{
    // The recording chooser stores the request and completion and returns no chooser, so nothing
    // is written until answerDialog runs.
    click (*panel, PanelButton::saveButton);
    ASSERT_EQ (services.dialogsOpened, 1);
    EXPECT_EQ (services.chooserTitle, "Save diagnostics");
    // The proposed file is the generated name inside the user's home folder, with the time stamp
    // taken from services.now.
    EXPECT_EQ (services.chooserInitialFile, juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                                .getChildFile ("Quenchlet-diagnostics-20260314-090507.txt"));
    EXPECT_EQ (services.chooserPatterns, "*.txt");
    // Flags are checked bit by bit, so other flags may also be set.
    EXPECT_NE (services.chooserFlags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE (services.chooserFlags & juce::FileBrowserComponent::canSelectFiles, 0);
    EXPECT_NE (services.chooserFlags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
}

TEST_F (Report, SavedBytesAreTheReportWithCrLfAndNoByteOrderMark)
{
    const auto target = scratch ("report.txt");
    // Built before the click; with the clock fixed this equals the report the click captures.
    const auto report = panel->buildDiagnosticsReport();
    click (*panel, PanelButton::saveButton);
    // Calls the held completion as if the user had confirmed this path.
    services.answerDialog (target);

    const auto bytes = bytesOf (target);
    const auto text = bytes.toString();
    EXPECT_EQ (text, report.replace ("\n", "\r\n"));
    // Each of the 18 LFs gains one CR, so the file is exactly 18 bytes longer than the report in
    // UTF-8; a byte-order mark would add more.
    EXPECT_EQ ((int) bytes.getSize(), report.getNumBytesAsUTF8() + 18);
    EXPECT_TRUE (text.startsWith ("=== ")) << "no byte-order mark";
    EXPECT_TRUE (text.endsWith (")\r\n\r\n"));
    // Once every CRLF pair is removed, any CR or LF left would be a lone one.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "no lone CR or LF";
}

TEST_F (Report, CancelWritesNothing)
{
    click (*panel, PanelButton::saveButton);
    // An empty File stands for a cancelled dialog; the scratch folder must stay empty.
    services.answerDialog (juce::File());
    EXPECT_EQ (scratchFolder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (Report, TheSavedReportIsTheOneOfTheClick)
{
    const auto target = scratch ("later.txt");
    click (*panel, PanelButton::saveButton);
    // The clock moves between click and answer, yet the file keeps the click's time stamp, so the
    // text is fixed when the button is clicked.
    services.time = juce::Time (2027, 0, 1, 0, 0, 0, 0, true);   // the user takes a while
    services.answerDialog (target);
    EXPECT_TRUE (target.loadFileAsString().contains ("Generated: 2026-03-14T09:05:07.123Z\r\n"));
}

TEST_F (Report, AnExistingFileIsReplacedWhole)
{
    const auto target = scratch ("existing.txt");
    // About 12,000 characters, far longer than the report, so a write that did not truncate would
    // leave old text at the end.
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old content ", 1000)));
    click (*panel, PanelButton::saveButton);
    services.answerDialog (target);
    EXPECT_EQ (target.loadFileAsString(), panel->buildDiagnosticsReport().replace ("\n", "\r\n"));
}

TEST_F (Report, AnUnwritableTargetIsSilentlySkipped)
{
    // The parent folder does not exist, so the write cannot succeed; the completion must neither
    // create it nor fail loudly.
    const auto target = scratch ("missing folder").getChildFile ("report.txt");
    click (*panel, PanelButton::saveButton);
    services.answerDialog (target);
    EXPECT_FALSE (target.exists());
    // writeDiagnosticsFile reports failure as false for an empty target.
    EXPECT_FALSE (writeDiagnosticsFile (juce::File(), "x"));
}

TEST_F (Report, TheCompletionOutlivesThePanel)
{
    const auto target = scratch ("after.txt");
    click (*panel, PanelButton::saveButton);
    const auto report = panel->buildDiagnosticsReport();
    // Copies the completion before its panel is destroyed.
    auto answer = services.answerDialog;
    panel.reset();
    answer (target);   // holds a copy of the report, nothing of the panel
    EXPECT_EQ (target.loadFileAsString(), report.replace ("\n", "\r\n"));
}

// ---------------------------------------------------------------------------------------------
// The system's save dialog, with zenity replaced by a stub

/** A stub zenity, HOME in a scratch folder, the working folder restored afterwards. */
struct SystemDialog : ::testing::Test
{
    // First member, so the proposed file name's time stamp is fixed.
    supportfixtures::UtcTimeZone utc;
    // Provides the scratch folder and stub programs; home is derived from its scratch folder, so
    // it must be declared before home.
    brindlewood::test::StubPrograms stubs;
    // Read at construction, before SetUp changes HOME, and written back in TearDown.
    juce::String oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // Restored in TearDown so each test leaves the process's working folder as it found it.
    juce::File oldWorkingFolder = juce::File::getCurrentWorkingDirectory();
    juce::File home = stubs.scratch().getChildFile ("home");

    void SetUp() override
    {
        // Pointing HOME here gives the dialog a start folder the test owns and can inspect.
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("KDE_FULL_SESSION");
        stubs.add ("zenity", "exit 1");   // tests give it their own body; JUCE looks it up once per process
        if (! juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "the platform dialog was looked up before the stub was on PATH";
    }

    void TearDown() override
    {
        ::setenv ("HOME", oldHome.toRawUTF8(), 1);
        oldWorkingFolder.setAsCurrentWorkingDirectory();
    }

    /** Runs the message loop until done() or the deadline; true when done. */
    static bool dispatchUntil (const std::function<bool()>& done)
    {
        // Deadline fixed once; each turn dispatches messages for at most 10 ms before checking
        // done again.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) dialogTimeoutMs;
        while (! done() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        // Checked once more after the loop so a completion during the last dispatch still counts.
        return done();
    }
};

TEST_F (SystemDialog, ConfirmingWritesTheReportWhereTheUserChose)
{
    // The space in the name checks that the path survives the stub's output unchanged.
    const auto chosen = stubs.scratch().getChildFile ("chosen report.txt");
    // The stub prints the path on standard output, as a confirmed dialog would.
    stubs.add ("zenity", "echo '" + chosen.getFullPathName() + "'");

    supportfixtures::RecordingServices recorded;
    // Real system services, with only the clock taken from the recording services so the proposed
    // name uses the fixed time.
    auto services = DesktopServices::system();
    services.now = recorded.make().now;
    SupportDiagnosticsPanel panel (supportfixtures::fullConfig());
    panel.setDesktopServices (services);
    click (panel, PanelButton::saveButton);

    // The save runs asynchronously; the loop runs until the chosen file appears or the deadline
    // passes.
    ASSERT_TRUE (dispatchUntil ([&] { return chosen.existsAsFile(); }));
    EXPECT_EQ (chosen.loadFileAsString(), panel.buildDiagnosticsReport().replace ("\n", "\r\n"));

    // contains compares whole recorded lines, so each flag must appear exactly as written.
    const auto args = stubs.recordedLines ("zenity");
    EXPECT_TRUE (args.contains ("--file-selection"));
    EXPECT_TRUE (args.contains ("--save"));
    EXPECT_TRUE (args.contains ("--confirm-overwrite"));
    EXPECT_TRUE (args.contains ("--title=Save diagnostics"));
    EXPECT_TRUE (args.contains ("--file-filter=*.txt"));
    EXPECT_TRUE (args.contains ("--filename=Quenchlet-diagnostics-20260314-090507.txt"));
    EXPECT_TRUE (args.contains (home.getFullPathName())) << "started in the home folder";
}

TEST_F (SystemDialog, CancellingReportsNoFile)
{
    // Exit status 1 with no output is read as a cancelled dialog.
    stubs.add ("zenity", "exit 1");
    bool finished = false;
    // Starts non-empty so the check below proves the callback set it to an empty File.
    juce::File result = home;
    const FileDialogRequest request { "Save diagnostics", home.getChildFile ("x.txt"), "*.txt",
                                      juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles };
    // The returned chooser is kept alive in this local until the completion has run.
    const auto chooser = DesktopServices::system().chooseFile (request, [&] (const juce::File& chosen)
                                                               { finished = true; result = chosen; });
    // Unlike the recording services, the system services return a live chooser.
    ASSERT_NE (chooser, nullptr);
    ASSERT_TRUE (dispatchUntil ([&] { return finished; }));
    EXPECT_EQ (result, juce::File());
    // A cancel leaves the home folder empty.
    EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// ---------------------------------------------------------------------------------------------
// The system clipboard

TEST (DiagnosticsClipboardOnDisplay, CopyPutsTheReportOnTheClipboardUnchanged)
{
    // The real clipboard needs a display; this test is gated on one.
    QUENCHLET_REQUIRE_DISPLAY();
    supportfixtures::RecordingServices recorded;
    auto services = DesktopServices::system();
    // Fixed clock, so the report copied by the click equals the one rebuilt below.
    services.now = recorded.make().now;
    SupportDiagnosticsPanel panel (supportfixtures::fullConfig());
    panel.setDesktopServices (services);

    click (panel, PanelButton::copyButton);
    const auto copied = juce::SystemClipboard::getTextFromClipboard();
    // The clipboard receives LF line ends; only the saved file gets CRLF.
    EXPECT_EQ (copied, panel.buildDiagnosticsReport());
    EXPECT_TRUE (copied.endsWith (")\n\n"));
}

} // namespace
} // namespace brindlewood::ui_pro::controls

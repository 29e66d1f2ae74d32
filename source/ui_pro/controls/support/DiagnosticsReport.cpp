/*
 * Builds the plain-text diagnostics report from the panel's config and the services clock, then
 * either puts it on the clipboard or saves it through the services' file dialog. The report uses
 * "\n" line ends, and the file write turns them into "\r\n".
 */
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

// The diagnostics report of the support panel, its copy to the clipboard and its save to a file.
namespace brindlewood::ui_pro::controls
{
namespace
{
    const juce::String lineEnd ("\n");
    const juce::String savedLineEnd ("\r\n");
    const char* const fileTimeFormat = "%Y%m%d-%H%M%S";
    constexpr int sampleRateDecimals = 1;
} // namespace

juce::String diagnosticsFileName (const juce::String& productName, juce::Time time)
{
    // Spaces are removed and the result is made legal. A product "A B" gives "AB-diagnostics-",
    // then the local time as year, month, day, a dash, hours, minutes and seconds, then ".txt".
    return juce::File::createLegalFileName (productName.removeCharacters (" ") + "-diagnostics-"
                                            + time.formatted (fileTimeFormat) + ".txt");
}

bool writeDiagnosticsFile (const juce::File& file, const juce::String& report)
{
    // A default File, which is what a cancelled dialog gives, writes nothing and returns false.
    if (file == juce::File())
        return false;
    // Written as UTF-8 without a byte-order mark, with each "\n" replaced by "\r\n".
    return file.replaceWithText (report, false, false, savedLineEnd.toRawUTF8());
}

juce::String SupportDiagnosticsPanel::buildDiagnosticsReport() const
{
    const auto& c = config;
    // Falls back to the system clock when no clock service is set, so tests can fix the time.
    const auto now = services.now ? services.now() : juce::Time::getCurrentTime();
    juce::String report;
    const auto line = [&report] (const juce::String& text) { report << text << lineEnd; };

    line ("=== " + c.productName + " " + c.version + " - Diagnostics ===");
    line ("Generated: " + now.toISO8601 (true));
    line ({});
    line ("[About]");
    line ("  Plugin       : " + c.productName + " v" + c.version);
    line ("  Format       : " + c.format);
    line ("  Architecture : " + c.architecture);
    line ("  Type         : " + c.pluginType);
    line ({});
    line ("[System]");
    line ("  OS          : " + c.osName);
    line ("  CPU         : " + c.cpuName);
    line ("  RAM         : " + juce::String (c.ramMb) + " MB");
    // An empty host name is reported as Standalone.
    line ("  Host        : " + (c.hostName.isEmpty() ? juce::String ("Standalone") : c.hostName));
    // One decimal place: 44100 reads "44100.0 Hz".
    line ("  Sample rate : " + juce::String (c.sampleRate, sampleRateDecimals) + " Hz");
    line ("  Buffer      : " + juce::String (c.bufferSize) + " samples");
    line ("  Channels    : " + c.channelLayout + " (in " + juce::String (c.numInputs) + " / out "
          + juce::String (c.numOutputs) + ")");
    line ({});
    return report;
}

void SupportDiagnosticsPanel::copyDiagnostics()
{
    if (services.copyText)
        services.copyText (buildDiagnosticsReport());
}

void SupportDiagnosticsPanel::doSaveDiagnostics()
{
    const auto now = services.now ? services.now() : juce::Time::getCurrentTime();
    // Proposes a file named for this moment in the user's home folder.
    const auto proposed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (diagnosticsFileName (config.productName, now));

    // The previous dialog, if still open, closes first; its completion never runs.
    fileChooser.reset();

    // The saved text is the report of the click, whenever the user confirms.
    const auto report = buildDiagnosticsReport();
    const FileDialogRequest request { "Save diagnostics", proposed, "*.txt",
                                      juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                          | juce::FileBrowserComponent::warnAboutOverwriting };

    // Without a file service, no dialog is shown and nothing is saved.
    if (services.chooseFile)
        fileChooser = services.chooseFile (request, [report] (const juce::File& chosen)
                                           {
                                               // A cancel delivers juce::File(), which writes
                                               // nothing.
                                               if (chosen != juce::File())
                                                   writeDiagnosticsFile (chosen, report);
                                           });
}

} // namespace brindlewood::ui_pro::controls

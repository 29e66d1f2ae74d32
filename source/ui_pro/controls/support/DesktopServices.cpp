/*
 * Provides the real desktop services and starts helper programs directly from an argument list,
 * never through a shell. Link and folder requests are checked first, then handed to xdg-open
 * through launchWithoutShell. Started processes live in a process-wide list that drops finished
 * ones on each new start and can be waited on at shutdown.
 */
#include "ui_pro/controls/support/DesktopServices.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
    const juce::String linkOpener ("xdg-open");
    constexpr juce::juce_wchar firstPrintable = 0x20;
    constexpr juce::juce_wchar deleteCharacter = 0x7f;

    /** Programs started without a shell, kept until they have ended so that they are reaped. */
    class LaunchedPrograms : public juce::DeletedAtShutdown
    {
    public:
        // Clears the singleton pointer so that a later getInstance creates a fresh list instead of
        // returning the deleted one.
        ~LaunchedPrograms() override { clearSingletonInstance(); }

        bool start (const juce::StringArray& arguments)
        {
            // Finished programs are dropped before each start, so the list holds only programs
            // still running or not yet checked.
            reapEnded();
            auto process = std::make_unique<juce::ChildProcess>();
            // No output pipes: the program writes to /dev/null and never blocks on us.
            if (! process->start (arguments, 0))
                return false;
            processes.push_back (std::move (process));
            return true;
        }

        bool waitForAll (int timeoutMs)
        {
            // One deadline covers all programs. With 1000 ms and a first program taking 700, the
            // second gets 300; a negative timeout counts as 0.
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
            for (auto& process : processes)
            {
                const auto now = juce::Time::getMillisecondCounter();
                if (! process->waitForProcessToFinish ((int) (deadline > now ? deadline - now : 0)))
                    return false;
            }
            // Cleared only when every program has ended; after a timeout the list keeps them for a
            // later wait.
            processes.clear();
            return true;
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (LaunchedPrograms)

    private:
        void reapEnded()
        {
            processes.erase (std::remove_if (processes.begin(), processes.end(),
                                             [] (const auto& p) { return ! p->isRunning(); }),
                             processes.end());
        }

        std::vector<std::unique_ptr<juce::ChildProcess>> processes;
    };

    JUCE_IMPLEMENT_SINGLETON (LaunchedPrograms)

    bool hasControlCharacters (const juce::String& text)
    {
        // Any character below space, or DEL, counts, so a tab or newline inside a link rejects it.
        for (auto c : text)
            if (c < firstPrintable || c == deleteCharacter)
                return true;
        return false;
    }

    bool startsWithScheme (const juce::String& target, const juce::String& prefix)
    {
        return target.startsWithIgnoreCase (prefix) && target.length() > prefix.length();
    }
} // namespace

DesktopServices DesktopServices::system()
{
    DesktopServices services;
    services.copyText = [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); };
    services.openLink = [] (const juce::String& target) { openLinkWithoutShell (target); };
    services.showFolder = [] (const juce::File& folder) { showFolderWithoutShell (folder); };
    services.chooseFile = [] (const FileDialogRequest& request, std::function<void (const juce::File&)> onChosen)
    {
        // The platform's dialog: zenity or kdialog when installed, else JUCE's own.
        auto chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.patterns,
                                                            true, false, nullptr);
        chooser->launchAsync (request.flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
                              { onChosen (finished.getResult()); });
        return chooser;
    };
    services.now = [] { return juce::Time::getCurrentTime(); };
    return services;
}

bool isOpenableLink (const juce::String& target)
{
    return (startsWithScheme (target, "https://") || startsWithScheme (target, "mailto:"))
           && ! hasControlCharacters (target);
}

bool launchWithoutShell (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments.contains ({}))
        return false; // JUCE drops empty arguments, which would shift the others
    return LaunchedPrograms::getInstance()->start (arguments);
}

bool openLinkWithoutShell (const juce::String& target)
{
    if (! isOpenableLink (target))
        return false;
    // The link is passed as a single argument, so characters such as & or ; in it reach xdg-open
    // literally.
    return launchWithoutShell ({ linkOpener, target });
}

bool showFolderWithoutShell (const juce::File& folder)
{
    if (folder == juce::File() || ! juce::File::isAbsolutePath (folder.getFullPathName()))
        return false;

    const auto shown = folder.isDirectory() ? folder : folder.getParentDirectory();
    if (! shown.isDirectory())
        return false;
    // The folder path is passed as one argument, so spaces in it need no quoting.
    return launchWithoutShell ({ linkOpener, shown.getFullPathName() });
}

bool waitForLaunchedPrograms (int timeoutMs)
{
    return LaunchedPrograms::getInstance()->waitForAll (timeoutMs);
}

} // namespace brindlewood::ui_pro::controls

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace brindlewood::ui_pro::controls
{

/** A file dialog to show: title, proposed file, patterns ("*.txt") and juce::FileBrowserComponent flags. */
struct FileDialogRequest
{
    juce::String title;       ///< Dialog title.
    juce::File initialFile;   ///< Proposed file (or folder).
    juce::String patterns;    ///< Wildcard patterns, e.g. "*.txt".
    int flags = 0;            ///< juce::FileBrowserComponent flags.
};

/** What the support panel asks of the desktop: the clipboard, web and e-mail links, the file
    manager, the save dialog and the clock. The panel calls these and nothing else of the platform,
    so tests can put observers in their place. Message thread only. */
struct DesktopServices
{
    /** Puts text on the system clipboard. */
    std::function<void (const juce::String& text)> copyText;
    /** Opens a link in the user's browser or mail program; called only with isOpenableLink targets. */
    std::function<void (const juce::String& target)> openLink;
    /** Shows a folder in the file manager. */
    std::function<void (const juce::File& folder)> showFolder;
    /** Opens a file dialog and returns the chooser that keeps it open (may be null); onChosen
        later gets the chosen file, or juce::File() when the user cancels. Deleting the chooser
        closes the dialog without calling onChosen. */
    std::function<std::unique_ptr<juce::FileChooser> (const FileDialogRequest& request,
                                                      std::function<void (const juce::File&)> onChosen)> chooseFile;
    /** The current local time. */
    std::function<juce::Time()> now;

    /** The real services: JUCE's clipboard, xdg-open started without a shell, JUCE's file
        chooser (zenity or kdialog when present, else JUCE's own dialog) and the system clock. */
    static DesktopServices system();
};

/** True for the link targets the panel opens: "https://" or "mailto:" (scheme in any case)
    followed by at least one character, with no control characters. */
bool isOpenableLink (const juce::String& target);

/** Starts a program with these arguments (the first is the program, looked up on PATH) directly,
    without a shell, and does not wait for it. False when it could not be started. */
bool launchWithoutShell (const juce::StringArray& arguments);

/** Opens an isOpenableLink target with xdg-open as a single argument; ignores anything else. */
bool openLinkWithoutShell (const juce::String& target);

/** Shows a folder with xdg-open: the folder when it is a directory, else its parent when that is
    a directory, else nothing (also for a relative or empty path). */
bool showFolderWithoutShell (const juce::File& folder);

/** Waits up to timeoutMs for every program started by launchWithoutShell; true when all ended. */
bool waitForLaunchedPrograms (int timeoutMs);

} // namespace brindlewood::ui_pro::controls

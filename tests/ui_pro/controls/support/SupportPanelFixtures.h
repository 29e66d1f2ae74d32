#pragma once

#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Shared set-up for the support panel tests: a full Config and services that record every call.
namespace brindlewood::ui_pro::controls::supportfixtures
{

/** Button order of SupportDiagnosticsPanel::getButtons. */
enum PanelButton : int { copyButton, saveButton, contactButton, emailButton, resetButton, folderButton,
                         manualButton, quickStartButton, closeButton };

/** 14 March 2026, 09:05:07.123 local time. */
inline juce::Time fixedTime() { return juce::Time (2026, 2, 14, 9, 5, 7, 123, true); }

inline SupportDiagnosticsPanel::Config fullConfig()
{
    SupportDiagnosticsPanel::Config c;
    c.productName = "Quenchlet";
    c.version = "1.0.0";
    c.format = "VST3";
    c.architecture = "x64";
    c.pluginType = "Adaptive spectral resonance control";
    c.osName = "Linux";
    c.cpuName = "Test CPU 3000";
    c.hostName = "Test Host";
    c.channelLayout = "Stereo";
    c.ramMb = 16384;
    c.numInputs = 2;
    c.numOutputs = 2;
    c.bufferSize = 512;
    c.sampleRate = 48000.0;
    c.supportUrl = "mailto:support@brindlewood.example";
    c.supportEmail = "support@brindlewood.example";
    c.userManualUrl = "https://brindlewood.example/manual";
    c.quickStartUrl = "https://brindlewood.example/start";
    return c;
}

/** Services that record what the panel asks for; the save dialog is held until the test answers it. */
struct RecordingServices
{
    juce::StringArray copied;
    juce::StringArray opened;
    juce::Array<juce::File> shownFolders;
    juce::String chooserTitle;
    juce::File chooserInitialFile;
    juce::String chooserPatterns;
    int chooserFlags = 0;
    int dialogsOpened = 0;
    std::function<void (const juce::File&)> answerDialog;
    juce::Time time = fixedTime();

    DesktopServices make()
    {
        DesktopServices s;
        s.copyText = [this] (const juce::String& text) { copied.add (text); };
        s.openLink = [this] (const juce::String& target) { opened.add (target); };
        s.showFolder = [this] (const juce::File& folder) { shownFolders.add (folder); };
        s.chooseFile = [this] (const FileDialogRequest& request, std::function<void (const juce::File&)> onChosen)
        {
            ++dialogsOpened;
            chooserTitle = request.title;
            chooserInitialFile = request.initialFile;
            chooserPatterns = request.patterns;
            chooserFlags = request.flags;
            answerDialog = std::move (onChosen);
            return std::unique_ptr<juce::FileChooser>();
        };
        s.now = [this] { return time; };
        return s;
    }
};

/** Sets TZ to UTC (so local times print with "Z") and restores it. */
struct UtcTimeZone
{
    UtcTimeZone() : old (juce::SystemStats::getEnvironmentVariable ("TZ", {})), hadOld (std::getenv ("TZ") != nullptr)
    {
        ::setenv ("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcTimeZone()
    {
        if (hadOld)
            ::setenv ("TZ", old.toRawUTF8(), 1);
        else
            ::unsetenv ("TZ");
        ::tzset();
    }
    juce::String old;
    bool hadOld;
};

/** Clicks a panel button the way a mouse release does (its onClick). */
inline void click (SupportDiagnosticsPanel& panel, PanelButton which)
{
    auto* button = panel.getButtons()[which];
    if (button->onClick)
        button->onClick();
}

} // namespace brindlewood::ui_pro::controls::supportfixtures

#pragma once

#include "ui_pro/controls/support/DesktopServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace brindlewood::ui_pro::controls
{

/** A full-size support sheet: header band, ABOUT, SYSTEM and PRIVACY cards, eight icon buttons
    (copy or save the diagnostics report, contact support, copy the e-mail address, reset,
    open the configuration folder, user manual, quick start) and a Close button. It lays itself
    out on a 1672 x 941 design and scales with its size. It knows nothing of the processor: the
    owner hands in every fact and link, and wires reset and close. Links open only for
    "https://" and "mailto:" targets, without a shell. Message thread only. */
class SupportDiagnosticsPanel : public juce::Component
{
public:
    /** Every fact and link the panel shows or uses. */
    struct Config
    {
        juce::String productName;    ///< Header title, ABOUT card, report and file name.
        juce::String version;        ///< Version text without a leading v.
        juce::String format;         ///< Plug-in format, e.g. "VST3".
        juce::String architecture;   ///< Processor architecture of the build, e.g. "x64".
        juce::String pluginType;     ///< One-line description of the product type.
        juce::String osName;         ///< Operating system name.
        juce::String cpuName;        ///< Processor model.
        juce::String hostName;       ///< Host application; empty means standalone.
        juce::String channelLayout;  ///< Channel layout text, e.g. "Stereo".
        int ramMb = 0;               ///< Physical memory in megabytes.
        int numInputs = 0;           ///< Input channel count.
        int numOutputs = 0;          ///< Output channel count.
        int bufferSize = 0;          ///< Block size in samples.
        double sampleRate = 0.0;     ///< Sample rate in Hz.
        juce::String supportUrl;     ///< Support page or mailto: link; empty makes its button inert.
        juce::String supportEmail;   ///< Support e-mail address; empty makes its button inert.
        juce::String userManualUrl;  ///< User manual page; empty makes its button inert.
        juce::String quickStartUrl;  ///< Quick start page; empty makes its button inert.
        juce::File configFolder;     ///< The plug-in's configuration folder.
    };

    /** A rounded action button with a line-art glyph and an upper-case label. */
    class IconActionButton : public juce::Button
    {
    public:
        /** Tones: normal, primary (accent fill) and danger (red outline and text). */
        enum Tone : int { normal = 0, primary = 1, danger = 2 };

        /** A button labelled `label` with glyph `icon` (0 to 7; 8 is none) in tone `tone`. */
        IconActionButton (const juce::String& label, int icon, int tone);
        ~IconActionButton() override;

        /** Glyph number, 0 to 8. */
        int getIcon() const noexcept { return icon; }
        /** Tone, see Tone. */
        int getTone() const noexcept { return tone; }

        void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    private:
        int icon;
        int tone;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconActionButton)
    };

    /** Stores the facts, loads the emblem and creates the nine buttons; sets no size. */
    explicit SupportDiagnosticsPanel (Config configToUse);
    /** Deletes an open save dialog first (its completion never runs), then the buttons and the emblem. */
    ~SupportDiagnosticsPanel() override;

    /** Replaces the clipboard, link, folder, dialog and clock services (by default the system's). */
    void setDesktopServices (DesktopServices newServices);

    /** The facts the panel was made with. */
    const Config& getConfig() const noexcept { return config; }

    /** The plain-text report of the facts and the current time; every line ends with one LF. */
    juce::String buildDiagnosticsReport() const;
    /** Puts the report on the clipboard. */
    void copyDiagnostics();

    /** The nine buttons in creation order: copy, save, contact, e-mail, reset, folder, manual,
        quick start, close. */
    juce::Array<IconActionButton*> getButtons() const;

    std::function<void()> onResetDsp;  ///< Reset DSP button; unset: the button does nothing.
    std::function<void()> onClose;     ///< Close button; unset: the button does nothing.

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void initButtons();
    void doSaveDiagnostics();
    void openLink (const juce::String& target) const;
    void openConfigFolder() const;

    void paintHeaderBand (juce::Graphics& g, juce::Rectangle<int> area, float s) const;
    void paintInfoRows (juce::Graphics& g, juce::Rectangle<int> card, float s, const juce::StringArray& labels,
                        const juce::StringArray& values) const;
    void paintPrivacyNote (juce::Graphics& g, juce::Rectangle<int> card, float s) const;

    Config config;
    DesktopServices services;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<IconActionButton> copyDiagnosticsButton, saveDiagnosticsButton, contactSupportButton,
        copyEmailButton, resetDspButton, openConfigFolderButton, userManualButton, quickStartButton, closeButton;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportDiagnosticsPanel)
};

/** The proposed diagnostics file name: the product name without spaces, made a legal file name,
    then "-diagnostics-", the time as %Y%m%d-%H%M%S and ".txt". */
juce::String diagnosticsFileName (const juce::String& productName, juce::Time time);

/** Writes the report to file as UTF-8 without a byte-order mark, every LF as CR LF, through a
    temporary file that then replaces the target whole. False when it could not be written. */
bool writeDiagnosticsFile (const juce::File& file, const juce::String& report);

} // namespace brindlewood::ui_pro::controls

/*
 * Builds the "support" gallery page. Its icon buttons are not live components: each cell is a
 * painting that creates an IconActionButton, sizes it to the cell and paints it with fixed hover
 * and down flags. This makes each state independent of the real mouse. The SupportDiagnosticsPanel
 * is then shown twice from a Config filled by demoConfig. The first uses that Config unchanged.
 * The second uses a copy with the host name cleared and a different sample rate.
 */
#include "Gallery.h"

#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

// The support and diagnostics panel at its design size and at the editor's opening size, and
// its icon buttons in every tone and state.
namespace
{
    using brindlewood::gallery::GallerySheet;
    using brindlewood::ui_pro::controls::SupportDiagnosticsPanel;

    // Size of each icon-button cell; every addButton call uses it.
    constexpr int buttonWidth = 240;
    constexpr int buttonHeight = 46;

    // Returns a fully filled Config by value, so every panel gets the same fixed content and the
    // caller may edit its own copy.
    SupportDiagnosticsPanel::Config demoConfig()
    {
        SupportDiagnosticsPanel::Config config;
        config.productName = "Quenchlet";
        config.version = "1.0.0";
        config.format = "VST3";
        config.architecture = "x64";
        config.pluginType = "Adaptive spectral resonance control";
        config.osName = "Linux";
        config.cpuName = "AMD Ryzen 7 5800X 8-Core Processor";
        config.hostName = "Bitwig Studio";
        config.channelLayout = "Stereo";
        config.ramMb = 32768;
        config.numInputs = 2;
        config.numOutputs = 2;
        config.bufferSize = 512;
        config.sampleRate = 48000.0;
        config.supportUrl = "mailto:support@brindlewood.example";
        config.supportEmail = "support@brindlewood.example";
        config.configFolder = juce::File ("/home/user/.config/Brindlewood/Quenchlet");
        return config;
    }

    /** One icon button painted in a fixed hover/down state. */
    void addButton (GallerySheet& sheet, const char* label, int icon, int tone, bool hover, bool down, const char* caption)
    {
        // [=] copies every argument into the lambda, so it does not refer to this function's
        // parameters after addButton returns.
        sheet.addPainting (buttonWidth, buttonHeight, caption, [=] (juce::Graphics& g, juce::Rectangle<float> area)
        {
            // A fresh button is constructed on each call of the painting lambda, from the copied
            // label, icon and tone.
            SupportDiagnosticsPanel::IconActionButton button (label, icon, tone);
            // The cell's float area is truncated to whole pixels for the button's size.
            button.setSize ((int) area.getWidth(), (int) area.getHeight());
            // Calling paintButton directly with the copied flags fixes the hover and down look,
            // whatever the mouse is doing.
            button.paintButton (g, hover, down);
        });
    }

    void buildSupport (GallerySheet& sheet)
    {
        sheet.row ("Icon buttons");
        addButton (sheet, "Copy Diagnostics", 0, 0, false, false, "normal");
        addButton (sheet, "Save Diagnostics", 1, 0, true, false, "normal, hover");
        addButton (sheet, "Contact Support", 2, 1, false, false, "primary");
        addButton (sheet, "Contact Support", 2, 1, false, true, "primary, down");
        // An empty row title splits the buttons into rows of four, four and three.
        sheet.row ({});
        addButton (sheet, "Copy Email", 3, 0, false, true, "normal, down");
        addButton (sheet, "Reset DSP", 4, 2, false, false, "danger");
        addButton (sheet, "Reset DSP", 4, 2, true, false, "danger, hover");
        addButton (sheet, "Close", 8, 0, false, false, "no glyph, centred");
        sheet.row ({});
        addButton (sheet, "Open Config Folder", 5, 0, false, false, "folder");
        addButton (sheet, "User Manual", 6, 0, false, false, "book");
        addButton (sheet, "Quick Start", 7, 0, false, false, "rocket");

        sheet.row ("Panel 1672 x 941");
        // Full 1672 x 941 size.
        sheet.add (std::make_unique<SupportDiagnosticsPanel> (demoConfig()), 1672, 941, "design size, s = 1");

        // A copy of the demo config with no host name and 44.1 kHz instead of 48 kHz; the original
        // is not changed.
        auto standalone = demoConfig();
        standalone.hostName = {};
        standalone.sampleRate = 44100.0;
        sheet.row ("Panel 836 x 434");
        // Width is exactly half the design width (836 = 1672 / 2), but 434 is less than half of
        // 941, so the aspect ratio differs from the first panel.
        sheet.add (std::make_unique<SupportDiagnosticsPanel> (standalone), 836, 434,
                   "the editor's opening size, standalone at 44.1 kHz");
    }

    // Registers the page under "support" during static initialisation.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("support", buildSupport);
} // namespace

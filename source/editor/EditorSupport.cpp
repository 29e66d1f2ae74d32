/*
 * Opens the support and diagnostics panel in the editor's overlay and builds its configuration.
 * openSupportPanel closes every other popup, creates the panel from makeSupportConfig and shows
 * it. The panel's close callback goes through closeSupportPanel, and the editor frees the panel
 * only when the overlay reports it closed.
 */
#include "editor/QuenchletEditor.h"

#include "editor/ProductInfo.h"

namespace brindlewood::quenchlet
{

void QuenchletEditor::openSupportPanel()
{
    // Also while a panel still slides out: it is deleted once the overlay reports it closed.
    if (supportPanel != nullptr)
        return;

    closePopupsOtherThan (Popup::supportPanel);
    supportPanel = std::make_unique<ui_pro::controls::SupportDiagnosticsPanel> (makeSupportConfig());
    supportPanel->onResetDsp = [this] { resetToInit(); };
    supportPanel->onClose = [this] { closeSupportPanel(); };
    overlay.show (supportPanel.get());
}

ui_pro::controls::SupportDiagnosticsPanel::Config QuenchletEditor::makeSupportConfig() const
{
    const auto& info = getProductInfo();
    const int numInputs = processor.getTotalNumInputChannels();
    const int numOutputs = processor.getTotalNumOutputChannels();

    ui_pro::controls::SupportDiagnosticsPanel::Config config;
    config.productName = info.name;
    config.version = info.version;
    config.format = processor.getPluginFormatName();
    config.architecture = "x64";
    config.pluginType = "Adaptive spectral resonance control";
    config.osName = juce::SystemStats::getOperatingSystemName();
    config.cpuName = juce::SystemStats::getCpuModel();
    config.hostName = processor.getHostName();
    // One input and one output is Mono, and up to two each is Stereo, so two inputs with one
    // output also count as Stereo. Anything larger shows inputs.outputs, for example 6 and 6 give
    // 6.6.
    if (numInputs <= 1 && numOutputs <= 1)
        config.channelLayout = "Mono";
    else if (numInputs <= 2 && numOutputs <= 2)
        config.channelLayout = "Stereo";
    else
        config.channelLayout = juce::String (numInputs) + "." + juce::String (numOutputs);
    config.ramMb = juce::SystemStats::getMemorySizeInMegabytes();
    config.numInputs = numInputs;
    config.numOutputs = numOutputs;
    config.bufferSize = processor.getBlockSize();
    config.sampleRate = processor.getSampleRate();
    config.supportUrl = info.supportUrl;
    config.supportEmail = MakerAddresses::supportEmail;
    config.userManualUrl = info.userManualUrl;
    config.quickStartUrl = info.quickStartUrl;
    // The folder is two nested folders below the user application data directory.
    config.configFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Brindlewood")
                              .getChildFile ("Quenchlet");
    return config;
}

} // namespace brindlewood::quenchlet

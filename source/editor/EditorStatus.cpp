/*
 * Keeps the footer's chips, level meters and version label up to date from the processor.
 * configureFooter places the chips and sets starting values once. updateStatusDisplays runs on
 * each timer tick: it reads sample rate, latency, CPU load and per-channel levels, converts levels
 * through meterGainFromDb, and re-derives the output mode.
 */
#include "editor/QuenchletEditor.h"

#include "editor/ProductInfo.h"
#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

#include <algorithm>
#include <cmath>

// The footer: its status chips, the level meters and the version, and the status refresh that
// the timer runs.
namespace brindlewood::quenchlet
{
namespace
{
    using namespace ui_pro;

    constexpr int stereoAccent = 16;
    const juce::Colour inputMeterColour { 0xff5d666b };

    // Meters show up to +12 dB (the kit meter's amber and red segments); -96 dB and below is empty.
    constexpr float meterFloorDb = -96.0f;
    constexpr float meterCeilingDb = 12.0f;
} // namespace

float meterGainFromDb (float decibels)
{
    if (! std::isfinite (decibels) || decibels <= meterFloorDb)
        return 0.0f;
    // Initialised once, on the first call.
    static const float ceilingGain = std::pow (10.0f, meterCeilingDb / 20.0f);
    return std::clamp (std::pow (10.0f, decibels / 20.0f), 0.0f, ceilingGain);
}

void QuenchletEditor::configureFooter()
{
    footer.addItem (latencyChip, { 124, 6, 80, 44 });
    footer.addItem (sampleRateChip, { 212, 6, 100, 44 });
    footer.addItem (outputModeChip, { 1370, 6, 130, 44 });
    footer.addItem (cpuChip, { 1510, 6, 72, 44 });

    oversampling.setFixedFactor (1);

    updateOutputModeDisplay();
    outputModeChip.setKnobVisible (false);

    cpuChip.setUsagePercent (0.0f);

    inputMeters.setColours (inputMeterColour, inputMeterColour);
    // updateLanePanels later recolours these for the mid-side and left-right layouts.
    outputMeters.setColours (accentColour (stereoAccent), accentColour (stereoAccent));
    inputMeters.setLevels (0.0f, 0.0f);
    outputMeters.setLevels (0.0f, 0.0f);

    versionLabel.setText ("v" + getProductInfo().version, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, palette()[PaletteColour::textPrimary]);
    versionLabel.setJustificationType (juce::Justification::centredRight);
    versionLabel.setFont (makeFont (typography().versionLabelHeight));
    versionLabel.setInterceptsMouseClicks (false, false);
}

void QuenchletEditor::updateStatusDisplays()
{
    updateOutputModeDisplay();

    const auto sampleRate = processor.getSampleRate();
    // A rate of 0 or below falls back to the control's default rate and shows zero latency, which
    // also avoids dividing by zero.
    sampleRateChip.setSampleRate (sampleRate > 0.0 ? sampleRate : controls::SampleRateControl::defaultSampleRateHz);
    // Converts samples to milliseconds; 512 samples at 48000 Hz gives about 10.67 ms.
    latencyChip.setLatencyMs (sampleRate > 0.0 ? (float) processor.getLatencySamples() * 1000.0f / (float) sampleRate
                                               : 0.0f);
    cpuChip.setUsagePercent (processor.getCpuLoadPercent());

    inputMeters.setLevels (meterGainFromDb (processor.getInputLevelDb (0)), meterGainFromDb (processor.getInputLevelDb (1)));
    outputMeters.setLevels (meterGainFromDb (processor.getOutputLevelDb (0)), meterGainFromDb (processor.getOutputLevelDb (1)));
}

void QuenchletEditor::updateOutputModeDisplay()
{
    constexpr int mono = 0, stereo = 1, multi = 2;
    const auto channels = processor.getTotalNumOutputChannels();
    // One channel or fewer is mono and three or more is multi. Only exactly two channels consult
    // isOutputMono, so a two-channel output can still show mono.
    const auto mode = channels <= 1 ? mono : channels >= 3 ? multi : (processor.isOutputMono() ? mono : stereo);
    outputModeChip.setMode (mode);
}

} // namespace brindlewood::quenchlet

/*
 * Builds the "status-chips" gallery page. The first part is a window preview whose footer bar
 * holds one of each chip. Then each chip type gets a row showing it fresh, at ordinary values, at
 * inputs past the usual range, at a cramped width where that applies, and disabled. Every
 * sheet.add and addToBar returns a reference to the typed control, so a single setter can be
 * chained onto the call. A chip that needs a value and then setEnabled (false) is first bound to a
 * named reference. The page function reaches the gallery only through the namespace-scope
 * registrar at the end.
 */
#include "Gallery.h"
#include "WindowPreview.h"

#include "ui_pro/controls/chips/CpuUsageControl.h"
#include "ui_pro/controls/chips/LatencyControl.h"
#include "ui_pro/controls/chips/OutputModeControl.h"
#include "ui_pro/controls/chips/SampleRateControl.h"

#include <limits>

// The footer's status chips: load, latency, sample rate and output mode, in their states.
namespace
{
    using brindlewood::gallery::GallerySheet;
    using brindlewood::gallery::WindowPreview;
    using namespace brindlewood::ui_pro::controls;

    // Shared by every chip on the page; with the footer bar 56 px tall, a 6 px top offset leaves 6
    // + 44 + 6 = 56, so the chips fill the bar's height.
    constexpr int chipHeight = 44;

    void buildStatusChips (GallerySheet& sheet)
    {
        sheet.row ("In the footer");
        // The preview is 560 x 80 with its bar at (12, 12, 536, 56), leaving a 12 px margin on
        // each side (12 + 536 + 12 = 560, 12 + 56 + 12 = 80); the sheet cell is given the same 560
        // x 80.
        auto& footer = sheet.add (std::make_unique<WindowPreview> (560, 80, juce::Rectangle<int> (12, 12, 536, 56)),
                                  560, 80, "sample rate, latency, CPU and output mode on the footer strip");
        // Bounds are in bar coordinates, and each chip starts 8 px after the previous one ends (6
        // + 82 + 8 = 96, 96 + 86 + 8 = 190, 190 + 72 + 8 = 270); the widths match the per-chip
        // rows below.
        footer.addToBar (std::make_unique<SampleRateControl>(), { 6, 6, 82, chipHeight })
            .setSampleRate (44100.0);
        footer.addToBar (std::make_unique<LatencyControl>(), { 96, 6, 86, chipHeight }).setLatencyMs (34.83f);
        footer.addToBar (std::make_unique<CpuUsageControl>(), { 190, 6, 72, chipHeight }).setUsagePercent (3.4f);
        // No setter is called, so this chip shows whatever its constructor leaves.
        footer.addToBar (std::make_unique<OutputModeControl>(), { 270, 6, 174, chipHeight });

        sheet.row ("CPU");
        // Calling no setter shows the control's initial reading.
        sheet.add (std::make_unique<CpuUsageControl>(), 72, chipHeight, "fresh: 0.0%");
        sheet.add (std::make_unique<CpuUsageControl>(), 72, chipHeight, "12.34").setUsagePercent (12.34f);
        // 1500 percent and NaN feed the setter values outside an ordinary percentage.
        sheet.add (std::make_unique<CpuUsageControl>(), 72, chipHeight, "1500: capped").setUsagePercent (1500.0f);
        sheet.add (std::make_unique<CpuUsageControl>(), 72, chipHeight, "NaN")
            .setUsagePercent (std::numeric_limits<float>::quiet_NaN());
        // A value is set before disabling, so the disabled chip shows a reading other than the
        // initial one.
        auto& cpuOff = sheet.add (std::make_unique<CpuUsageControl>(), 72, chipHeight, "disabled");
        cpuOff.setUsagePercent (7.5f);
        cpuOff.setEnabled (false);
        // Only 14 px wide, against the 72 used elsewhere in the row, to show the chip with too
        // little room.
        sheet.add (std::make_unique<CpuUsageControl>(), 14, chipHeight, "14 wide: no text").setUsagePercent (50.0f);

        sheet.row ("Latency");
        sheet.add (std::make_unique<LatencyControl>(), 86, chipHeight, "fresh");
        sheet.add (std::make_unique<LatencyControl>(), 86, chipHeight, "8.7 ms").setLatencyMs (8.71f);
        sheet.add (std::make_unique<LatencyControl>(), 86, chipHeight, "69.7 ms").setLatencyMs (69.66f);
        // 5000 ms is far past the other latency values on the row.
        sheet.add (std::make_unique<LatencyControl>(), 86, chipHeight, "capped").setLatencyMs (5000.0f);
        auto& latencyOff = sheet.add (std::make_unique<LatencyControl>(), 86, chipHeight, "disabled");
        latencyOff.setLatencyMs (32.0f);
        latencyOff.setEnabled (false);

        sheet.row ("Sample rate");
        sheet.add (std::make_unique<SampleRateControl>(), 82, chipHeight, "fresh: 48 kHz");
        sheet.add (std::make_unique<SampleRateControl>(), 82, chipHeight, "44.1 kHz").setSampleRate (44100.0);
        sheet.add (std::make_unique<SampleRateControl>(), 82, chipHeight, "384 kHz").setSampleRate (384000.0);
        // 500 Hz is far below the other sample rates on the row.
        sheet.add (std::make_unique<SampleRateControl>(), 82, chipHeight, "500 Hz: 1.0").setSampleRate (500.0);
        auto& rateOff = sheet.add (std::make_unique<SampleRateControl>(), 82, chipHeight, "disabled");
        rateOff.setSampleRate (96000.0);
        rateOff.setEnabled (false);

        sheet.row ("Output mode");
        sheet.add (std::make_unique<OutputModeControl>(), 174, chipHeight, "stereo, knob shown");
        // Mode indices are passed as plain integers; 0, 2 and 7 are the only ones this page sets.
        sheet.add (std::make_unique<OutputModeControl>(), 174, chipHeight, "mono").setMode (0);
        // 44 px narrower than the other output-mode chips (130 against 174), with the knob turned
        // off.
        auto& hidden = sheet.add (std::make_unique<OutputModeControl>(), 130, chipHeight, "130 wide, knob hidden");
        hidden.setKnobVisible (false);
        sheet.add (std::make_unique<OutputModeControl>(), 174, chipHeight, "mode 7: no name").setMode (7);
        auto& modeOff = sheet.add (std::make_unique<OutputModeControl>(), 174, chipHeight, "disabled");
        modeOff.setMode (2);
        modeOff.setEnabled (false);
    }

    // Built at namespace scope, so the page is registered under "status-chips" during static
    // initialisation, before any test code runs.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("status-chips", buildStatusChips);
} // namespace

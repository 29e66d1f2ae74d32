/*
 * Registers a "meters" gallery page whose builder lays out SmallMeter and MeterPair cells on a
 * GallerySheet. Each cell gets a fixed level given in decibels, which gainOfDb turns into linear
 * gain. The rows cover levels from -48 to +12 dB, a set of accent colours at one level, a meter
 * whose clock is driven by hand to show its fall, and pairs at preview and footer size. Each cell
 * is configured once, right after sheet.add returns a reference to it.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/meters/MeterPair.h"
#include "ui_pro/controls/meters/SmallMeter.h"

#include <cmath>

// Level meters at several levels and colours, a falling meter, and meter pairs at footer size.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using namespace brindlewood::ui_pro::controls;

    const juce::Colour inputColour { 0xff5d666b }; // the editor's input meters
    // Accent shared by every output meter on the page, in the colour row, the output pair and the
    // footer output.
    constexpr int outputAccentIndex = 16;

    // Converts decibels to linear amplitude as 10^(db/20): -6 dB gives about 0.501, 0 dB gives 1
    // and +6 dB about 1.995, so the positive rows pass levels above 1.
    float gainOfDb (float db)
    {
        return std::pow (10.0f, db / 20.0f);
    }

    void buildMeters (GallerySheet& sheet)
    {
        sheet.row ("Small meter levels");
        for (const float db : { -48.0f, -30.0f, -18.0f, -6.0f, 0.0f, 2.0f, 6.0f, 12.0f })
        {
            auto& meter = sheet.add (std::make_unique<SmallMeter>(), 150, 8,
                                     juce::String (db, 0) + " dB");
            meter.setColour (inputColour);
            meter.setLevel (gainOfDb (db));
        }

        sheet.row ("Bar colours at -9 dB");
        for (const int accentIndex : { 0, 3, 6, 9, 12, outputAccentIndex })
        {
            auto& meter = sheet.add (std::make_unique<SmallMeter>(), 150, 8, "accent " + juce::String (accentIndex));
            meter.setColour (ui::accentColour (accentIndex));
            meter.setLevel (gainOfDb (-9.0f));
        }
        // No setColour call, so this cell keeps the colour a SmallMeter starts with, next to the
        // accent row for comparison.
        auto& defaultColour = sheet.add (std::make_unique<SmallMeter>(), 150, 8, "default colour");
        defaultColour.setLevel (gainOfDb (-9.0f));

        sheet.row ("Falling");
        for (const double afterMs : { 0.0, 250.0, 500.0, 1000.0 })
        {
            auto& meter = sheet.add (std::make_unique<SmallMeter>(), 150, 8,
                                     "0 dB, then silence " + juce::String ((int) afterMs) + " ms later");
            // Each meter gets its own hand-set clock: it reads 1000 ms when the full-scale level
            // is set and afterMs later when silence is set, e.g. 1250 for the 250 ms cell.
            double nowMs = 1000.0;
            meter.setClock ([&nowMs] { return nowMs; });
            meter.setColour (inputColour);
            meter.setLevel (1.0f);
            nowMs += afterMs;
            // For the 0 ms cell no silence is set, so it shows the full-scale level just as it was
            // set.
            if (afterMs > 0.0)
                meter.setLevel (0.0f);
            // Replaces the clock that captures nowMs by reference, because nowMs goes out of scope
            // at the end of this iteration while the meter lives on.
            meter.setClock ([] { return 1.0; });
        }

        sheet.row ("Meter pairs");
        auto& input = sheet.add (std::make_unique<MeterPair> ("IN L", "IN R"), 240, 40, "input, silence");
        input.setColours (inputColour, inputColour);
        input.setLevels (0.0f, 0.0f);
        auto& output = sheet.add (std::make_unique<MeterPair> ("OUT L", "OUT R"), 240, 40, "output, -6 / -14 dB");
        output.setColours (ui::accentColour (outputAccentIndex), ui::accentColour (outputAccentIndex));
        output.setLevels (gainOfDb (-6.0f), gainOfDb (-14.0f));
        auto& hot = sheet.add (std::make_unique<MeterPair> ("OUT L", "OUT R"), 240, 40, "output, +3 / +9 dB");
        hot.setColours (ui::accentColour (3), ui::accentColour (6));
        hot.setLevels (gainOfDb (3.0f), gainOfDb (9.0f));

        sheet.row ("Footer size 505 x 48");
        auto& footerIn = sheet.add (std::make_unique<MeterPair> ("IN L", "IN R"), 505, 48, "input");
        footerIn.setColours (inputColour, inputColour);
        footerIn.setLevels (gainOfDb (-12.5f), gainOfDb (-15.0f));
        auto& footerOut = sheet.add (std::make_unique<MeterPair> ("OUT L", "OUT R"), 505, 48, "output");
        footerOut.setColours (ui::accentColour (outputAccentIndex), ui::accentColour (outputAccentIndex));
        footerOut.setLevels (gainOfDb (-3.2f), gainOfDb (-0.4f));
    }

    // Static registrar, so the page is listed under "meters" during static initialisation of this
    // translation unit.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("meters", buildMeters);
} // namespace

#include "ui_pro/controls/meters/SmallMeter.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float floorDb = -48.0f;
    constexpr float ceilingDb = 12.0f;
    constexpr float rangeDb = ceilingDb - floorDb;
    constexpr float silentGain = 0.000001f;
    constexpr float fallDbPerSecond = 36.0f;
    constexpr double millisecondsPerSecond = 1000.0;

    constexpr int segmentCount = 24;
    constexpr float amberFromDb = 0.0f;
    constexpr float redFromDb = 6.0f;
    constexpr float wideSegmentPitch = 3.0f; // wider pitches leave a 1-pixel gap
    constexpr float trackOutset = 1.5f;
    constexpr float trackRadius = 2.0f;
    constexpr float highlightAlpha = 0.1f;
    constexpr float highlightWidthFraction = 0.3f;
    const juce::Colour defaultBarColour { 0xff6a7178 };
    const juce::Colour unlitColour { 0xff0c1014 };

    /** How many segments a level lights: all that the picture depends on besides the colour. */
    int litSegments (float levelDb)
    {
        return (int) std::round (juce::jlimit (0.0f, 1.0f, (levelDb - floorDb) / rangeDb) * (float) segmentCount);
    }
} // namespace

float gainToMeterDb (float linearGain)
{
    // A NaN fails every comparison and would stick in the display: non-finite reads as silence.
    if (! std::isfinite (linearGain) || linearGain <= silentGain)
        return floorDb;
    return juce::jlimit (floorDb, ceilingDb, 20.0f * std::log10 (linearGain));
}

SmallMeter::SmallMeter()
    : levelDb (floorDb), barColour (defaultBarColour), clock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
    setInterceptsMouseClicks (false, false);
}

SmallMeter::~SmallMeter() = default;

void SmallMeter::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

void SmallMeter::setLevel (float linearGain)
{
    const double now = clock();
    // A clock that steps back counts as no time passed rather than lifting the display.
    const double elapsedSeconds = lastUpdateMs > 0.0 ? juce::jmax (0.0, now - lastUpdateMs) / millisecondsPerSecond
                                                     : 0.0;
    lastUpdateMs = now;

    const float target = gainToMeterDb (linearGain);
    const auto litBefore = litSegments (levelDb);
    if (target > levelDb)
        levelDb = target;
    else
        levelDb = juce::jmax (levelDb - fallDbPerSecond * (float) elapsedSeconds, target);
    // Meters update 30 times a second and mostly stay within a segment: repaint only when the
    // lit segments change, and only the segments that changed.
    const auto litAfter = litSegments (levelDb);
    if (litAfter != litBefore)
        repaint (segmentsArea (juce::jmin (litBefore, litAfter), juce::jmax (litBefore, litAfter)));
}

juce::Rectangle<int> SmallMeter::segmentsArea (int first, int end) const
{
    // A pixel of antialiasing on either side; the track behind them is repainted with them.
    const auto pitch = (float) getWidth() / (float) segmentCount;
    const auto left = (float) first * pitch - 1.0f, right = (float) end * pitch + 1.0f;
    return juce::Rectangle<float> (left, 0.0f, right - left, (float) getHeight()).getSmallestIntegerContainer()
        .getIntersection (getLocalBounds());
}

void SmallMeter::setColour (juce::Colour newBarColour)
{
    if (newBarColour == barColour)
        return;
    barColour = newBarColour;
    repaint();
}

void SmallMeter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    paintMeterTrack (g, { x - trackOutset, y - trackOutset, juce::jmax (w + 2.0f * trackOutset, 0.0f),
                          juce::jmax (h + 2.0f * trackOutset, 0.0f) },
                     trackRadius);

    const int lit = litSegments (levelDb);
    const float pitch = w / (float) segmentCount;
    const float segmentWidth = juce::jmax (pitch - (pitch > wideSegmentPitch ? 1.0f : 0.0f), 1.0f);
    const auto& colours = palette();

    for (int i = 0; i < segmentCount; ++i)
    {
        const juce::Rectangle<float> segment (x + (float) i * pitch, y, segmentWidth, h);
        if (i >= lit)
        {
            g.setColour (unlitColour);
            g.fillRect (segment);
            continue;
        }

        const float segmentTopDb = (float) (i + 1) / (float) segmentCount * rangeDb + floorDb;
        g.setColour (segmentTopDb >= redFromDb     ? colours[PaletteColour::dangerRed]
                     : segmentTopDb >= amberFromDb ? colours[PaletteColour::warningAmber]
                                                   : barColour);
        g.fillRect (segment);
        g.setColour (juce::Colours::white.withAlpha (highlightAlpha));
        g.fillRect (segment.withWidth (juce::jmax (highlightWidthFraction * segmentWidth, 1.0f)));
    }
}

} // namespace brindlewood::ui_pro::controls

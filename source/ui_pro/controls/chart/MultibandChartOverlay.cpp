/*
 * Lays two crossover handles over a chart to split its width into low, mid and high bands. Two
 * frequency tags follow the handle lines, and three mix tags sit at heights that show each band's
 * percentage. Both handle drags and tag drags end in crossoverMoved, which moves the handle,
 * re-applies the half-octave spacing limits, places the tags and reports the new frequency. Clicks
 * select the band under the pointer. Vertical drags on a mix tag set that band's percent. The
 * handles span the overlay's full width, so their line columns are overlay columns too.
 */
#include "ui_pro/controls/chart/MultibandChartOverlay.h"

#include "ui_pro/controls/chart/ChartOverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    using namespace chart_overlay;

    const juce::Colour defaultOuterBandColour { 0xff8a92a0 };
    const juce::Colour defaultMidBandColour { 0xfff67f2d };
} // namespace

MultibandChartOverlay::MultibandChartOverlay()
    : bandColours { defaultOuterBandColour, defaultMidBandColour, defaultOuterBandColour }
{
    // Lets the frequency tags and mix drawing reach past the component's edges.
    setPaintingIsUnclipped (true);

    // setKind(1) first moves the high handle to its 2500 Hz preference; the next two lines then
    // park both handles at the axis ends, while the limits are still the whole axis.
    handles[0].setKind (0);
    handles[1].setKind (1);
    handles[0].setFrequency (axisMinHz);
    handles[1].setFrequency (axisMaxHz);
    for (auto& handle : handles)
    {
        addAndMakeVisible (handle);
        handle.onDragStart = [this]
        {
            // Each handle's gesture start and end are forwarded as overlay-level crossover drag
            // callbacks.
            if (onCrossoverDragStarted)
                onCrossoverDragStarted();
        };
        handle.onDragEnd = [this]
        {
            if (onCrossoverDragEnded)
                onCrossoverDragEnded();
        };
    }

    tags[0].setFrequency (axisMinHz);
    tags[1].setFrequency (axisMaxHz);
    for (int i = 0; i < 2; ++i)
    {
        auto& tag = tags[(size_t) i];
        auto& handle = handles[(size_t) i];
        tag.setPaintingIsUnclipped (true);
        addAndMakeVisible (tag);
        // A tag gesture calls its handle's callbacks, so dragging a tag reports exactly like
        // dragging the handle.
        tag.onDragStart = [&handle]
        {
            if (handle.onDragStart)
                handle.onDragStart();
        };
        tag.onDragEnd = [&handle]
        {
            if (handle.onDragEnd)
                handle.onDragEnd();
        };
        tag.onDrag = [this, i] (int x) { tagDragged (i, x); };
        // The handle's change callback is replaced here with crossoverMoved, which tagDragged also
        // invokes.
        handle.onFrequencyChanged = [this, i] (float hz) { crossoverMoved (i, hz); };
    }

    // This applies the half-octave spacing to the starting positions.
    updateCrossoverLimits();
}

MultibandChartOverlay::~MultibandChartOverlay() = default;

void MultibandChartOverlay::setCrossoverFrequencies (float lowHz, float highHz)
{
    // Both limits are opened to the whole axis first, so that a jump of both crossovers (an A/B
    // switch, a paste, undo) is not clamped against the other crossover's old position.
    for (auto& handle : handles)
        handle.setAllowedRange (axisMinHz, axisMaxHz);
    // Once limits are re-applied, the low handle gives way: with 1000 and 1200 Hz requested, the
    // low handle is limited to 1200 / 1.4142135, about 848.5 Hz, and the high one keeps 1200.
    handles[0].setFrequency (lowHz);
    handles[1].setFrequency (highHz);
    updateCrossoverLimits();

    // Tags take each handle's clamped value, not the raw request.
    for (size_t i = 0; i < tags.size(); ++i)
        tags[i].setFrequency (handles[i].getFrequency());
    positionFrequencyTag (0);
    positionFrequencyTag (1);
    repaint();
}

float MultibandChartOverlay::getLowCrossover() const
{
    return handles[0].getFrequency();
}

float MultibandChartOverlay::getHighCrossover() const
{
    return handles[1].getFrequency();
}

bool MultibandChartOverlay::isValidBand (Band band) noexcept
{
    return band == Band::low || band == Band::mid || band == Band::high;
}

void MultibandChartOverlay::setBandMix (Band band, float percent)
{
    // NaN and out-of-range band values are ignored; other percents are clamped, so 150 becomes
    // 100.
    if (! isValidBand (band) || std::isnan (percent))
        return;
    const auto clamped = std::clamp (percent, 0.0f, 100.0f);
    auto& stored = bandMix[(size_t) band];
    if (clamped == stored)
        return;
    stored = clamped;
    repaint();
}

float MultibandChartOverlay::getBandMix (Band band) const
{
    return isValidBand (band) ? bandMix[(size_t) band] : 0.0f;
}

void MultibandChartOverlay::setSelectedBand (Band band)
{
    if (band == selectedBand)
        return;
    selectedBand = band;
    repaint();
}

void MultibandChartOverlay::setBandColours (juce::Colour low, juce::Colour mid, juce::Colour high)
{
    bandColours = { low, mid, high };
    repaint();
}

juce::Colour MultibandChartOverlay::getBandColour (Band band) const
{
    // An invalid band gets a default-constructed colour.
    return isValidBand (band) ? bandColours[(size_t) band] : juce::Colour();
}

juce::Rectangle<float> MultibandChartOverlay::getMixTagBounds (int band, float lowX, float highX) const
{
    band = std::clamp (band, 0, 2);
    const auto width = (float) getWidth();
    const auto span = bandSpan (band, lowX, highX, width);
    const auto start = span.start;
    const auto end = span.end;

    // Full mix puts the tag's top at 0, and no mix puts it at the placement height: with a 218 px
    // overlay (200 usable), 75% gives a top of 50.
    const auto top = (1.0f - bandMix[(size_t) band] / 100.0f) * placementHeight (getHeight());
    const auto centred = (start + end) / 2.0f - mixTagWidth / 2.0f;
    // Centred in the band, kept inside the band and the overlay while the band is wide enough;
    // a band narrower than the tag starts it at the band's left edge.
    const auto left = start > centred
                          ? start
                          : std::min (centred, std::max (start, std::min (width - mixTagWidth, end - mixTagWidth)));
    // In a 400 px overlay, a band from 100 to 300 centres the tag at 168, inside the allowed
    // 100..236. A band from 100 to 140 centres it at 88, left of its start, so it starts at 100.
    return { left, top, mixTagWidth, mixTagHeight };
}

int MultibandChartOverlay::mixTagAt (juce::Point<int> point) const
{
    const auto lowX = (float) handles[0].getLineX();
    const auto highX = (float) handles[1].getLineX();
    // Bands are tested low to high, so where tags overlap the lower band wins.
    for (int band = 0; band < 3; ++band)
        if (getMixTagBounds (band, lowX, highX).contains (point.toFloat()))
            return band;
    return -1;
}

void MultibandChartOverlay::updateCrossoverLimits()
{
    // The low handle is limited first, using the high handle's current frequency. The high handle
    // then uses the low handle's possibly clamped value, so the two stay at least a factor of
    // 1.4142135 apart.
    handles[0].setAllowedRange (axisMinHz, handles[1].getFrequency() / halfOctaveRatio);
    handles[1].setAllowedRange (handles[0].getFrequency() * halfOctaveRatio, axisMaxHz);
}

void MultibandChartOverlay::positionFrequencyTag (int index)
{
    const auto i = (size_t) std::clamp (index, 0, 1);
    // The tag is centred on the handle's line column. That column is an overlay column because
    // each handle starts at x = 0.
    tags[i].setBounds (handles[i].getLineX() - frequencyTagWidth / 2, frequencyTagTop, frequencyTagWidth,
                       frequencyTagHeight);
}

void MultibandChartOverlay::crossoverMoved (int index, float hz)
{
    const auto i = (size_t) index;
    // For a handle drag this matches the frequency the handle already holds; for a tag drag, it is
    // what moves the handle.
    handles[i].setFrequency (hz);
    updateCrossoverLimits();
    tags[i].setFrequency (hz);
    positionFrequencyTag (0);
    positionFrequencyTag (1);

    // The guard is taken before the callback, which may delete the overlay.
    juce::Component::SafePointer<MultibandChartOverlay> self (this);
    // Index 0 reports as the low crossover; any other index reports as the high one.
    const auto& callback = index == 0 ? onLowCrossoverChanged : onHighCrossoverChanged;
    if (callback)
        callback (hz);
    if (self != nullptr)
        repaint();
}

void MultibandChartOverlay::tagDragged (int index, int x)
{
    // The x is divided by the overlay width and clamped to 0..1, then mapped onto the full axis: x
    // = 200 in a 400 px overlay gives about 632 Hz before the handle's limits clamp it.
    const auto t = std::clamp ((float) x / (float) std::max (getWidth(), 1), 0.0f, 1.0f);
    auto& handle = handles[(size_t) index];
    const auto hz = handle.clampToLimits (DraggableCrossoverHandle::normalisedToFrequency (t, axisMinHz, axisMaxHz));
    // Like a handle drag, a tag drag reports only changes.
    if (hz == handle.getFrequency())
        return;
    // This is crossoverMoved, which the constructor installed, so tag drags share the handle path.
    if (handle.onFrequencyChanged)
        handle.onFrequencyChanged (hz);
}

void MultibandChartOverlay::resized()
{
    const auto w = getWidth();
    for (auto& handle : handles)
    {
        // Each handle fills the width and only the height between the two edge strips.
        handle.setBounds (0, edgeStrip, w, paintHeight (getHeight()));
        // setRange resets each handle's limits to the whole axis; the spacing limits are put back
        // right after the loop.
        handle.setRange ({ axisMinHz, axisMaxHz, axisMinHz, axisMaxHz });
    }
    updateCrossoverLimits();
    positionFrequencyTag (0);
    positionFrequencyTag (1);
}

void MultibandChartOverlay::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    const auto point = event.getPosition();
    // A hit on a mix tag starts a mix drag and takes priority over band selection.
    if (const auto band = mixTagAt (point); band >= 0)
    {
        mixDragBand = band;
        if (onBandMixDragStarted)
            onBandMixDragStarted ((Band) band);
        return;
    }
    if (! getLocalBounds().contains (point))
        return;

    const auto x = (float) point.x;
    // An x exactly on a line column counts as the mid band.
    const auto band = x < (float) handles[0].getLineX()    ? Band::low
                      : x > (float) handles[1].getLineX() ? Band::high
                                                          : Band::mid;
    // Clicking the band that is already selected reports nothing.
    if (band == selectedBand)
        return;
    selectedBand = band;
    juce::Component::SafePointer<MultibandChartOverlay> self (this);
    if (onBandSelected)
        onBandSelected (band);
    if (self != nullptr)
        repaint();
}

void MultibandChartOverlay::mouseDrag (const juce::MouseEvent& event)
{
    if (mixDragBand < 0 || ! isEnabled())
        return;
    const auto usable = (float) placementHeight (getHeight());
    // The pointer is measured from the top edge strip: with a 218 px overlay (200 usable), y = 59
    // gives (200 - 50) * 100 / 200 = 75%.
    const auto percent = std::clamp ((usable - (event.position.y - (float) edgeStrip)) * 100.0f / usable, 0.0f, 100.0f);
    auto& stored = bandMix[(size_t) mixDragBand];
    juce::Component::SafePointer<MultibandChartOverlay> self (this);
    // Only a changed percent is stored and reported, but the tag repaints either way.
    if (percent != stored)
    {
        stored = percent;
        if (onBandMixChanged)
            onBandMixChanged ((Band) mixDragBand, percent);
    }
    if (self != nullptr)
        repaint();
}

void MultibandChartOverlay::mouseUp (const juce::MouseEvent&)
{
    const auto band = mixDragBand;
    // The drag is cleared before the end callback runs, so a re-entrant event sees no drag in
    // progress.
    mixDragBand = -1;
    if (band >= 0 && onBandMixDragEnded)
        onBandMixDragEnded ((Band) band);
}

bool MultibandChartOverlay::hitTest (int x, int y)
{
    // The strips above and below the handles let clicks through to the chart, except on a mix tag.
    return (y >= edgeStrip && y < getHeight() - edgeStrip) || mixTagAt ({ x, y }) >= 0;
}

juce::MouseCursor MultibandChartOverlay::getMouseCursor()
{
    // Over a mix tag the cursor shows vertical resizing, which matches the mix drag.
    return mixTagAt (getMouseXYRelative()) >= 0 ? juce::MouseCursor::UpDownResizeCursor
                                                : juce::MouseCursor::NormalCursor;
}

} // namespace brindlewood::ui_pro::controls

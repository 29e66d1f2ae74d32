// The chart overlay's child components: the hit-forwarding crossover handle and the frequency tag.
#include "ui_pro/controls/chart/MultibandChartOverlay.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/chart/ChartOverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    using namespace chart_overlay;

    constexpr float kiloHz = 1000.0f;
    constexpr float tenKiloHz = 10000.0f;
    // Kilohertz labels show two decimals below 10 kHz and one from there up, so 2500 Hz reads
    // "2.50 kHz" and 12500 Hz reads "12.5 kHz".
    constexpr int kiloHzDecimalsBelowTen = 2;
    constexpr int kiloHzDecimalsFromTen = 1;
    constexpr float plateInset = 0.5f;
    constexpr float plateCorner = 4.0f;
    constexpr float plateOutlineAlpha = 0.85f;
    constexpr float textFontHeight = 12.0f;
    const juce::Colour plateOutlineColour { 0xff8a92a0 };
} // namespace

MultibandChartOverlay::HitForwardingHandle::~HitForwardingHandle() = default;

bool MultibandChartOverlay::HitForwardingHandle::hitTest (int x, int y)
{
    // A handle spans the whole chart, so without this test it would take every click. Outside its
    // grab bounds the event falls through to whatever lies beneath.
    return getGrabBounds().contains (x, y);
}

MultibandChartOverlay::FrequencyTag::FrequencyTag()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

MultibandChartOverlay::FrequencyTag::~FrequencyTag() = default;

void MultibandChartOverlay::FrequencyTag::setFrequency (float hz)
{
    // The comparison is exact: any change, however small, repaints, and an equal value does
    // nothing.
    if (hz == frequency)
        return;
    frequency = hz;
    repaint();
}

juce::String MultibandChartOverlay::FrequencyTag::textForFrequency (float hz)
{
    // The range test is negated so that NaN also reads "Create band". The parked ends themselves
    // lie outside this open range, so they read "Create band" too.
    if (! (hz > parkedLowHz && hz < parkedHighHz))
        return "Create band";
    // A value just under 1000 stays in the Hz branch: 999.6 Hz rounds and prints "1000 Hz".
    if (hz >= kiloHz)
        return juce::String (hz / kiloHz, hz < tenKiloHz ? kiloHzDecimalsBelowTen : kiloHzDecimalsFromTen) + " kHz";
    return juce::String ((int) std::nearbyint (hz)) + " Hz";
}

void MultibandChartOverlay::FrequencyTag::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The plate is inset by half a pixel and made one pixel smaller, so a stroke centred on its
    // edge stays inside the component. Sizes below one pixel clamp to 0.
    const juce::Rectangle<float> plate { plateInset, plateInset, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f) };
    g.setColour (tagPlateColour);
    g.fillRoundedRectangle (plate, plateCorner);
    g.setColour (plateOutlineColour.withAlpha (plateOutlineAlpha));
    g.drawRoundedRectangle (plate, plateCorner, strokeWidths().outline);

    // The label reads upwards: the text box is the tag turned a quarter turn about its centre.
    const auto cx = w / 2.0f;
    const auto cy = h / 2.0f;
    const auto round = [] (float v) { return (int) std::nearbyint (v); };
    // The saved state undoes the rotation when paint returns.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, cx, cy));
    g.setColour (tagTextColour);
    g.setFont (makeBoldFont (textFontHeight));
    // For the 22 x 74 tag (cx 11, cy 37), the unrotated text box is (-26, 26, 74, 22). It is
    // centred on the tag, and the transform stands it upright over the tag.
    g.drawFittedText (getText(), { round (cx - h / 2.0f), round (cy - w / 2.0f), round (h), round (w) },
                      juce::Justification::centred, 1);
}

void MultibandChartOverlay::FrequencyTag::mouseDown (const juce::MouseEvent& event)
{
    // A disabled tag ignores the press and leaves pressed false, so no drag or end callback
    // follows from it.
    if (! isEnabled())
        return;
    // This stores where in the tag the press landed, so a drag can report the tag's centre rather
    // than the pointer.
    dragOffsetX = event.x;
    pressed = true;
    if (onDragStart)
        onDragStart();
}

void MultibandChartOverlay::FrequencyTag::mouseDrag (const juce::MouseEvent& event)
{
    if (! pressed || ! isEnabled() || ! onDrag)
        return;
    const auto* parent = getParentComponent();
    // Without a parent, the tag's local x stands in for the parent column. Example: pressed 5 px
    // from the tag's left edge with the pointer at parent column 300, the tag's left edge is 295
    // and the reported centre is 295 + frequencyTagWidth / 2.
    const auto parentX = parent != nullptr ? parent->getLocalPoint (this, event.getPosition()).x : event.x;
    // Report the column of the tag's centre line wherever the tag was grabbed.
    onDrag (parentX - dragOffsetX + frequencyTagWidth / 2);
}

void MultibandChartOverlay::FrequencyTag::mouseUp (const juce::MouseEvent&)
{
    // Only a release that ends an accepted press ends the gesture, so starts and ends pair up.
    if (! pressed)
        return;
    pressed = false;
    if (onDragEnd)
        onDragEnd();
}

} // namespace brindlewood::ui_pro::controls

/*
 * Lays out two rows, each a caption label, a SmallMeter and a dB readout the pair paints itself.
 * setLevels feeds both meters and copies each meter's shown level into readoutDb, repainting a
 * readout only when its text changes. Readout rectangles derive from the meter bounds that resized
 * sets, so they follow the meters.
 */
#include "ui_pro/controls/meters/MeterPair.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

#include <utility>

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Below the silent threshold, so both readouts show "-" until the first setLevels.
    constexpr float initialReadoutDb = -60.0f;
    // SmallMeter's floor is -48 dB, so a meter resting at its floor reads "-".
    constexpr float silentReadoutDb = -47.9f;
    constexpr float captionFontHeight = 10.0f;
    constexpr float readoutFontHeight = 9.5f;

    // Layout: rows share the height less a 2-pixel margin above and below; captions sit in a
    // fixed column at the left, readouts in a fixed column at the right of the meters.
    constexpr int verticalMargin = 2;
    constexpr int captionX = 4;
    constexpr int captionWidth = 36;
    constexpr int meterX = 46;
    constexpr int reservedWidth = 96; // caption column plus readout column
    constexpr int readoutGap = 6;
    constexpr int readoutWidth = 40;
    constexpr int readoutOverhang = 4; // above and below the meter
} // namespace

juce::String meterReadoutText (float readoutDb)
{
    // Negated greater-than so a NaN readout also gives "-".
    if (! (readoutDb > silentReadoutDb))
        return "-";
    return juce::String (readoutDb, 1);
}

MeterPair::MeterPair (const juce::String& caption0, const juce::String& caption1)
    : readoutDb { initialReadoutDb, initialReadoutDb }
{
    // The pair and its captions let every click pass through.
    setInterceptsMouseClicks (false, false);
    const juce::String texts[] = { caption0, caption1 };
    for (size_t i = 0; i < meters.size(); ++i)
    {
        addAndMakeVisible (meters[i]);
        auto& caption = captions[i];
        addAndMakeVisible (caption);
        caption.setText (texts[i], juce::dontSendNotification);
        caption.setColour (juce::Label::textColourId, palette()[PaletteColour::textPrimary]);
        caption.setJustificationType (juce::Justification::centredLeft);
        caption.setFont (makeBoldFont (captionFontHeight));
        caption.setBorderSize (juce::BorderSize<int> (0));
        caption.setInterceptsMouseClicks (false, false);
    }
}

MeterPair::~MeterPair() = default;

void MeterPair::setLevels (float gain0, float gain1)
{
    const float gains[] = { gain0, gain1 };
    for (size_t i = 0; i < meters.size(); ++i)
    {
        meters[i].setLevel (gains[i]);
        // The readouts change far less often than the levels: repaint one only when its text
        // does (the meters repaint themselves).
        const auto before = std::exchange (readoutDb[i], meters[i].getLevelDb());
        // Numbers are compared first so text formatting runs only when the level moved; e.g. -60
        // to -48 both read "-" and skip the repaint.
        if (readoutDb[i] != before && meterReadoutText (readoutDb[i]) != meterReadoutText (before))
            repaint (readoutArea (i));
    }
}

juce::Rectangle<int> MeterPair::readoutArea (size_t row) const
{
    const auto meter = meters[row].getBounds();
    return { meter.getRight() + readoutGap, meter.getY() - readoutOverhang, readoutWidth, meter.getHeight() + 2 * readoutOverhang };
}

void MeterPair::setColours (juce::Colour colour0, juce::Colour colour1)
{
    meters[0].setColour (colour0);
    meters[1].setColour (colour1);
}

void MeterPair::setClock (const SmallMeter::Clock& clock)
{
    for (auto& meter : meters)
        meter.setClock (clock);
}

float MeterPair::getReadoutDb (int row) const
{
    // Out-of-range rows clamp to 0 or 1; row 5 reads row 1.
    return readoutDb[(size_t) juce::jlimit (0, 1, row)];
}

const SmallMeter& MeterPair::getMeter (int row) const
{
    return meters[(size_t) juce::jlimit (0, 1, row)];
}

const juce::Label& MeterPair::getCaption (int row) const
{
    return captions[(size_t) juce::jlimit (0, 1, row)];
}

void MeterPair::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY();
    // E.g. height 40 leaves 36 after the margins, rows of 18; each meter is 9 high and starts 4
    // pixels (row / 4) into its row.
    const int row = juce::jmax ((bounds.getHeight() - 2 * verticalMargin) / 2, 0);
    const int meterHeight = juce::jmax (row / 2, 1);
    // With width w the meter ends at w - 50 and its readout at w - 4.
    const int meterWidth = juce::jmax (bounds.getWidth() - reservedWidth, 1);

    for (int i = 0; i < 2; ++i)
    {
        const int rowTop = y + i * row + verticalMargin;
        captions[(size_t) i].setBounds (x + captionX, rowTop, captionWidth, row);
        meters[(size_t) i].setBounds (x + meterX, rowTop + row / 4, meterWidth, meterHeight);
    }
}

// Only the readouts are drawn here; captions and meters are children that paint themselves.
void MeterPair::paint (juce::Graphics& g)
{
    g.setFont (makeFont (readoutFontHeight));
    g.setColour (palette()[PaletteColour::textSecondary]);
    for (size_t i = 0; i < meters.size(); ++i)
        g.drawText (meterReadoutText (readoutDb[i]), readoutArea (i), juce::Justification::centredLeft, true);
}

} // namespace brindlewood::ui_pro::controls

/*
 * The editor's top bar. paint runs paintBackground, a layered gradient body with grain, shade and
 * edge lines, and then paintTexts, which draws the emblem, caption, title and subtitle over it.
 * The setters only store a string and repaint; the texts are laid out again on every paint from
 * fixed pixel constants. The bar's size is used only to centre the emblem and caption vertically
 * and the title block horizontally. Item handling goes through bar_items exactly as in the footer,
 * and resized only re-applies the stored rectangles.
 */
#include "ui_pro/layout/HeaderBar.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/NoiseTextures.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/layout/KitEmblem.h"

#include <algorithm>

namespace brindlewood::ui_pro::layout
{
namespace
{
    constexpr float gradientBrighten = 0.05f;
    constexpr float gradientDarken = 0.1f;
    constexpr double gradientMidStop = 0.5;
    constexpr float grainOpacity = 0.022f;
    constexpr float bottomShadowAlpha = 0.4f;
    constexpr float bottomHighlightAlpha = 0.04f;
    constexpr float topHighlightAlpha = 0.05f;

    constexpr int logoLeft = 29;
    constexpr int logoSize = 30;
    constexpr int captionLeft = 68;
    constexpr int captionWidth = 190;
    constexpr int titleBlockWidth = 520;
    constexpr int titleTop = 8;
    constexpr int titleHeight = 32;
    constexpr int subtitleTop = 40;
    constexpr int subtitleHeight = 20;
    constexpr float maxTitleFontHeight = 30.0f;
} // namespace

// createKitEmblem can return null; paintTexts checks for that and skips the emblem.
HeaderBar::HeaderBar() : logo (createKitEmblem()) {}

HeaderBar::~HeaderBar() = default;

void HeaderBar::setBrandCaption (juce::String caption)
{
    brandCaption = std::move (caption);
    repaint();
}

void HeaderBar::setTitle (juce::String newTitle)
{
    title = std::move (newTitle);
    repaint();
}

void HeaderBar::setSubtitle (juce::String newSubtitle)
{
    subtitle = std::move (newSubtitle);
    repaint();
}

void HeaderBar::addItem (juce::Component& component, juce::Rectangle<int> bounds)
{
    bar_items::add (*this, items, component, bounds);
}

void HeaderBar::removeItem (juce::Component* component)
{
    bar_items::remove (*this, items, component);
}

void HeaderBar::clearItems()
{
    bar_items::clear (*this, items);
}

juce::Rectangle<int> HeaderBar::getItemBounds (const juce::Component* component) const
{
    return bar_items::boundsOf (items, component);
}

juce::Rectangle<int> HeaderBar::getContentBounds() const
{
    const auto& metrics = componentMetrics();
    return bar_items::insetContent (getLocalBounds(), metrics.headerContentInsetX, metrics.headerContentInsetY);
}

void HeaderBar::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintTexts (g);
}

void HeaderBar::paintBackground (juce::Graphics& g) const
{
    const auto b = getLocalBounds();
    const auto bf = b.toFloat();
    const auto base = palette()[PaletteColour::darkestFill];

    g.setColour (base);
    g.fillRect (b);

    const auto centreX = bf.getX() + 0.5f * bf.getWidth();
    // A vertical gradient, because both ends share centreX: slightly brighter than base at the
    // top, back to base at the midpoint stop, darker at the bottom.
    juce::ColourGradient gradient (base.brighter (gradientBrighten), centreX, bf.getY(), base.darker (gradientDarken),
                                   centreX, bf.getBottom(), false);
    gradient.addColour (gradientMidStop, base);
    g.setGradientFill (gradient);
    g.fillRect (bf);

    // Grain and inner shade come after the gradient so they tint it rather than being covered by
    // it.
    paintGrain (g, bf, 0.0f, grainOpacity);
    paintInnerShade (g, bf, 0.0f);

    const auto right = (float) b.getRight();
    g.setColour (juce::Colours::black.withAlpha (bottomShadowAlpha));
    // A dark line on the last row with a faint highlight on the row above it, plus a faint
    // highlight on the top row, give the bar a lifted edge against the content below.
    g.drawHorizontalLine (b.getBottom() - 1, 0.0f, right);
    g.setColour (juce::Colours::white.withAlpha (bottomHighlightAlpha));
    g.drawHorizontalLine (b.getBottom() - 2, 0.0f, right);
    g.setColour (juce::Colours::white.withAlpha (topHighlightAlpha));
    g.drawHorizontalLine (0, 0.0f, right);
}

void HeaderBar::paintTexts (juce::Graphics& g) const
{
    const auto b = getLocalBounds();
    const auto h = b.getHeight();
    const auto& colours = palette();
    const auto& type = typography();

    if (logo != nullptr)
        logo->drawWithin (g, { (float) logoLeft, (float) ((h - logoSize) / 2), (float) logoSize, (float) logoSize },
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

    g.setColour (colours[PaletteColour::textPrimary]);
    g.setFont (makeBoldFont (type.headerCaptionHeight));
    // The final true lets drawText end a caption wider than 190 pixels with an ellipsis instead of
    // overrunning it.
    g.drawText (brandCaption.toUpperCase(), captionLeft, 0, captionWidth, h, juce::Justification::centredLeft, true);

    // The 520-pixel title block is centred on the bar, so a 1000-pixel bar puts it at x = 240. A
    // bar narrower than 520 gives a negative x, and the block stays centred.
    const auto titleLeft = b.getX() + (b.getWidth() - titleBlockWidth) / 2;
    // The typography height is capped at 30 so the bold title fits its 32-pixel row.
    g.setFont (makeBoldFont (std::min (type.headerTitleHeight, maxTitleFontHeight)));
    g.drawText (title, titleLeft, titleTop, titleBlockWidth, titleHeight, juce::Justification::centred, true);

    g.setColour (colours[PaletteColour::textSecondary]);
    g.setFont (makeFont (type.headerSubtitleHeight));
    g.drawText (subtitle.toUpperCase(), titleLeft, subtitleTop, titleBlockWidth, subtitleHeight,
                juce::Justification::centred, true);
}

void HeaderBar::resized()
{
    bar_items::place (*this, items);
}

} // namespace brindlewood::ui_pro::layout

/*
 * Checks where PresetSelector places its PresetBrowserPopup and at what scale, with
 * placePresetBrowser as the underlying calculation. At scale 1 the browser is 1052 x 660, 8 below
 * the strip, centred under it (halving down) and kept 12 inside the host's edges. EditorLikeWindow
 * draws the design canvas scaled and centred as an editor does. The tests open the browser at
 * several window sizes, resize while it is open, map a click through the transforms, and feed
 * small hosts and degenerate scales.
 */
#include "ui_pro/controls/presets/PresetBrowserPlacement.h"
#include "ui_pro/controls/presets/PresetBrowserPopup.h"
#include "ui_pro/controls/presets/PresetSelector.h"

#include "ui_pro/DesignTokens.h"

#include "helpers/UiTestSupport.h"

#include <limits>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::mouseEventAt;

constexpr int canvasWidth = 1672;   // the editor's design canvas
constexpr int canvasHeight = 868;

// Ids run from 0 to count - 1, and names are zero-padded to two digits, for example "Preset 03".
std::vector<PresetEntry> numberedEntries (int count)
{
    std::vector<PresetEntry> list;
    for (int i = 0; i < count; ++i)
    {
        PresetEntry e;
        e.id = i;
        e.name = "Preset " + juce::String (i).paddedLeft ('0', 2);
        list.push_back (e);
    }
    return list;
}

/** Like the editor: a window whose design canvas (1672 x 868) is drawn scaled and centred, with
    the preset strip in the header slot. */
struct EditorLikeWindow : juce::Component
{
    explicit EditorLikeWindow (int width, int height)
    {
        addAndMakeVisible (canvas);
        canvas.addAndMakeVisible (selector);
        canvas.setBounds (0, 0, canvasWidth, canvasHeight);
        // The selector takes slot 1 of the header row, whose rectangle comes from the design
        // tokens.
        selector.setBounds (headerSlotRects().slot (1));
        setSize (width, height);
    }

    void resized() override
    {
        // The scale is the smaller of the two ratios so that the whole canvas fits, with a floor
        // of 0.01 so that an empty window still gets a positive scale; 836 x 434 gives 0.5 both
        // ways.
        const float s = juce::jmax (0.01f, juce::jmin ((float) getHeight() / canvasHeight, (float) getWidth() / canvasWidth));
        const int sw = juce::roundToInt (s * canvasWidth);
        const int sh = juce::roundToInt (s * canvasHeight);
        // The leftover space is halved in integers to centre the canvas; for 1200 x 623, sh =
        // round(0.7177 * 868) = 623, so both offsets are 0.
        canvas.setTransform (juce::AffineTransform::scale (s).translated ((float) ((getWidth() - sw) / 2),
                                                                          (float) ((getHeight() - sh) / 2)));
    }

    juce::Rectangle<float> browserArea()
    {
        auto* popup = selector.getBrowser();
        // This maps the popup's bounds through every transform into window pixels, and it is empty
        // while no browser is open.
        return popup == nullptr ? juce::Rectangle<float>() : getLocalArea (popup, popup->getLocalBounds().toFloat());
    }

    juce::Component canvas;
    PresetSelector selector;
};

// ---------------------------------------------------------------------------------------------
// Placement

TEST (PresetBrowserPlacement, CentresUnderTheStripInsideTheHostAtOneToOne)
{
    struct Case { const char* name; juce::Rectangle<int> strip; int expectedX, expectedY; };
    // The header slot's centre is 1108 + 143 = 1251, and 1251 - 526 = 725 would end at 1777, past
    // 1672 - 12 = 1660, so x clamps to 1660 - 1052 = 608; y = 18 + 32 + 8 = 58. The strip at 0
    // gives 75 - 526, which clamps up to the 12 margin.
    const Case cases[] = {
        { "header slot: clamped to the right margin", { 1108, 18, 286, 32 }, 608, 58 },
        { "strip at x 1500", { 1500, 18, 150, 32 }, 608, 58 },
        { "strip at x 0", { 0, 18, 150, 32 }, 12, 58 },
        { "centred", { 700, 40, 200, 20 }, 274, 68 },      // 700 + 100 - 526
        { "odd width halves down", { 700, 40, 201, 20 }, 274, 68 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component host;
        host.setSize (1672, 951);
        PresetSelector selector;
        host.addAndMakeVisible (selector);
        selector.setBounds (c.strip);
        selector.openBrowser();
        auto* popup = selector.getBrowser();
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (popup->getParentComponent(), &host);
        EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (c.expectedX, c.expectedY, 1052, 660));
        // The popup must lie above every sibling and be the host's last child, so it paints over
        // the rest of the host.
        EXPECT_TRUE (popup->isAlwaysOnTop());
        EXPECT_EQ (host.getIndexOfChildComponent (popup), host.getNumChildComponents() - 1);
    }
}

TEST (PresetBrowserPlacement, AParentlessSelectorHostsTheBrowserItself)
{
    PresetSelector selector;
    selector.setSize (300, 32);
    selector.openBrowser();
    ASSERT_NE (selector.getBrowser(), nullptr);
    // With no parent the selector hosts the popup itself; the centre 150 - 526 is below 12, so x =
    // 12, and y = 32 + 8 = 40.
    EXPECT_EQ (selector.getBrowser()->getParentComponent(), &selector);
    // The design width stands in for the host: centred under the strip, at least 12 from the left.
    EXPECT_EQ (selector.getBrowser()->getBounds(), juce::Rectangle<int> (12, 40, 1052, 660));
}

TEST (PresetBrowserPlacement, TheBrowserFitsInsideTheEditorAtEverySize)
{
    struct Case { int width, height; float expectedScale; };
    // The scale is the window width over 1672; each listed size keeps the canvas's aspect, so the
    // height gives the same ratio.
    const Case cases[] = {
        { 836, 434, 0.5f },      // the opening size (smallest)
        { 1672, 868, 1.0f },
        { 1200, 623, 1200.0f / 1672.0f },
        { 3344, 1736, 2.0f },    // the largest size
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EditorLikeWindow window (c.width, c.height);
        window.selector.openBrowser();
        const auto area = window.browserArea();
        const auto strip = window.getLocalArea (&window.selector, window.selector.getLocalBounds().toFloat());

        EXPECT_TRUE (window.getLocalBounds().toFloat().contains (area)) << area.toString();
        EXPECT_NEAR (area.getWidth(), 1052.0f * c.expectedScale, 0.01f);
        EXPECT_NEAR (area.getHeight(), 660.0f * c.expectedScale, 0.01f);
        // The tolerance allows half a scaled pixel of rounding in the 8-pixel gap.
        EXPECT_NEAR (area.getY(), strip.getBottom() + 8.0f * c.expectedScale, 0.51f * c.expectedScale + 0.01f);
        // The 12-pixel right margin is scaled too, and up to 1 pixel of rounding is allowed.
        EXPECT_NEAR (area.getRight(), (float) c.width - 12.0f * c.expectedScale, 1.0f);   // against the right margin
    }
}

TEST (PresetBrowserPlacement, ReplacesTheBrowserWhenTheEditorIsResized)
{
    EditorLikeWindow window (836, 434);
    window.selector.openBrowser();
    for (const auto& size : { juce::Point<int> (3344, 1736), juce::Point<int> (836, 434), juce::Point<int> (2508, 1302) })
    {
        SCOPED_TRACE (size.toString());
        window.setSize (size.x, size.y);
        const auto area = window.browserArea();
        EXPECT_TRUE (window.getLocalBounds().toFloat().contains (area)) << area.toString();
        // The width ratio must follow each new window size, so the browser is placed again on
        // every resize.
        EXPECT_NEAR (area.getWidth() / 1052.0f, (float) size.x / canvasWidth, 0.001f);
    }
    window.selector.closeBrowser();
    // After closing, a resize must leave the window with only its canvas as a child.
    window.setSize (836, 434);   // no browser, no listener left behind
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST (PresetBrowserPlacement, ClicksReachTheScaledBrowserInItsOwnPixels)
{
    EditorLikeWindow window (836, 434);
    window.selector.setPresets (numberedEntries (3));
    window.selector.openBrowser();
    auto* popup = window.selector.getBrowser();
    ASSERT_NE (popup, nullptr);
    // A point of the window maps to browser pixels through the browser's transform.
    const auto inBrowser = popup->getLocalPoint (&window, window.browserArea().getPosition() + juce::Point<float> (200.0f, 69.0f));
    EXPECT_NEAR (inBrowser.x, 400.0f, 0.01f);
    EXPECT_NEAR (inBrowser.y, 138.0f, 0.01f);
    // A release at that point must highlight the entry whose id is 1.
    popup->mouseUp (mouseEventAt (*popup, inBrowser));
    EXPECT_EQ (window.selector.getHighlightedId(), 1);
}

TEST (PresetBrowserPlacement, AHostTooSmallForTheScaledBrowserShrinksIt)
{
    // A strip at scale 1 in a host only 700 x 400: the browser shrinks to fit with its margins.
    const auto placement = placePresetBrowser ({ 100, 10, 286, 32 }, 1.0f, { 0, 0, 700, 400 });
    // 1052 cannot fit in 700, so the scale drops below 1; the area must stay within the 12
    // margins, which are 676 x 376 of room, with 0.01 trimmed for float error.
    const auto area = placement.areaInHost();
    EXPECT_LT (placement.scale, 1.0f);
    EXPECT_TRUE (juce::Rectangle<float> (12, 12, 676, 376).contains (area.reduced (0.01f))) << area.toString();
}

TEST (PresetBrowserPlacement, DegenerateScalesCountAsOne)
{
    // Zero, negative, infinite and NaN scales all fall back to 1 and give the same 608, 58 origin
    // as the header-slot case.
    for (const float scale : { 0.0f, -2.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (scale);
        const auto placement = placePresetBrowser ({ 1108, 18, 286, 32 }, scale, { 0, 0, 1672, 951 });
        EXPECT_EQ (placement.scale, 1.0f);
        EXPECT_EQ (placement.originInHost, juce::Point<float> (608.0f, 58.0f));
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls

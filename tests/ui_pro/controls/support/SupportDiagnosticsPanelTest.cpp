/*
 * Tests the support panel's layout math, its nine buttons and what each does, and its painting.
 * Layout tests check supportPanelScale and layOutSupportPanel against exact rectangles at three
 * sizes, then compare the bounds the panel gives its buttons after setSize. Behaviour tests use a
 * fixture with recording services and click buttons through their onClick, checking which service
 * or callback each reaches and which link targets are refused. Painting tests render buttons or
 * the panel into images and sample pixels away from text, with small colour tolerances.
 */
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"
#include "ui_pro/controls/support/SupportPanelLayout.h"

#include "ui_pro/DesignTokens.h"

#include "SupportPanelFixtures.h"
#include "helpers/UiTestSupport.h"

#include <limits>

namespace brindlewood::ui_pro::controls
{
namespace
{
using supportfixtures::click;
using supportfixtures::PanelButton;
using ui_pro::test::coloursNear;

using Rect = juce::Rectangle<int>;

// ---------------------------------------------------------------------------------------------
// Geometry

TEST (SupportPanelLayout, ScaleIsTheSmallerRatioAndOneForEmptySizes)
{
    // Expected scale is the smaller of width/1672 and height/941, and 1 when either size is not
    // positive; 836 by 434 gives min(0.5, 0.461) = 434/941.
    struct Case { int w, h; float expected; };
    const Case cases[] = {
        { 1672, 941, 1.0f }, { 836, 941, 0.5f }, { 3344, 1882, 2.0f }, { 836, 434, 434.0f / 941.0f },
        { 0, 941, 1.0f }, { 1672, 0, 1.0f }, { -5, 100, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_FLOAT_EQ (supportPanelScale (c.w, c.h), c.expected);
    }
}

// One expected layout: three cards and the button strip, four x positions shared by two rows of
// four buttons, the rows' y, one button size, and the close button on its own.
struct GeometryCase
{
    int width, height;
    Rect about, system, privacy, strip;
    int buttonXs[4];
    int row1, row2, buttonWidth, buttonHeight;
    Rect close;
};

class SupportPanelGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P (SupportPanelGeometry, CardsStripAndButtonsSitWhereTheScaledDesignPutsThem)
{
    const auto& c = GetParam();
    const auto layout = layOutSupportPanel (c.width, c.height);
    EXPECT_EQ (layout.aboutCard, c.about);
    EXPECT_EQ (layout.systemCard, c.system);
    EXPECT_EQ (layout.privacyCard, c.privacy);
    EXPECT_EQ (layout.buttonStrip, c.strip);

    SupportDiagnosticsPanel panel (supportfixtures::fullConfig());
    panel.setSize (c.width, c.height);
    const auto buttons = panel.getButtons();
    // The first eight buttons form two rows of four: i % 4 picks the column and the first four sit
    // on row1.
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (buttons[i]->getButtonText());
        EXPECT_EQ (buttons[i]->getBounds(), Rect (c.buttonXs[i % 4], i < 4 ? c.row1 : c.row2, c.buttonWidth, c.buttonHeight));
        // Every button must fit inside the strip at every tested size.
        EXPECT_TRUE (c.strip.contains (buttons[i]->getBounds()));
    }
    EXPECT_EQ (buttons[PanelButton::closeButton]->getBounds(), c.close);
    EXPECT_TRUE (c.strip.contains (c.close));
}

// At s = 0.5 each design length is halved and truncated, so the 389-wide buttons become 194 and x
// = 40 becomes 20.
INSTANTIATE_TEST_SUITE_P (
    Sizes, SupportPanelGeometry,
    ::testing::Values (
        // Design size, s = 1.
        GeometryCase { 1672, 941, { 40, 110, 787, 196 }, { 845, 110, 787, 507 }, { 40, 629, 1592, 88 },
                       { 40, 731, 1592, 192 }, { 40, 441, 842, 1243 }, 745, 803, 389, 46, { 726, 865, 220, 44 } },
        // Half width, s = 0.5: integer lengths truncate (S(14) = 7, S(46) = 23).
        GeometryCase { 836, 941, { 20, 55, 393, 98 }, { 422, 55, 393, 724 }, { 20, 785, 796, 44 },
                       { 20, 836, 796, 96 }, { 20, 220, 420, 620 }, 843, 872, 194, 23, { 363, 903, 110, 22 } },
        // The editor's opening size, s = 434 / 941.
        GeometryCase { 836, 434, { 18, 50, 396, 90 }, { 422, 50, 396, 239 }, { 18, 294, 800, 40 },
                       { 18, 340, 800, 86 }, { 18, 219, 420, 621 }, 346, 372, 196, 21, { 367, 400, 101, 20 } }));

// ---------------------------------------------------------------------------------------------
// Buttons

TEST (SupportDiagnosticsPanel, ButtonsHaveTheirLabelsGlyphsAndTones)
{
    // icon is the glyph index and tone a value of IconActionButton::Tone; only Contact Support and
    // Reset DSP differ from the normal tone.
    struct Case { const char* label; int icon, tone; };
    const Case cases[] = {
        { "Copy Diagnostics", 0, 0 }, { "Save Diagnostics", 1, 0 }, { "Contact Support", 2, 1 }, { "Copy Email", 3, 0 },
        { "Reset DSP", 4, 2 }, { "Open Config Folder", 5, 0 }, { "User Manual", 6, 0 }, { "Quick Start", 7, 0 },
        { "Close", 8, 0 },
    };
    SupportDiagnosticsPanel panel (supportfixtures::fullConfig());
    const auto buttons = panel.getButtons();
    ASSERT_EQ (buttons.size(), 9);
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE (cases[i].label);
        EXPECT_EQ (buttons[i]->getButtonText(), cases[i].label);
        EXPECT_EQ (buttons[i]->getIcon(), cases[i].icon);
        EXPECT_EQ (buttons[i]->getTone(), cases[i].tone);
        // getButtons order matches child order, so the i-th button is the i-th child.
        EXPECT_EQ (panel.getIndexOfChildComponent (buttons[i]), i);
        EXPECT_TRUE (buttons[i]->isEnabled());
        EXPECT_TRUE (buttons[i]->isVisible());
        EXPECT_EQ (buttons[i]->getTooltip(), juce::String());
    }
    // The panel is not opaque, so whatever lies behind it is painted first.
    EXPECT_FALSE (panel.isOpaque());
}

/** A panel whose services record every call. */
struct RecordedPanel : ::testing::Test
{
    // Declared before panel so it outlives the lambdas the panel holds.
    supportfixtures::RecordingServices services;
    std::unique_ptr<SupportDiagnosticsPanel> panel;

    void make (SupportDiagnosticsPanel::Config config)
    {
        panel = std::make_unique<SupportDiagnosticsPanel> (std::move (config));
        panel->setDesktopServices (services.make());
        // The design size, so the layout runs at scale 1.
        panel->setSize (1672, 941);
    }
    void SetUp() override { make (supportfixtures::fullConfig()); }
};

TEST_F (RecordedPanel, LinkButtonsOpenTheirTargets)
{
    click (*panel, PanelButton::contactButton);
    click (*panel, PanelButton::manualButton);
    click (*panel, PanelButton::quickStartButton);
    // Each link button hands its configured target to openLink unchanged.
    EXPECT_EQ (services.opened, juce::StringArray ("mailto:support@brindlewood.example", "https://brindlewood.example/manual",
                                                   "https://brindlewood.example/start"));
}

TEST_F (RecordedPanel, LinksThatAreNotWebOrMailAreIgnored)
{
    // Only https and mailto targets open; empty, plain http, file, script schemes and bare paths
    // are refused.
    struct Case { const char* target; bool opens; };
    const Case cases[] = {
        { "", false }, { "http://brindlewood.example", false }, { "file:///home", false }, { "javascript:alert(1)", false },
        { "/bin/sh", false }, { "https://brindlewood.example/help", true }, { "mailto:a@b.example", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        auto config = supportfixtures::fullConfig();
        // The same target on all three link fields, so each case covers all three buttons.
        config.supportUrl = config.userManualUrl = config.quickStartUrl = c.target;
        make (config);
        for (const auto button : { PanelButton::contactButton, PanelButton::manualButton, PanelButton::quickStartButton })
            click (*panel, button);
        EXPECT_EQ (services.opened.size(), c.opens ? 3 : 0);
        // Cleared because the services outlive each make call.
        services.opened.clear();
    }
}

TEST_F (RecordedPanel, CopyEmailCopiesTheAddressUnlessItIsEmpty)
{
    click (*panel, PanelButton::emailButton);
    EXPECT_EQ (services.copied, juce::StringArray ("support@brindlewood.example"));

    auto config = supportfixtures::fullConfig();
    config.supportEmail = {};
    make (config);
    // Cleared after make because copied still holds the first click.
    services.copied.clear();
    click (*panel, PanelButton::emailButton);
    EXPECT_TRUE (services.copied.isEmpty());
}

TEST_F (RecordedPanel, CopyDiagnosticsCopiesTheReport)
{
    click (*panel, PanelButton::copyButton);
    ASSERT_EQ (services.copied.size(), 1);
    EXPECT_EQ (services.copied[0], panel->buildDiagnosticsReport());
    EXPECT_TRUE (services.copied[0].endsWith (")\n\n"));
}

TEST_F (RecordedPanel, ResetAndCloseCallTheirCallbacksOnlyWhenSet)
{
    // Clicks before the callbacks are set must do nothing.
    click (*panel, PanelButton::resetButton);   // unset: nothing
    click (*panel, PanelButton::closeButton);
    int resets = 0, closes = 0;
    panel->onResetDsp = [&resets] { ++resets; };
    panel->onClose = [&closes] { ++closes; };
    click (*panel, PanelButton::resetButton);
    click (*panel, PanelButton::closeButton);
    click (*panel, PanelButton::closeButton);
    EXPECT_EQ (resets, 1);
    EXPECT_EQ (closes, 2);
    // Reset and close reach only their callbacks, never the services.
    EXPECT_TRUE (services.copied.isEmpty() && services.opened.isEmpty() && services.shownFolders.isEmpty());
}

TEST_F (RecordedPanel, OpenConfigFolderCreatesAMissingFolderThenShowsIt)
{
    // Only a path; the click must create both levels of folders beneath it.
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile().getChildFile ("Brindlewood").getChildFile ("Quenchlet");
    auto config = supportfixtures::fullConfig();
    config.configFolder = folder;
    make (config);

    click (*panel, PanelButton::folderButton);
    EXPECT_TRUE (folder.isDirectory());
    ASSERT_EQ (services.shownFolders.size(), 1);
    EXPECT_EQ (services.shownFolders[0], folder);
    // The folders made by the click are removed here.
    scratch.getFile().deleteRecursively();
}

TEST_F (RecordedPanel, OpenConfigFolderStillAsksWhenTheFolderCannotBeMade)
{
    const juce::TemporaryFile blocker;
    // A plain file at the parent path makes creating the folder impossible.
    ASSERT_TRUE (blocker.getFile().replaceWithText ("a file, not a folder"));
    auto config = supportfixtures::fullConfig();
    config.configFolder = blocker.getFile().getChildFile ("Quenchlet");
    make (config);

    click (*panel, PanelButton::folderButton);
    EXPECT_FALSE (config.configFolder.exists());
    ASSERT_EQ (services.shownFolders.size(), 1);
    // showFolder is still called with the path even though it does not exist.
    EXPECT_EQ (services.shownFolders[0], config.configFolder);
}

// ---------------------------------------------------------------------------------------------
// Painting (colours sampled away from text)

TEST (SupportDiagnosticsPanel, IconButtonsPaintTheirToneAndState)
{
    using Tone = SupportDiagnosticsPanel::IconActionButton::Tone;
    const juce::Colour normalFill (0xff1d1f23);
    const juce::Colour accent = accentColour (16);
    const juce::Colour red (0xffff4d4f);

    struct Case { const char* name; int tone; bool hover, down; juce::Colour fill; juce::Colour outline; };
    const Case cases[] = {
        { "normal", Tone::normal, false, false, normalFill, juce::Colour (0xff3a3c40) },
        { "normal, hover", Tone::normal, true, false, normalFill.brighter (0.1f), juce::Colour (0xff3a3c40) },
        { "normal, down", Tone::normal, true, true, normalFill.darker (0.15f), juce::Colour (0xff3a3c40) },
        { "primary", Tone::primary, false, false, accent, accent },
        { "primary, down", Tone::primary, false, true, accent.darker (0.15f), accent },
        { "danger", Tone::danger, false, false, normalFill, red },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SupportDiagnosticsPanel::IconActionButton button ("Label", 0, c.tone);
        button.setSize (240, 46);
        const auto image = ui_pro::test::paintedImage (240, 46, juce::Colours::black,
                                                                   [&] (juce::Graphics& g) { button.paintButton (g, c.hover, c.down); });
        // x 6 sits left of the glyph box, which starts at x 14, and y 23 is the vertical middle of
        // the 46-high button.
        EXPECT_TRUE (coloursNear (image.getPixelAt (6, 23), c.fill));        // left of the glyph
        // The top pixel row at the centre is the outline; it gets a tolerance of 3.
        EXPECT_TRUE (coloursNear (image.getPixelAt (120, 0), c.outline, 3)); // top edge
    }
}

TEST (SupportDiagnosticsPanel, OnlyTheCloseButtonHasNoGlyph)
{
    // Pixels of the glyph box (14 to 32 across, 14 to 32 down at k = 1) that differ from the fill.
    const auto glyphPixels = [] (int icon)
    {
        SupportDiagnosticsPanel::IconActionButton button ("X", icon, 0);
        button.setSize (240, 46);
        const auto image = ui_pro::test::paintedImage (240, 46, juce::Colours::black,
                                                                   [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
        int count = 0;
        // Counts pixels of the 19 by 19 box that differ from the normal fill by more than a
        // tolerance of 6.
        for (int y = 14; y < 33; ++y)
            for (int x = 14; x < 33; ++x)
                count += coloursNear (image.getPixelAt (x, y), juce::Colour (0xff1d1f23), 6) ? 0 : 1;
        return count;
    };
    // Icons 0 to 7 each draw a glyph of more than 10 differing pixels; icon 8, the Close button's,
    // draws none.
    for (int icon = 0; icon < 8; ++icon)
        EXPECT_GT (glyphPixels (icon), 10) << "icon " << icon;
    EXPECT_EQ (glyphPixels (8), 0);
}

TEST (SupportDiagnosticsPanel, PaintsBackgroundCardsStripAndEmblem)
{
    SupportDiagnosticsPanel panel (supportfixtures::fullConfig());
    panel.setSize (1672, 941);
    const auto image = ui_pro::test::snapshotOf (panel);
    const auto accent = accentColour (16);

    // x 1665 lies right of every card (the SYSTEM card ends at 845 + 787 = 1632), so only the
    // background gradient shows.
    EXPECT_TRUE (coloursNear (image.getPixelAt (1665, 1), juce::Colour (0xff15171a)));     // gradient top
    EXPECT_TRUE (coloursNear (image.getPixelAt (1665, 940), juce::Colour (0xff0c0d0f)));   // gradient bottom
    EXPECT_TRUE (coloursNear (image.getPixelAt (1000, 614), juce::Colour (0xff141618), 3)); // SYSTEM card, near its bottom
    EXPECT_TRUE (coloursNear (image.getPixelAt (47, 280), juce::Colour (0xff141618), 4));   // ABOUT card, near its bottom
    // y 400 falls between the ABOUT card's end at 306 and the privacy card's start at 629, so the
    // background gradient shows at 400/941 of its height.
    EXPECT_TRUE (coloursNear (image.getPixelAt (40, 400), juce::Colour (0xff15171a).interpolatedWith (juce::Colour (0xff0c0d0f), 400.0f / 941.0f), 2))
        << "no card below the ABOUT card";
    // y 921 lies in the strip (731 to 923), where a 35% accent line covers the strip fill.
    EXPECT_TRUE (coloursNear (image.getPixelAt (836, 921), juce::Colour (0xff0e1013).overlaidWith (accent.withAlpha (0.35f)), 4))
        << "the strip's accent line";
    // y 36 lies above the cards, which start at 110.
    EXPECT_TRUE (coloursNear (image.getPixelAt (68, 36), accent, 8)) << "the emblem's disc";
}

TEST (SupportDiagnosticsPanel, DrawsAtAnySizeWithoutFailing)
{
    // Zero, one pixel, narrow and tall, and twice the design width, each combined with a NaN
    // sample rate and negative RAM.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (40, 900), juce::Point<int> (3344, 1736) })
    {
        SCOPED_TRACE (size.toString());
        auto config = supportfixtures::fullConfig();
        config.sampleRate = std::numeric_limits<double>::quiet_NaN();
        config.ramMb = -1;
        SupportDiagnosticsPanel panel (config);
        panel.setSize (size.x, size.y);
        // A zero-width panel is created and sized but not snapshotted.
        if (size.x > 0)
        {
            EXPECT_EQ (ui_pro::test::snapshotOf (panel).getWidth(), size.x);
        }
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls

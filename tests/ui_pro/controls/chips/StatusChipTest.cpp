/*
 * Checks what the four footer chips share. Each body matches the paint library's control body in
 * an enabled or a disabled colour, with an outline around it. A chip too narrow for its text still
 * draws its body, and clicks change nothing. The load and latency chips sanitise readings through
 * one shared rule. The per-chip tests run over chipCases, which builds each chip at its default
 * size.
 */
#include "ui_pro/controls/chips/StatusChip.h"

#include "ui_pro/PaintLibrary.h"
#include "ui_pro/controls/ControlTestSupport.h"
#include "ui_pro/controls/chips/CpuUsageControl.h"
#include "ui_pro/controls/chips/LatencyControl.h"
#include "ui_pro/controls/chips/OutputModeControl.h"
#include "ui_pro/controls/chips/SampleRateControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The look all four footer chips share: body, outline and the two text lines.
namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;

// Reference colours that the pixel probes compare against, with small tolerances.
const juce::Colour enabledBody { 0xff0b1013 };
const juce::Colour disabledBody { 0xff090c0e };
const juce::Colour outlineColour { 0xff252d34 };

// One chip under test: a trace label, a factory so each test gets a fresh chip, and a probe point.
struct ChipCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
    juce::Point<int> quietPoint; // inside the body, away from text, knob and outline
};

std::vector<ChipCase> chipCases()
{
    return {
        { "cpu", [] { return std::make_unique<CpuUsageControl>(); }, { 66, 39 } },
        { "latency", [] { return std::make_unique<LatencyControl>(); }, { 80, 39 } },
        { "sample rate", [] { return std::make_unique<SampleRateControl>(); }, { 76, 39 } },
        { "output mode", [] { return std::make_unique<OutputModeControl>(); }, { 70, 39 } },
    };
}

/** The pixel the paint library's control body gives at `point` for a chip of `size`. */
juce::Colour referenceBodyPixel (juce::Rectangle<int> size, juce::Colour base, juce::Point<int> point)
{
    // Paints only the reference body, with a half-pixel inset and a 4 pixel corner radius, onto a
    // transparent image the size of the chip. The chip's pixel at the probe point can then be
    // compared with the body alone.
    const auto image = test::paintedImage (size.getWidth(), size.getHeight(), juce::Colours::transparentBlack,
                                           [&] (juce::Graphics& g)
                                           {
                                               paintControlBody (g, size.toFloat().reduced (0.5f), base, 4.0f);
                                           });
    return image.getPixelAt (point.x, point.y);
}

TEST (StatusChip, BodyUsesTheEnabledOrDisabledColourAndTheOutline)
{
    for (const auto& c : chipCases())
    {
        SCOPED_TRACE (c.name);
        auto chip = c.make();
        const auto size = chip->getLocalBounds();

        const auto enabled = test::snapshotOf (*chip);
        EXPECT_TRUE (coloursNear (enabled.getPixelAt (c.quietPoint.x, c.quietPoint.y),
                                  referenceBodyPixel (size, enabledBody, c.quietPoint), 1));
        // The top-centre and left-centre pixels lie on the outline, away from any text.
        EXPECT_TRUE (coloursNear (enabled.getPixelAt (size.getCentreX(), 0), outlineColour, 2));
        EXPECT_TRUE (coloursNear (enabled.getPixelAt (0, size.getCentreY()), outlineColour, 2));

        chip->setEnabled (false);
        const auto disabled = test::snapshotOf (*chip);
        EXPECT_TRUE (coloursNear (disabled.getPixelAt (c.quietPoint.x, c.quietPoint.y),
                                  referenceBodyPixel (size, disabledBody, c.quietPoint), 1));
        EXPECT_TRUE (coloursNear (disabled.getPixelAt (size.getCentreX(), 0), outlineColour, 2));
    }
}

TEST (StatusChip, ChipNarrowerThanItsInsetsDrawsBodyButNoText)
{
    // With no room for text, the rendering cannot depend on the value shown.
    CpuUsageControl chip;
    // Twelve pixels leaves no room inside the text insets. Changing the value from 0.0% to 999.9%
    // must therefore leave every pixel unchanged, while the outline still appears.
    chip.setSize (12, 44);
    const auto before = test::snapshotOf (chip);
    chip.setUsagePercent (999.9f);
    const auto after = test::snapshotOf (chip);

    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ (before.getPixelAt (x, y), after.getPixelAt (x, y)) << x << ", " << y;
    EXPECT_TRUE (coloursNear (after.getPixelAt (6, 0), outlineColour, 2));
}

TEST (StatusChip, ClicksDoNothing)
{
    for (const auto& c : chipCases())
    {
        SCOPED_TRACE (c.name);
        auto chip = c.make();
        chip->setVisible (true);
        test::RepaintCounter repaints (*chip);
        test::clickCentre (*chip);
        EXPECT_EQ (repaints.count(), 0);
        EXPECT_FALSE (chip->getWantsKeyboardFocus());
    }
}

TEST (StatusChip, ReadingsAreSanitisedTheSameWayForLoadAndLatency)
{
    const float readings[] = { -5.0f, 0.0f, 0.3f, 47.25f, 999.9f, 1.0e6f };
    for (float reading : readings)
    {
        SCOPED_TRACE (reading);
        // The two chips give equal results for the same reading, and sanitiseChipReading keeps
        // each result within 0 to maxChipReading. For example, -5 becomes 0 and 1e6 is clamped
        // down to the maximum.
        EXPECT_EQ (CpuUsageControl::sanitiseUsagePercent (reading), LatencyControl::sanitiseLatencyMs (reading));
        EXPECT_GE (sanitiseChipReading (reading), 0.0f);
        EXPECT_LE (sanitiseChipReading (reading), maxChipReading);
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls

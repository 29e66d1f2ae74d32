#include "ui_pro/controls/buttons/PowerButton.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::controls
{
namespace
{

// Bounding box of the opaque pixels where the accent (green) clearly dominates.
juce::Rectangle<int> accentArea (const juce::Image& image)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() == 255 && p.getGreen() > 120 && p.getGreen() > p.getRed() + 80)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
        }
    return area;
}

TEST (PowerButton, IconFillsTheInsetSquareProportionally)
{
    // 30 x 30: the icon is fitted into (6.6, 6.6, 16.8, 16.8); it is taller than wide, so it spans
    // the full height (plus the round caps) and is centred across.
    PowerButton button (juce::Colour (0xff00ff00));
    button.setBounds (0, 0, 30, 30);
    button.setToggleState (true, juce::dontSendNotification);
    const auto icon = accentArea (test::snapshotOf (button));
    EXPECT_NEAR (icon.getY(), 6, 1);
    EXPECT_NEAR (icon.getBottom(), 24, 1);
    EXPECT_NEAR (icon.getCentreX(), 15, 1);
    EXPECT_LT (icon.getWidth(), icon.getHeight());
}

TEST (PowerButton, IconIsDimWhenOff)
{
    PowerButton button (juce::Colour (0xff00ff00));
    button.setBounds (0, 0, 30, 30);
    EXPECT_TRUE (accentArea (test::snapshotOf (button)).isEmpty());
    // The stem's middle, (15, 10): the off colour 0xff4a535b over the body.
    const auto stem = test::snapshotOf (button).getPixelAt (15, 10);
    EXPECT_TRUE (test::coloursNear (stem, juce::Colour (0xff4a535b), 24));
}

} // namespace
} // namespace brindlewood::ui_pro::controls

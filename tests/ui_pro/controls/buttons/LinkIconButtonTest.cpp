#include "ui_pro/controls/buttons/LinkIconButton.h"

#include "ui_pro/DesignTokens.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::controls
{
namespace
{

// Bounding box of the pixels brighter than `threshold` (channel sum).
juce::Rectangle<int> brightArea (const juce::Image& image, int threshold)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test::channelSum (image.getPixelAt (x, y)) > threshold)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

TEST (LinkIconButton, RingsAreCappedAndCentred)
{
    // 100 x 20: rings 16 x 10 (both caps), overlapping by 5.6, so the pair spans 36.8..63.2 x 5..15,
    // plus half the 1.6 stroke on each side.
    LinkIconButton button (juce::Colours::red);
    button.setBounds (0, 0, 100, 20);
    const auto rings = brightArea (test::snapshotOf (button), 300);
    EXPECT_NEAR (rings.getX(), 36, 1);
    EXPECT_NEAR (rings.getRight(), 64, 1);
    EXPECT_NEAR (rings.getY(), 4, 1);
    EXPECT_NEAR (rings.getBottom(), 16, 1);
}

TEST (LinkIconButton, RingsTakeTheAccentWhenOn)
{
    LinkIconButton button (juce::Colour (0xff00ff00));
    button.setBounds (0, 0, 100, 20);
    // The top of the left ring: (36.8 + 8, 5).
    const auto offRing = test::snapshotOf (button).getPixelAt (44, 4);
    EXPECT_GT (offRing.getRed(), 150) << "primary text colour when off";
    button.setToggleState (true, juce::dontSendNotification);
    const auto onRing = test::snapshotOf (button).getPixelAt (44, 4);
    EXPECT_GT (onRing.getGreen(), onRing.getRed() + 100);
}

} // namespace
} // namespace brindlewood::ui_pro::controls

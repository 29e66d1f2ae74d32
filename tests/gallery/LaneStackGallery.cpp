/*
 * Registers the "lane_stack" page: four LaneStackPanels, each drawn over the editor's root
 * background. LaneStackPreview sets the layout mode and the two lane accents, and insets the panel
 * by the editor's content inset. addPreview returns the inner panel so each row can set its lane
 * ENABLED switches on, leave them off, or disable them to show the unbound state.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/panels/LaneStackPanel.h"
#include "ui_pro/primitives/RootBackground.h"

// The lane stack in each layout, with the lane accents the scaffold gives them and its
// ENABLED switches on, off and unbound (disabled), on the editor's background.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using ui::controls::LaneStackPanel;

    constexpr int previewWidth = 980, previewHeight = 420;
    constexpr int backgroundInset = 12;  // the editor's content inset

    /** A lane stack on the editor's background, as the plug-in shows it. */
    class LaneStackPreview : public juce::Component
    {
    public:
        // layout goes to setMode; accent1 and accent2 go to lanes 0 and 1.
        LaneStackPreview (int layout, int accent1, int accent2)
        {
            // The background is added first, so the lanes, added after it, are drawn on top.
            addAndMakeVisible (background);
            addAndMakeVisible (lanes);
            lanes.setMode (layout);
            lanes.setLaneAccent (0, ui::accentColour (accent1));
            lanes.setLaneAccent (1, ui::accentColour (accent2));
        }

        void resized() override
        {
            background.setBounds (getLocalBounds());
            // A 980 x 420 preview leaves the lanes 956 x 396 after the 12 px inset on every side.
            lanes.setBounds (getLocalBounds().reduced (backgroundInset));
        }

        LaneStackPanel& stack() { return lanes; }

    private:
        ui::primitives::RootBackground background;
        // Built with accent 16 for both lanes; the constructor then sets each lane's accent.
        LaneStackPanel lanes { ui::accentColour (16), ui::accentColour (16) };
    };

    LaneStackPanel& addPreview (GallerySheet& sheet, int layout, int accent1, int accent2, const juce::String& caption)
    {
        // Returns the panel inside the preview, which the sheet owns, so the caller can set its
        // switches.
        return sheet.add (std::make_unique<LaneStackPreview> (layout, accent1, accent2), previewWidth, previewHeight,
                          caption)
            .stack();
    }

    void buildLaneStack (GallerySheet& sheet)
    {
        sheet.row ("Stereo");
        auto& stereo = addPreview (sheet, 0, 16, 16, "layout 0, accent 16, lane enabled");
        // Only lane 0 is switched on; the other switch keeps its initial state.
        stereo.getLaneEnableButton (0).setToggleState (true, juce::dontSendNotification);

        sheet.row ("Left / right");
        auto& leftRight = addPreview (sheet, 1, 19, 22, "layout 1, accents 19 / 22, RIGHT switched off");
        leftRight.getLaneEnableButton (0).setToggleState (true, juce::dontSendNotification);

        sheet.row ("Mid / side");
        auto& midSide = addPreview (sheet, 2, 25, 28, "layout 2, accents 25 / 28, both enabled");
        midSide.getLaneEnableButton (0).setToggleState (true, juce::dontSendNotification);
        midSide.getLaneEnableButton (1).setToggleState (true, juce::dontSendNotification);

        sheet.row ("Unbound switches");
        auto& unbound = addPreview (sheet, 1, 19, 22, "no lane parameters: switches disabled");
        // Both switches are disabled rather than toggled, as when no lane parameters are bound.
        unbound.getLaneEnableButton (0).setEnabled (false);
        unbound.getLaneEnableButton (1).setEnabled (false);
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("lane_stack", buildLaneStack);
} // namespace

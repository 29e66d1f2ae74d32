/*
 * Registers a "panels" gallery page of the kit's primitives: RootBackground, InsetPlate in its
 * styles, SectionTitle at several heights, SidePanel with and without a divider, and the resize
 * grip in each mouse state. EditorCorner combines them in the editor's layout, deriving every
 * child's bounds in resized from the background's content area. GripPreview calls the
 * look-and-feel's corner resizer directly, so its hover and drag states are fixed at construction
 * and are not driven by the mouse.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"
#include "ui_pro/primitives/InsetPlate.h"
#include "ui_pro/primitives/RootBackground.h"
#include "ui_pro/primitives/SectionTitle.h"
#include "ui_pro/primitives/SidePanel.h"

// Backgrounds, plates, titles, the side panel and the resize grip, alone and together.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using namespace brindlewood::ui_pro::primitives;

    // Side of the square grip, used both for the painted resizer and for the child bounds it gets
    // in EditorCorner.
    constexpr int gripSize = 18;

    // The resize grip as the editor's corner shows it, in a given mouse state.
    class GripPreview : public juce::Component
    {
    public:
        // The two flags are passed unchanged to drawCornerResizer on every paint.
        GripPreview (bool overToUse, bool draggingToUse) : over (overToUse), dragging (draggingToUse) {}

        void paint (juce::Graphics& g) override
        {
            g.fillAll (ui::palette()[ui::PaletteColour::rootFill]);
            // Moves the origin to the bottom-right gripSize square so the resizer, drawn from 0,
            // 0, lands in the corner: in a 40 x 40 cell it starts at 22, 22.
            g.setOrigin (getWidth() - gripSize, getHeight() - gripSize);
            lookAndFeel.drawCornerResizer (g, gripSize, gripSize, over, dragging);
        }

    private:
        ui::chrome::ResizeHandleLookAndFeel lookAndFeel;
        bool over, dragging;
    };

    // A corner of the editor: background, side column with divider, a knob-area plate, titles and grip.
    class EditorCorner : public juce::Component
    {
    public:
        EditorCorner()
        {
            // Added in this order so that later children paint over earlier ones, with the
            // background at the bottom and the grip on top.
            for (auto* child : std::initializer_list<juce::Component*> { &background, &side, &plate, &sideTitle,
                                                                         &plateTitle, &grip })
                addAndMakeVisible (child);
            plate.setAccentIndex (6);
        }

        void resized() override
        {
            background.setBounds (getLocalBounds());
            // Every child except the grip is placed inside the background's content area, not the
            // full bounds.
            const auto content = background.getContentBounds();
            side.setBounds (content.withWidth (200));
            side.setDivider (100, 44, content.getHeight() - 16);
            sideTitle.setBounds (side.getBounds().reduced (14, 12).withHeight (24));
            // Trimming 216 from the left leaves a 16-pixel gap after the 200-wide side column.
            plate.setBounds (content.withTrimmedLeft (216).withTrimmedBottom (22));
            plateTitle.setBounds (plate.getBounds().reduced (14, 12).withHeight (24));
            // The grip ignores the content area and takes the component's own bottom-right 18 x 18
            // corner.
            grip.setBounds (getLocalBounds().removeFromBottom (gripSize).removeFromRight (gripSize));
        }

    private:
        RootBackground background;
        SidePanel side;
        InsetPlate plate { ui::InsetPlateStyles::darkFlat };
        SectionTitle sideTitle { "INPUT / OUTPUT" };
        SectionTitle plateTitle { "DETECTION" };
        GripPreview grip { false, false };
    };

    void buildPanels (GallerySheet& sheet)
    {
        sheet.row ("In context");
        sheet.add (std::make_unique<EditorCorner>(), 560, 260, "root background, side panel, plate, titles, grip");

        sheet.row ("Root background");
        sheet.add (std::make_unique<RootBackground>(), 300, 160, "300 x 160");
        sheet.add (std::make_unique<RootBackground>(), 120, 80, "120 x 80");

        sheet.row ("Inset plate");
        const std::pair<ui::InsetPlateStyle, const char*> styles[] = {
            { ui::InsetPlateStyles::plain, "style 0" },        { ui::InsetPlateStyles::recessed, "style 1" },
            { ui::InsetPlateStyles::darkFlat, "style 2" },     { ui::InsetPlateStyles::accentTinted, "style 3, accent 6" },
            { ui::InsetPlateStyles::translucent, "style 4" },
        };
        for (const auto& [style, caption] : styles)
        {
            auto& plate = sheet.add (std::make_unique<InsetPlate> (style), 180, 100, caption);
            // Accent 6 is set on every plate, although the captions name it only for style 3.
            plate.setAccentIndex (6);
        }

        sheet.row ("Section title");
        sheet.add (std::make_unique<SectionTitle> ("INPUT"), 180, 26, "26 high");
        sheet.add (std::make_unique<SectionTitle> ("DETECTION"), 180, 30, "30 high");
        // 140 pixels wide, so the text cannot fit and runs past the title's width.
        sheet.add (std::make_unique<SectionTitle> ("A TITLE FAR TOO LONG TO FIT"), 140, 26, "ellipsis");
        sheet.add (std::make_unique<SectionTitle> ("HIDDEN"), 180, 4, "4 high: rules only");

        sheet.row ("Side panel");
        sheet.add (std::make_unique<SidePanel>(), 200, 220, "no divider");
        auto& divided = sheet.add (std::make_unique<SidePanel>(), 200, 220, "divider at 100");
        // The same divider position of 100 as EditorCorner, with the other two values fitted to
        // this 220-high panel.
        divided.setDivider (100, 16, 204);

        sheet.row ("Resize grip");
        sheet.add (std::make_unique<GripPreview> (false, false), 40, 40, "normal");
        sheet.add (std::make_unique<GripPreview> (true, false), 40, 40, "hover");
        sheet.add (std::make_unique<GripPreview> (false, true), 40, 40, "dragging");
        sheet.add (std::make_unique<GripPreview> (true, true), 40, 40, "both");
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("panels", buildPanels);
} // namespace

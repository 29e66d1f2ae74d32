/*
 * Registers a "presets" gallery page showing PresetSelector as a strip in several states, and its
 * BrowserPopup both alone and inside a scaled editor window. Both stages fill a selector with nine
 * demo entries and build a popup that takes that selector by reference. The popup therefore shows
 * whatever list, highlight, collection and search text the selector holds. It is always given its
 * design size from presetBrowserMetrics and then scaled or moved only by an affine transform. In
 * the window stage, placePresetBrowser works out that transform from the strip's scaled slot.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/presets/PresetBrowserPlacement.h"
#include "ui_pro/controls/presets/PresetBrowserPopup.h"
#include "ui_pro/controls/presets/PresetSelector.h"

// The preset strip in its states, and the preset browser at design size and inside an editor
// window at its opening size (836 x 434, half the design canvas).
namespace
{
    using brindlewood::gallery::GallerySheet;
    using namespace brindlewood::ui_pro;
    using namespace brindlewood::ui_pro::controls;

    constexpr int stripWidth = 286;   // the editor's header slot
    constexpr int stripHeight = 32;
    constexpr int editorWidth = 836;  // the editor's opening size
    constexpr int editorHeight = 434;
    // Twice editorWidth, so the window stage's scale works out to exactly 0.5.
    constexpr int canvasWidth = 1672;

    // Sets only the listed fields; anything else keeps PresetEntry's defaults unless it is
    // assigned afterwards.
    PresetEntry makeEntry (int id, const char* name, int kind, const char* category, const char* author,
                           const char* mode, bool favourite = false)
    {
        PresetEntry e;
        e.id = id;
        e.name = name;
        e.kind = kind;
        e.category = category;
        e.author = author;
        e.mode = mode;
        e.isFavourite = favourite;
        return e;
    }

    std::vector<PresetEntry> demoPresets()
    {
        // Nine entries, matching the count of 9 that both stages pass to setCurrentPreset.
        auto list = std::vector<PresetEntry> {
            makeEntry (0, "Default", 1, "General", "Brindlewood", "Balanced"),
            makeEntry (1, "Vocal De-Harsh", 1, "Vocals", "Brindlewood", "Precise", true),
            makeEntry (2, "Bright Acoustic", 1, "Guitars", "Brindlewood", "Balanced"),
            makeEntry (3, "Cymbal Smoother", 1, "Drums", "Brindlewood", "Live"),
            makeEntry (4, "Mix Bus Glue", 2, "Mix Bus", "Ana Ruiz", "Balanced", true),
            makeEntry (5, "Podcast Voice", 2, "Dialogue", "Ana Ruiz", "Precise"),
            makeEntry (6, "Synth Lead Tamer", 1, "Synths", "Brindlewood", "Live"),
            makeEntry (7, "Room Ring Control", 2, "Rooms", "J. Okafor", "Precise"),
            makeEntry (8, "Snare Crack", 1, "Drums", "Brindlewood", "Live"),
        };
        // Entry 0 is marked as the default, and entry 1 alone gets a description, tags, timestamps
        // and the recent flag, so highlighting entry 1 fills every detail field.
        list[0].isDefault = true;
        list[1].description = "Softens sibilance and 2-5 kHz harshness on lead vocals without dulling the air.";
        list[1].tags = { "vocal", "sibilance", "air" };
        list[1].created = "2024-03-02";
        list[1].modified = "2024-05-17";
        list[1].isRecent = true;
        return list;
    }

    /** The browser of its own selector, drawn at `scale` from `origin`. */
    class BrowserStage : public juce::Component
    {
    public:
        BrowserStage (float scale, juce::Point<float> origin, bool withHighlight)
        {
            // The list is set first; the calls after it refer to entries by their index in it.
            selector.setPresets (demoPresets());
            selector.setCurrentPreset (0, 9, "Default");
            if (withHighlight)
                selector.highlightPreset (1);
            else
                selector.setCollection (PresetCollection::recent), selector.setSearchText ("no match");
            addAndMakeVisible (popup);
            // The popup is laid out at its design size and the transform does any scaling, so its
            // internal layout is the same at every scale.
            popup.setBounds (0, 0, presetBrowserMetrics().width, presetBrowserMetrics().height);
            popup.setTransform (juce::AffineTransform::scale (scale).translated (origin));
        }

    protected:
        // Declared before popup, so it is constructed first and is already alive when popup takes
        // it by reference.
        PresetSelector selector;
        PresetSelector::BrowserPopup popup { selector };
    };

    /** An editor window at its opening size: the canvas scaled to half, the strip in the header
        and the browser where the strip places it. */
    class EditorWindowStage : public juce::Component
    {
    public:
        EditorWindowStage()
        {
            // 836 / 1672 = 0.5.
            const float scale = (float) editorWidth / (float) canvasWidth;
            const auto slot = headerSlotRects().slot (1);
            strip.setPresets (demoPresets());
            strip.setCurrentPreset (1, 9, "Vocal De-Harsh");
            strip.highlightPreset (1);
            addAndMakeVisible (strip);
            // The bounds stay in canvas coordinates and the transform halves them, the way the
            // editor scales its whole canvas.
            strip.setBounds (slot);
            strip.setTransform (juce::AffineTransform::scale (scale));

            // No size has been set yet, so getLocalBounds is empty and withSize yields the 836 x
            // 434 window at 0, 0. The slot is scaled into window coordinates before the placement
            // is computed.
            const auto placement = placePresetBrowser (slot.toFloat() * scale, scale, getLocalBounds().withSize (editorWidth, editorHeight));
            addAndMakeVisible (popup);
            popup.setBounds (0, 0, presetBrowserMetrics().width, presetBrowserMetrics().height);
            // The returned scale and origin are applied to the full-size popup, in the same way as
            // in BrowserStage.
            popup.setTransform (juce::AffineTransform::scale (placement.scale).translated (placement.originInHost));
        }

        void paint (juce::Graphics& g) override
        {
            const auto& colours = palette();
            g.fillAll (colours[PaletteColour::rootFill]);
            g.setColour (colours[PaletteColour::darkestFill]);
            // headerStripHeight is in canvas units, so it is halved like the rest of the canvas.
            g.fillRect (0, 0, editorWidth, spacingScale().headerStripHeight() / 2);
            g.setColour (colours[PaletteColour::outline]);
            g.drawRect (getLocalBounds());
        }

    private:
        PresetSelector strip;
        PresetSelector::BrowserPopup popup { strip };
    };

    void buildPresets (GallerySheet& sheet)
    {
        sheet.row ("Preset strip");
        sheet.add (std::make_unique<PresetSelector>(), stripWidth, stripHeight, "no preset");
        auto& first = sheet.add (std::make_unique<PresetSelector>(), stripWidth, stripHeight, "01 Default");
        // setCurrentPreset takes a zero-based index and a count: per the captions, index 0 shows
        // as 01 and index 9 of 12 as 10 of 12.
        first.setCurrentPreset (0, 1, "Default");
        auto& tenth = sheet.add (std::make_unique<PresetSelector>(), stripWidth, stripHeight, "10 of 12");
        tenth.setCurrentPreset (9, 12, "Cymbal Smoother");
        auto& longName = sheet.add (std::make_unique<PresetSelector>(), stripWidth, stripHeight, "long name");
        // A name far longer than the 286-wide strip can show.
        longName.setCurrentPreset (4, 9, "Extremely Long Preset Name That Cannot Fit");

        sheet.row ("Browser, highlight");
        const auto& metrics = presetBrowserMetrics();
        sheet.add (std::make_unique<BrowserStage> (1.0f, juce::Point<float>(), true), metrics.width, metrics.height,
                   "1052 x 660, entry highlighted");

        sheet.row ("Browser, empty");
        sheet.add (std::make_unique<BrowserStage> (1.0f, juce::Point<float>(), false), metrics.width, metrics.height,
                   "Recent collection, search hides everything");

        sheet.row ("In the editor");
        sheet.add (std::make_unique<EditorWindowStage>(), editorWidth, editorHeight, "836 x 434 window, browser scaled 0.5");
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("presets", buildPresets);
} // namespace

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The kit gallery: each page is one sheet of labelled rows showing components (or paint
// functions) in their states, rendered to a PNG at 1x and 2x. Pages register themselves from
// their own source file (tests/gallery/<Group>Gallery.cpp), so adding one edits nothing else:
//
//     namespace
//     {
//         void buildMeters (brindlewood::gallery::GallerySheet& sheet)
//         {
//             sheet.row ("Levels");
//             auto& meter = sheet.add (std::make_unique<SmallMeter>(), 180, 8, "-12 dB");
//             meter.setLevel (0.25f);
//         }
//         const brindlewood::gallery::GalleryPageRegistrar registrar ("meters", buildMeters);
//     }
namespace brindlewood::gallery
{

/** A gallery page under construction: rows of captioned items on a dark background. */
class GallerySheet : public juce::Component
{
public:
    /** Painting function of a paint-only item: draws into the item's local area. */
    using Painting = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

    /** Starts a new row; `label` is shown at its left. Items go to the last row started. */
    void row (const juce::String& label);

    /** Adds a component to the current row at width x height, with `caption` below it; the
        sheet owns it and shows it. Returns the component for further set-up. */
    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, int width, int height,
                        const juce::String& caption = {})
    {
        auto& added = *component;
        addItem (std::move (component), width, height, caption);
        return added;
    }

    /** Adds a paint-only item of width x height to the current row. */
    void addPainting (int width, int height, const juce::String& caption, Painting painting);

    /** Places rows and items and sizes the sheet to fit them. */
    void layOut (const juce::String& title);

    void paint (juce::Graphics& g) override;

private:
    struct Item
    {
        std::unique_ptr<juce::Component> component;
        int width = 0, height = 0;
        juce::String caption;
    };
    struct Row
    {
        juce::String label;
        std::vector<Item> items;
        juce::Rectangle<int> bounds;
    };

    void addItem (std::unique_ptr<juce::Component> component, int width, int height, const juce::String& caption);

    juce::String pageTitle;
    std::vector<Row> rows;
};

/** Builds one page's sheet. */
using PageBuilder = void (*) (GallerySheet&);

/** A registered page: its file name (without extension) and builder. */
struct GalleryPage
{
    juce::String name;
    PageBuilder build = nullptr;
};

/** Registers a page when constructed (as a static object in the page's source file). */
struct GalleryPageRegistrar
{
    GalleryPageRegistrar (const char* pageName, PageBuilder builder);
};

/** Every registered page, sorted by name. */
std::vector<GalleryPage> registeredPages();

} // namespace brindlewood::gallery

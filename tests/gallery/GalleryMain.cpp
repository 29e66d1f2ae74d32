/*
 * Renders gallery pages to PNG files from the command line. Arguments choose an output folder, any
 * number of pages by name, or listing only. Each chosen page is built into a fresh sheet, laid out
 * with its name as the title, and snapshotted at 1x and 2x scale. The exit code is 2 for bad
 * arguments, 1 if the folder cannot be created, if no page matched or if any write failed, and 0
 * otherwise.
 */
#include "Gallery.h"

#include <iostream>

// Renders every registered gallery page to <out>/<page>.png (design size) and
// <out>/<page>@2x.png. Usage: quenchlet_gallery [--out DIR] [--page NAME]... [--list]
// Painting into images needs no display.
namespace
{
    constexpr float retinaScale = 2.0f;

    // The old file is deleted first because FileOutputStream writes at the end of an existing
    // file; without this a rerun would leave stale bytes ahead of the new image.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }

    bool renderPage (const brindlewood::gallery::GalleryPage& page, const juce::File& outDir)
    {
        brindlewood::gallery::GallerySheet sheet;
        // The builder has to fill the sheet before layOut, which sizes the sheet from its rows;
        // the snapshot area is only read after that.
        page.build (sheet);
        sheet.layOut (page.name);

        const auto area = sheet.getLocalBounds();
        const auto plain = outDir.getChildFile (page.name + ".png");
        const auto doubled = outDir.getChildFile (page.name + "@2x.png");
        // The && short-circuits, so the 2x image is not written when the 1x write fails.
        const bool ok = writePng (sheet.createComponentSnapshot (area, true, 1.0f), plain)
                        && writePng (sheet.createComponentSnapshot (area, true, retinaScale), doubled);
        std::cout << (ok ? "wrote " : "FAILED ") << plain.getFullPathName() << " and @2x" << std::endl;
        return ok;
    }
} // namespace

int main (int argc, char** argv)
{
    // Kept for the whole of main so JUCE's GUI classes are set up while pages are built and
    // painted.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::File outDir = juce::File::getCurrentWorkingDirectory().getChildFile ("gallery");
    juce::StringArray wanted;
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // A flag given as the last argument, with no value after it, falls through to the usage
        // error.
        if (arg == "--out" && i + 1 < argc)
            outDir = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--page" && i + 1 < argc)
            wanted.add (argv[++i]);
        else if (arg == "--list")
            listOnly = true;
        else
        {
            std::cerr << "usage: quenchlet_gallery [--out DIR] [--page NAME]... [--list]" << std::endl;
            return 2;
        }
    }

    const auto pages = brindlewood::gallery::registeredPages();
    if (listOnly)
    {
        for (const auto& page : pages)
            std::cout << page.name << std::endl;
        return 0;
    }

    // createDirectory also succeeds when the folder already exists.
    if (! outDir.createDirectory())
    {
        std::cerr << "cannot create " << outDir.getFullPathName() << std::endl;
        return 1;
    }

    int rendered = 0;
    bool allOk = true;
    for (const auto& page : pages)
    {
        // An empty list renders every page; requested names that match no page are simply never
        // hit.
        if (! wanted.isEmpty() && ! wanted.contains (page.name))
            continue;
        // renderPage is called before the && so a failed page does not stop the later pages from
        // rendering.
        allOk = renderPage (page, outDir) && allOk;
        ++rendered;
    }

    // Zero means that nothing was registered or that every requested name was unknown.
    if (rendered == 0)
    {
        std::cerr << "no gallery page matched" << std::endl;
        return 1;
    }
    return allOk ? 0 : 1;
}

/*
 * Builds four gallery pages, each showing the whole editor next to a processor that has already
 * run audio, so the meters and charts show live values. RunningEditor prepares the processor, sets
 * a fixed group of parameters, runs a noise source through it, and only then creates the editor,
 * sizes it and ticks its timer once. The build functions differ only in window size and lane mode,
 * and each is registered under its own page name. The smallest size is half the 1672 x 868 design
 * size and the largest is double it.
 */
#include "Gallery.h"

#include "editor/QuenchletEditor.h"
#include "helpers/EditorAudio.h"

#include <memory>

// The whole plug-in window with audio running through it (pink noise with resonances at 900 Hz,
// 2.5 kHz and 5.2 kHz), so that the meters and the correction charts show live values: at the
// smallest, the design and the largest window size, and in the two-lane layouts.
namespace
{
    using namespace brindlewood::quenchlet;

    /** A processor that has run a few seconds of audio, and its editor at a window size. */
    class RunningEditor : public juce::Component
    {
    public:
        RunningEditor (int width, int height, int laneMode)
        {
            constexpr double sampleRate = 48000.0;
            constexpr int blockSize = 512;
            // The processor is prepared before any parameter is set or audio is run.
            test::prepareStereo (*processor, sampleRate, blockSize);
            const std::pair<const char*, float> settings[] = {
                { "lane_mode", (float) laneMode }, { "lowMidHz1", 250.0f }, { "lowMidHz2", 300.0f },
                { "midHighHz1", 4500.0f }, { "midHighHz2", 6000.0f }, { "bandMixHi1", 70.0f }, { "bandMixLo2", 85.0f },
                { "sensitivity", 85.0f }, { "depth", 90.0f }, { "sensHi", 80.0f },
            };
            // Parameter ids that the value tree does not know are skipped without any error.
            for (const auto& [id, plainValue] : settings)
                if (auto* parameter = processor->getValueTreeState().getParameter (id))
                    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));

            test::PinkNoiseWithResonances source (sampleRate, { 900.0, 2500.0, 5200.0 }, 0.12f, 0.2f);
            // Three seconds of audio are run before the editor exists, so it opens on settled
            // values.
            test::runAudio (*processor, source, 3.0, blockSize);

            editor = std::make_unique<QuenchletEditor> (*processor);
            addAndMakeVisible (*editor);
            editor->setBounds (0, 0, width, height);
            // One timer tick pulls current values into the editor without waiting for a real
            // timer.
            editor->runTimerTick();
            setSize (width, height);
        }

        // The editor, which was built on a reference to the processor, is destroyed before the
        // processor releases its resources.
        ~RunningEditor() override
        {
            editor.reset();
            processor->releaseResources();
        }

    private:
        std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
        std::unique_ptr<QuenchletEditor> editor;
    };

    void addEditor (brindlewood::gallery::GallerySheet& sheet, int width, int height, int laneMode, const juce::String& caption)
    {
        sheet.add (std::make_unique<RunningEditor> (width, height, laneMode), width, height, caption);
    }

    void buildSmall (brindlewood::gallery::GallerySheet& sheet)
    {
        sheet.row ("836 x 434");
        addEditor (sheet, 836, 434, 0, "smallest window, L/R linked");
    }

    void buildDesign (brindlewood::gallery::GallerySheet& sheet)
    {
        sheet.row ("1672 x 868");
        addEditor (sheet, 1672, 868, 0, "design size, L/R linked");
    }

    void buildLarge (brindlewood::gallery::GallerySheet& sheet)
    {
        sheet.row ("3344 x 1736");
        addEditor (sheet, 3344, 1736, 0, "largest window, L/R linked");
    }

    void buildLanes (brindlewood::gallery::GallerySheet& sheet)
    {
        sheet.row ("Left/right");
        addEditor (sheet, 1672, 868, 1, "L/R independent");
        sheet.row ("Mid/side");
        addEditor (sheet, 1672, 868, 3, "M/S independent");
    }

    const brindlewood::gallery::GalleryPageRegistrar smallRegistrar ("editor-836x434", buildSmall);
    const brindlewood::gallery::GalleryPageRegistrar designRegistrar ("editor-1672x868", buildDesign);
    const brindlewood::gallery::GalleryPageRegistrar largeRegistrar ("editor-3344x1736", buildLarge);
    const brindlewood::gallery::GalleryPageRegistrar lanesRegistrar ("editor-lanes", buildLanes);
} // namespace

#include "Gallery.h"
#include "WindowPreview.h"

#include "editor/QuenchletEditor.h"
#include "ui_pro/controls/menu/MenuPopup.h"

#include <cmath>
#include <functional>
#include <memory>

// The plug-in window at its design size with the header's popups open: the header menu, the
// preset browser and the support panel. The editor is a window of its own (not a child of the
// sheet), so that its popups open over it as they do in a host; the sheet shows its picture.
namespace
{
    using namespace brindlewood::quenchlet;
    using brindlewood::gallery::GallerySheet;

    constexpr int windowWidth = 1672;
    constexpr int windowHeight = 868;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double audioSeconds = 2.0;

    /** Noise with three narrow resonances, so that the charts have something to correct. */
    void runAudio (QuenchletProcessor& processor)
    {
        juce::Random random (7);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const double resonancesHz[] = { 900.0, 2500.0, 5200.0 };
        long long sample = 0;
        const int blocks = (int) (audioSeconds * sampleRate / blockSize);
        for (int block = 0; block < blocks; ++block)
        {
            for (int i = 0; i < blockSize; ++i, ++sample)
            {
                float value = 0.08f * (random.nextFloat() * 2.0f - 1.0f);
                for (const auto hz : resonancesHz)
                    value += 0.12f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) sample / sampleRate);
                buffer.setSample (0, i, value);
                buffer.setSample (1, i, value * 0.9f);
            }
            processor.processBlock (buffer, midi);
        }
    }

    /** A processor that has run some audio and its editor in a window of its own. */
    class EditorWindow : public juce::Component
    {
    public:
        explicit EditorWindow (const std::function<void (QuenchletEditor&)>& openPopup)
        {
            // As the VST3 module runs it: its client names the wrapper type before creating the processor.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
            processor = std::make_unique<QuenchletProcessor>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
            runAudio (*processor);

            editor = std::make_unique<QuenchletEditor> (*processor);
            editor->getOverlay().setClock ([this] { return clockMs; });
            editor->setSize (windowWidth, windowHeight);
            editor->setVisible (true);
            editor->runTimerTick();
            openPopup (*editor);
            // Lets a slide-in sheet finish its animation.
            clockMs += 1000.0;
            editor->getOverlay().timerCallback();
            setSize (windowWidth, windowHeight);
        }

        ~EditorWindow() override
        {
            editor.reset();
            processor->releaseResources();
        }

        void paint (juce::Graphics& g) override
        {
            const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
            g.drawImage (image, getLocalBounds().toFloat());
        }

    private:
        std::unique_ptr<QuenchletProcessor> processor;
        std::unique_ptr<QuenchletEditor> editor;
        double clockMs = 0.0;
    };

    void addWindow (GallerySheet& sheet, const juce::String& caption, const std::function<void (QuenchletEditor&)>& openPopup)
    {
        sheet.add (std::make_unique<EditorWindow> (openPopup), windowWidth, windowHeight, caption);
    }

    void openMenuPointingAtSupport (QuenchletEditor& editor)
    {
        auto& menu = editor.getMenu();
        menu.open();
        if (auto* popup = menu.getPopup())
        {
            const auto& items = menu.getItems();
            for (int row = 0; row < (int) items.size(); ++row)
                if (items[(size_t) row].id == "support")
                {
                    const auto bounds = menu.getRowBounds (row, menu.getPopupBounds());
                    popup->mouseMove (brindlewood::gallery::mouseEventAt (*popup, bounds.getCentre().toFloat()));
                }
        }
    }

    void buildMenu (GallerySheet& sheet)
    {
        sheet.row ("Header menu");
        addWindow (sheet, "1672 x 868, menu open, pointer over Support", openMenuPointingAtSupport);
        sheet.row ("Over the browser");
        addWindow (sheet, "1672 x 868, browser open, then the menu: the browser closes", [] (QuenchletEditor& editor)
        {
            editor.getPresetSelector().openBrowser();
            openMenuPointingAtSupport (editor);
        });
    }

    void buildPresets (GallerySheet& sheet)
    {
        sheet.row ("Preset browser");
        addWindow (sheet, "1672 x 868, preset browser open", [] (QuenchletEditor& editor)
        {
            editor.getPresetSelector().openBrowser();
        });
    }

    void buildSupport (GallerySheet& sheet)
    {
        sheet.row ("Support panel");
        addWindow (sheet, "1672 x 868, support and diagnostics open", [] (QuenchletEditor& editor)
        {
            editor.openSupportPanel();
        });
    }

    const brindlewood::gallery::GalleryPageRegistrar menuRegistrar ("editor-commands-menu", buildMenu);
    const brindlewood::gallery::GalleryPageRegistrar presetsRegistrar ("editor-commands-presets", buildPresets);
    const brindlewood::gallery::GalleryPageRegistrar supportRegistrar ("editor-commands-support", buildSupport);
} // namespace

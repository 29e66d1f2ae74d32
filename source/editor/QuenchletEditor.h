#pragma once

#include "editor/CorrectionCurveCover.h"
#include "editor/CorrectionCurveRaster.h"
#include "editor/CorrectionCurves.h"
#include "processor/QuenchletProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"
#include "ui_pro/controls/chart/MultibandChartOverlay.h"
#include "ui_pro/controls/chips/CpuUsageControl.h"
#include "ui_pro/controls/chips/LatencyControl.h"
#include "ui_pro/controls/chips/OutputModeControl.h"
#include "ui_pro/controls/chips/SampleRateControl.h"
#include "ui_pro/controls/commands/ABControl.h"
#include "ui_pro/controls/commands/CopyPasteControl.h"
#include "ui_pro/controls/commands/EditorCommandController.h"
#include "ui_pro/controls/commands/UndoRedoControl.h"
#include "ui_pro/controls/knob/GestureParameterAttachment.h"
#include "ui_pro/controls/knob/KnobControl.h"
#include "ui_pro/controls/menu/MenuControl.h"
#include "ui_pro/controls/menu/MenuItem.h"
#include "ui_pro/controls/meters/MeterPair.h"
#include "ui_pro/controls/oversampling/OversamplingControl.h"
#include "ui_pro/controls/presets/PresetSelector.h"
#include "ui_pro/controls/scaffold/EffectEditorScaffold.h"
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"
#include "ui_pro/layout/FooterBar.h"
#include "ui_pro/layout/HeaderBar.h"
#include "ui_pro/overlays/SlideInOverlay.h"
#include "ui_pro/primitives/InsetPlate.h"
#include "ui_pro/primitives/RootBackground.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace brindlewood::quenchlet
{

/** The plug-in's window: a fixed 1672 x 868 design canvas shown as one scaled picture in a
    resizable window, with the header commands, one or two lanes of correction charts and
    knobs, the global panels and the status footer, refreshed by a 30 Hz timer. */
class QuenchletEditor : public juce::AudioProcessorEditor,
                        private juce::Timer
{
public:
    static constexpr int canvasWidth = 1672;
    static constexpr int canvasHeight = 868;

    explicit QuenchletEditor (QuenchletProcessor& processor);
    ~QuenchletEditor() override;

    void resized() override;

    //==============================================================================
    // Lane views
    class LanePanel : public juce::Component
    {
    public:
        LanePanel();
        void paint (juce::Graphics& g) override;

        void setCaption (const juce::String& text);
        void setAccentIndex (int index);
        void setFullHeight (bool shouldSpanBothLanes);

        const juce::String& getCaption() const noexcept { return caption; }
        int getAccentIndex() const noexcept { return accentIndex; }
        bool isFullHeight() const noexcept { return fullHeight; }

    private:
        juce::String caption { "LEFT" };
        int accentIndex = 3;
        bool fullHeight = false;
    };

    class CorrectionSpectrumChart : public juce::Component
    {
    public:
        explicit CorrectionSpectrumChart (QuenchletProcessor& processor);
        void paint (juce::Graphics& g) override;
        void resized() override;

        juce::Rectangle<float> getPlotBounds() const;

        void setAccentIndex (int index);
        void setCaption (const juce::String& text);
        void setLane (int laneIndex);

        int getAccentIndex() const noexcept { return accentIndex; }
        const juce::String& getCaption() const noexcept { return caption; }
        int getLane() const noexcept { return lane; }

        /** Paints the chart from a given snapshot instead of the processor's (paint() draws
            the processor's snapshot when it paints the whole plot). */
        void paintSnapshot (juce::Graphics& g, const CorrectionSnapshot& snapshot);
        /** The curves the chart shows now (those of the last tick or paint that renewed them). */
        const CorrectionCurves& getLastCurves() const noexcept { return curves; }
        /** The rows the shown curves cover, strip by strip. */
        const CorrectionCurveCover& getCurveCover() const noexcept { return cover; }

        /** The part of the chart that a new snapshot can change (the plot with the width of its
            strokes), in local coordinates. */
        juce::Rectangle<int> getLiveArea() const;
        /** Reads the processor's snapshot and, when it differs from the one shown, rebuilds the
            curves and repaints the strips of the plot where the old or the new curves lie (so a
            stopped transport costs no painting). The timer calls this. */
        void refreshFromProcessor();
        /** True when the chart covers all of its bounds with opaque pixels (it is large enough
            to draw), so the layers below it need not be drawn there. */
        bool coversItsBounds() const noexcept;

        ui_pro::controls::MultibandChartOverlay overlay;

    private:
        QuenchletProcessor& processor;
        CorrectionCurves curves;      // the curves shown, kept with their points' storage
        CorrectionCurveCover cover, previousCover;  // what `curves` and the curves before them cover
        CorrectionSnapshot latest;    // the processor's snapshot as last read (kept off the stack)
        CorrectionSnapshot drawn;     // the snapshot `curves` were built from
        bool hasDrawn = false;
        int curvesLane = -1;          // the lane and pixel scale `curves` were built for (the
        float curvesScale = 0.0f;     // plot they were built for is the cover's)
        // The chart as shown, in pixels of the target: `backdrop` holds the still parts (panel,
        // titles, grid, scale), drawn once per size, caption and pixel scale; `overlayLayer` the
        // overlay with its handles and tags, drawn again only when it changes; `frame` the
        // three with the curves and readouts between them. A tick renews the frame only where
        // the curves changed, and every paint copies the frame (the overlay paints nothing
        // itself), so a partial repaint shows what a whole one would.
        juce::Image backdrop, overlayLayer, frame;
        CorrectionCurveRaster::LayerRuns overlayRuns;  // where `overlayLayer` is not clear
        float frameScale = 0.0f;          // pixel scale of the frame, that of the last paint
        bool frameValid = false;          // false: the next paint renders all of the frame
        bool overlayLayerValid = false;
        bool wholeRepaintOwed = false;    // a partial paint renewed the frame beside older pixels
        juce::RectangleList<int> changedFramePixels;  // what the last tick renewed; kept for its storage
        CorrectionCurveRaster::ColumnClip curveClip;  // where renderFrame() draws curves; kept for its storage
        std::vector<CorrectionCurveRaster::StrokePoint> strokeScratch;  // kept for its storage

        class OverlayPixels;
        void overlayChanged();
        void paintBackdrop (juce::Graphics& g) const;
        bool curvesFitLayout (float scale) const noexcept;
        void rebuildCurves (const CorrectionSnapshot& snapshot, float scale);
        void showFrame (juce::Graphics& g, float scale);
        /** Draws the frame anew within `renewed` (frame pixels): the backdrop, the curves and
            readouts, and the overlay. */
        void renderFrame (const juce::RectangleList<int>& renewed);
        int accentIndex = 16;
        juce::String caption { "STEREO" };
        int lane = -1;
    };

    class SpecificControlArea : public juce::Component
    {
    public:
        SpecificControlArea (const juce::String& title, int accentIndex,
                             const juce::String& caption1, const juce::String& caption2,
                             const juce::String& caption3, const juce::String& caption4, int count);
        void paintOverChildren (juce::Graphics& g) override;
        void resized() override;
        void setAccentIndex (int index);

        int getAccentIndex() const noexcept { return accentIndex; }
        int getCount() const noexcept { return count; }
        ui_pro::controls::KnobControl& getKnob (int index) { return knobs[(size_t) index]; }

    private:
        juce::String title;
        int accentIndex;
        int count;
        ui_pro::primitives::InsetPlate plate;
        std::array<ui_pro::controls::KnobControl, 4> knobs;
    };

    /** Holds the ENGINE knob in the global panel's meter slot. */
    class GlobalCluster : public juce::Component
    {
    public:
        void resized() override;
    };

    //==============================================================================
    // Shell
    void layoutLanes (bool linked);
    void configureFooter();
    void configureGlobalControls();
    void updateStatusDisplays();
    void updateOutputModeDisplay();

    // Lane bindings
    void wireKnob (ui_pro::controls::KnobControl& knob,
                   std::unique_ptr<ui_pro::controls::GestureParameterAttachment>& slot, const char* parameterId);
    void bindLaneKnobsToBand (bool lane1, int band);
    void wireChartOverlay (ui_pro::controls::MultibandChartOverlay& overlay,
                           const char* lowId, const char* highId,
                           const char* mixLowId, const char* mixMidId, const char* mixHighId,
                           bool lane1);
    void syncCrossovers();
    /** syncCrossovers, when a crossover or band-mix parameter changed since the last call (the
        timer's refresh); a chart drag makes the next call sync in any case. */
    void syncCrossoversIfChanged();
    void setParameterWithUndo (const char* parameterId, float plainValue);
    void updateLanePanels();
    /** True between the start and the end of a crossover or band-mix drag on a chart. */
    bool isChartDragOpen() const noexcept { return crossoverMoveOpen || bandMixMoveOpen; }

    // Commands
    void configureHeader();
    void refreshAllControls();
    void setABSlot (ui_pro::controls::ABSlot slot);
    void copyStateToClipboard();
    void pasteStateFromClipboard();
    /** Applies a pasted settings text; what Paste does with the clipboard's text. */
    void pasteStateFromText (const juce::String& text);
    void resetToInit();
    void populatePresets();
    void buildHeaderMenu();
    bool handleMenuItem (const ui_pro::controls::MenuItem& item);
    /** Replaces what opens a menu link's target (by default the user's browser); null restores it. */
    void setLinkOpener (std::function<void (const juce::String& target)> opener) { linkOpener = std::move (opener); }

    // Popups
    /** Wires the preset browser, the menu's list and the oversampling list so that opening one
        closes the others and the support panel (and opening the panel closes them all). */
    void configurePopups();

    // Support
    void openSupportPanel();
    ui_pro::controls::SupportDiagnosticsPanel::Config makeSupportConfig() const;

    //==============================================================================
    // Read access for tests and the gallery.
    float getCanvasScale() const noexcept { return canvasScale; }
    juce::Rectangle<int> getCanvasArea() const noexcept { return canvasArea; }
    juce::Component& getContent() noexcept { return content; }
    LanePanel& getLanePanel (int index) { return lanePanels[(size_t) index]; }
    CorrectionSpectrumChart& getChart (int index) { return charts[(size_t) index]; }
    SpecificControlArea& getKnobArea (int index) { return *knobAreas[(size_t) index]; }
    ui_pro::controls::KnobControl& getEngineKnob() noexcept { return engineKnob; }
    ui_pro::controls::EffectEditorScaffold& getScaffold() noexcept { return scaffold; }
    ui_pro::layout::HeaderBar& getHeader() noexcept { return header; }
    ui_pro::layout::FooterBar& getFooter() noexcept { return footer; }
    ui_pro::controls::PresetSelector& getPresetSelector() noexcept { return presetSelector; }
    ui_pro::controls::UndoRedoControl& getUndoRedo() noexcept { return undoRedo; }
    ui_pro::controls::ABControl& getABControl() noexcept { return abControl; }
    ui_pro::controls::CopyPasteControl& getCopyPaste() noexcept { return copyPaste; }
    ui_pro::controls::MenuControl& getMenu() noexcept { return menu; }
    ui_pro::controls::OversamplingControl& getOversampling() noexcept { return oversampling; }
    ui_pro::controls::LatencyControl& getLatencyChip() noexcept { return latencyChip; }
    ui_pro::controls::SampleRateControl& getSampleRateChip() noexcept { return sampleRateChip; }
    ui_pro::controls::OutputModeControl& getOutputModeChip() noexcept { return outputModeChip; }
    ui_pro::controls::CpuUsageControl& getCpuChip() noexcept { return cpuChip; }
    ui_pro::controls::MeterPair& getInputMeters() noexcept { return inputMeters; }
    ui_pro::controls::MeterPair& getOutputMeters() noexcept { return outputMeters; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    ui_pro::overlays::SlideInOverlay& getOverlay() noexcept { return overlay; }
    ui_pro::controls::SupportDiagnosticsPanel* getSupportPanel() const noexcept { return supportPanel.get(); }
    ui_pro::controls::EditorCommandController& getCommandController() noexcept { return commandController; }
    int getActiveSlot() const noexcept { return activeSlot; }
    bool areLanesLinked() const noexcept { return lanesLinked; }
    bool areLanesMidSide() const noexcept { return midSideLanes; }

    /** One status refresh, as the timer runs it (tests drive it directly). */
    void runTimerTick() { timerCallback(); }

private:
    void timerCallback() override;

    // Chart edits: a lane's value and, in the linked layout, its mirror in lane 2 (may be null),
    // as one undo step; and the end of a chart drag (host gestures closed, state recorded).
    void setChartParameters (const char* parameterId, const char* mirrorId, float plainValue);
    void finishChartDrag();
    void endChartGestures();
    void flushPendingParameterValues();
    void openTransaction (const juce::String& name);

    enum class Popup { presetBrowser, menu, oversampling, supportPanel };
    /** Closes whichever popup or panel is open, except `opening`: the one opened last is on top. */
    void closePopupsOtherThan (Popup opening);
    /** Slides the support panel out when it is shown or sliding in. */
    void closeSupportPanel();

    QuenchletProcessor& processor;
    ui_pro::chrome::ResizeHandleLookAndFeel cornerLookAndFeel;
    ui_pro::primitives::RootBackground background;
    juce::Component content;
    ui_pro::controls::EffectEditorScaffold scaffold;
    ui_pro::layout::HeaderBar header;
    ui_pro::controls::PresetSelector presetSelector;
    ui_pro::controls::UndoRedoControl undoRedo;
    ui_pro::controls::ABControl abControl;
    ui_pro::controls::CopyPasteControl copyPaste;
    ui_pro::controls::MenuControl menu;
    std::array<LanePanel, 2> lanePanels;
    std::array<CorrectionSpectrumChart, 2> charts;
    ui_pro::controls::KnobControl engineKnob;
    std::array<std::unique_ptr<SpecificControlArea>, 4> knobAreas;
    ui_pro::layout::FooterBar footer;
    ui_pro::controls::OversamplingControl oversampling;
    ui_pro::controls::LatencyControl latencyChip;
    ui_pro::controls::SampleRateControl sampleRateChip;
    ui_pro::controls::OutputModeControl outputModeChip;
    ui_pro::controls::CpuUsageControl cpuChip;
    ui_pro::controls::MeterPair inputMeters;
    ui_pro::controls::MeterPair outputMeters;
    juce::Label versionLabel;
    ui_pro::overlays::SlideInOverlay overlay;
    std::unique_ptr<ui_pro::controls::SupportDiagnosticsPanel> supportPanel;
    ui_pro::controls::EditorCommandController commandController;
    std::array<juce::ValueTree, 2> abSlots;
    int activeSlot = 0;
    bool lanesLinked = true;
    bool midSideLanes = false;
    bool crossoverMoveOpen = false;
    float canvasScale = 1.0f;
    juce::Rectangle<int> canvasArea;
    // Each ends its knob's drag when it goes (a rebind, or the editor closing mid-drag).
    std::array<std::unique_ptr<ui_pro::controls::GestureParameterAttachment>, 13> knobAttachments;
    std::unique_ptr<GlobalCluster> globalCluster;
    bool bandMixMoveOpen = false;   // between a band-mix drag's start and end
    std::array<float, 10> timerSyncedOverlayValues {};  // crossover and mix values of the timer's last sync
    bool timerSyncedOverlays = false;                    // false: the timer's next sync happens in any case
    bool chartEditOpen = false;     // while one chart edit sets a lane and its mirror
    std::vector<juce::RangedAudioParameter*> chartGestures; // host gestures open during a chart drag
    std::function<void (const juce::String& target)> linkOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenchletEditor)
};

/** Meter gain for a level in dB, up to +12 dB (gain 3.98, the top of the meter); empty at -96 dB
    and below and for non-finite levels. */
float meterGainFromDb (float decibels);

/** The accent index a band colour is drawn from: `accentIndex`'s hue moved by `delta` steps. */
int laneColourIndex (int accentIndex, int delta);

/** Copies the crossover and band-mix parameters into a chart overlay. */
void syncChartOverlay (juce::AudioProcessorValueTreeState& tree,
                       ui_pro::controls::MultibandChartOverlay& overlay,
                       const char* lowId, const char* highId,
                       const char* mixLowId, const char* mixMidId, const char* mixHighId);

} // namespace brindlewood::quenchlet

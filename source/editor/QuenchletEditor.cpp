/*
 * Builds the editor: one fixed-size design canvas holding the scaffold, two lanes of charts and
 * knob areas, header, footer and popups, scaled to the window at a fixed aspect ratio. The
 * constructor adds the views bottom to top, gives the mostly still layers image caches, wires
 * parameters and callbacks, then starts a 30 Hz timer. resized scales and centres the canvas and
 * places design-unit rectangles, with layoutLanes following the link state. timerCallback
 * refreshes status, crossovers and charts. The destructor stops the timer and detaches shared
 * pointers before members go.
 */
#include "editor/QuenchletEditor.h"

#include "editor/StillLayerCache.h"

#include "engine/settings/ParameterIds.h"
#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brindlewood::quenchlet
{
namespace
{
    using namespace ui_pro;

    constexpr float canvasWidthF = (float) QuenchletEditor::canvasWidth;
    constexpr float canvasHeightF = (float) QuenchletEditor::canvasHeight;
    // Keeps the scale above zero when the window has no size, so the content transform never
    // collapses.
    constexpr float minimumCanvasScale = 0.01f;
    constexpr int timerHz = 30;

    // Canvas rectangles (x, y, width, height) in design units.
    const juce::Rectangle<int> scaffoldBounds { 12, 78, 1636, 704 };
    constexpr int footerTopOnCanvas = 800;  // the 951-high design's footer moved up by 83
    constexpr int footerItemInsetY = 6;
    constexpr int cpuValueRowTop = 20;

    // Accent indices of the scaffold's two lane colours and of the stereo lane.
    constexpr int scaffoldLane1Accent = 16;
    constexpr int scaffoldLane2Accent = 21;
    constexpr int stereoAccent = 16;

    constexpr int engineKnobSteps = 3;
    constexpr int globalClusterInset = 4;
    constexpr int engineMeterSlotHeight = 112;


    // Maps the processor's parameter IDs onto the scaffold's slots. The first output gain slot
    // takes outputTrimDb and the second takes outputTrimDbB.
    controls::EffectEditorScaffold::ParameterIds scaffoldParameterIds()
    {
        controls::EffectEditorScaffold::ParameterIds ids;
        ids.bypassId = ParamIds::bypass;
        ids.inputGainLinkId = ParamIds::inputGainLink;
        ids.outputGainLinkId = ParamIds::outputGainLink;
        ids.inputAutoGainId = ParamIds::inputAutoGain;
        ids.outputAutoGainId = ParamIds::outputAutoGain;
        ids.inputGainAId = ParamIds::inputGainDbA;
        ids.inputGainBId = ParamIds::inputGainDbB;
        ids.outputGainAId = ParamIds::outputTrimDb;
        ids.outputGainBId = ParamIds::outputTrimDbB;
        ids.msChoiceIndex = 1;
        ids.laneModeId = ParamIds::laneMode;
        ids.laneModeIndices = { 0, 1, 2, 3 };
        return ids;
    }

    // Pixels a view's edge may share with the layers below it at a fractional scale.
    constexpr int holeEdgeMargin = 2;
} // namespace

// Knob areas 0 and 1 sit under lane 1 with accent 16, and areas 2 and 3 under lane 2 with accent
// 22. updateLanePanels replaces these accents. Each TIME area asks for two knobs, so its empty
// captions go unused.
QuenchletEditor::QuenchletEditor (QuenchletProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      scaffold (processorToUse.getValueTreeState(), scaffoldParameterIds(), accentColour (scaffoldLane1Accent),
                accentColour (scaffoldLane2Accent), nullptr),
      charts { CorrectionSpectrumChart (processorToUse), CorrectionSpectrumChart (processorToUse) },
      knobAreas { std::make_unique<SpecificControlArea> ("SHAPE", 16, "SENS", "DEPTH", "GUARD", "FOCUS", 4),
                  std::make_unique<SpecificControlArea> ("TIME", 16, "ATT", "REL", "", "", 2),
                  std::make_unique<SpecificControlArea> ("SHAPE", 22, "SENS", "DEPTH", "GUARD", "FOCUS", 4),
                  std::make_unique<SpecificControlArea> ("TIME", 22, "ATT", "REL", "", "", 2) },
      inputMeters ("IN L", "IN R"),
      outputMeters ("OUT L", "OUT R")
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    addAndMakeVisible (background);
    addAndMakeVisible (content);
    addChildComponent (overlay);

    overlay.onClosed = [this] (juce::Component* closed)
    {
        // Freeing the panel here rather than in closeSupportPanel keeps it alive while the overlay
        // closes it. Until then, openSupportPanel refuses to open another.
        if (closed != nullptr && closed == supportPanel.get())
            supportPanel.reset();
    };

    // Bottom to top; the bars take their chips as their own children later.
    juce::Component* views[] = { &scaffold, &lanePanels[0], &lanePanels[1], &charts[0], &charts[1],
                                 knobAreas[0].get(), knobAreas[1].get(), knobAreas[2].get(), knobAreas[3].get(),
                                 &header, &footer, &presetSelector, &undoRedo, &abControl, &copyPaste, &menu,
                                 &oversampling, &latencyChip, &sampleRateChip, &outputModeChip, &cpuChip,
                                 &inputMeters, &outputMeters, &versionLabel };
    // Each addAndMakeVisible puts the view on top, so the array order is the z-order.
    for (auto* view : views)
        content.addAndMakeVisible (view);

    // The charts and meters repaint 30 times a second, and everything under them with them.
    // The large, mostly still layers keep their pixels in images (redrawn only where they
    // change), so a tick composes them instead of painting gradients and textures again.
    juce::Component* stillLayers[] = { &scaffold, &lanePanels[0], &lanePanels[1], &header, &footer,
                                       knobAreas[0].get(), knobAreas[1].get(), knobAreas[2].get(), knobAreas[3].get() };
    // Each component takes ownership of its cache.
    for (auto* layer : stillLayers)
        layer->setCachedComponentImage (new StillLayerCache (*layer));
    // The charts are opaque and cover the window's background where they sit; JUCE leaves out
    // opaque siblings only, and the background lies below the canvas, not beside the charts.
    background.setCachedComponentImage (new StillLayerCache (background, [this] (juce::RectangleList<int>& holes)
    {
        // Only shown charts that cover their bounds become holes. Each is mapped into background
        // coordinates and shrunk by holeEdgeMargin on every side.
        for (auto& chart : charts)
            if (chart.isVisible() && chart.coversItsBounds())
                holes.add (background.getLocalArea (&chart, chart.getLocalBounds()).reduced (holeEdgeMargin));
    }));

    // configureGlobalControls binds both lanes' knobs to the mid band before updateLanePanels
    // reads the overlays' selected bands.
    configureHeader();
    configureFooter();
    configureGlobalControls();
    configurePopups();

    globalCluster = std::make_unique<GlobalCluster>();
    globalCluster->addAndMakeVisible (engineKnob);
    // The scaffold keeps this pointer, which is why the destructor clears it before resetting
    // globalCluster.
    scaffold.setMeterComponent (globalCluster.get());
    scaffold.globalPanel.setMeterHeight (engineMeterSlotHeight);

    scaffold.onLaneLayoutChanged = [this] { updateLanePanels(); };
    scaffold.onAutoGainChanged = [this] { scaffold.refresh(); };

    wireChartOverlay (charts[0].overlay, ParamIds::lowMidHz1, ParamIds::midHighHz1,
                      ParamIds::bandMixLo1, ParamIds::bandMixMid1, ParamIds::bandMixHi1, true);
    wireChartOverlay (charts[1].overlay, ParamIds::lowMidHz2, ParamIds::midHighHz2,
                      ParamIds::bandMixLo2, ParamIds::bandMixMid2, ParamIds::bandMixHi2, false);
    // Called once both overlays are wired to their parameters.
    syncCrossovers();

    scaffold.refresh();
    // Applies captions, accents and lane layout for the scaffold's current lane mode.
    updateLanePanels();

    // Both A/B slots start as copies of the current parameter state.
    abSlots[0] = processor.getValueTreeState().copyState().createCopy();
    abSlots[1] = abSlots[0].createCopy();

    setResizable (true, true);
    // The window may range from half to twice the canvas size, rounded to the nearest pixel. The
    // constrainer keeps the canvas aspect ratio, so the two scale factors in resized stay close.
    setResizeLimits ((int) (canvasWidthF * 0.5f + 0.5f), (int) (canvasHeightF * 0.5f + 0.5f),
                     (int) (2.0f * canvasWidthF + 0.5f), (int) (2.0f * canvasHeightF + 0.5f));
    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio ((double) canvasWidth / (double) canvasHeight);
    // The corner gets cornerLookAndFeel here, and the destructor takes it back.
    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (&cornerLookAndFeel);

    updateStatusDisplays();
    startTimerHz (timerHz);
    // setSize comes last so the first resized sees every child configured. The window opens at
    // half the canvas size.
    setSize (canvasWidth / 2, canvasHeight / 2);
}

QuenchletEditor::~QuenchletEditor()
{
    // Stopping the timer first keeps timerCallback from touching views during teardown.
    stopTimer();
    endChartGestures();
    // The corner must not keep a pointer to cornerLookAndFeel, which is destroyed with the editor.
    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (nullptr);

    // The global panel keeps a pointer to the cluster: detach it before the cluster goes, and
    // take the cluster (and with it the ENGINE knob's parent) down before the knob itself.
    scaffold.setMeterComponent (nullptr);
    globalCluster.reset();
}

void QuenchletEditor::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds);
    overlay.setBounds (bounds);

    // Fits the canvas inside the window. A window twice the canvas width but 1.5 times its height
    // gets scale 1.5, and canvasArea centres it with a quarter of the canvas width as margin on
    // each side.
    const auto scale = std::max (minimumCanvasScale, std::min ((float) bounds.getHeight() / canvasHeightF,
                                                               (float) bounds.getWidth() / canvasWidthF));
    canvasScale = scale;
    const auto scaledWidth = juce::roundToInt (scale * canvasWidthF);
    const auto scaledHeight = juce::roundToInt (scale * canvasHeightF);
    canvasArea = { bounds.getX() + (bounds.getWidth() - scaledWidth) / 2,
                   bounds.getY() + (bounds.getHeight() - scaledHeight) / 2, scaledWidth, scaledHeight };

    // content stays at canvas size and the transform scales and offsets it, so every child below
    // is placed in design units.
    content.setBounds (0, 0, canvasWidth, canvasHeight);
    content.setTransform (juce::AffineTransform::scale (scale).translated ((float) canvasArea.getX(),
                                                                           (float) canvasArea.getY()));

    header.setBounds (0, 0, canvasWidth, spacingScale().headerStripHeight());
    scaffold.setBounds (scaffoldBounds);
    // Re-applies the lane layout for the current link state.
    layoutLanes (lanesLinked);

    const auto& footerMetrics = editorLayoutMetrics();
    // The footer keeps the metrics' x, width and height, but its top is fixed on the canvas.
    const juce::Rectangle<int> footerArea { footerMetrics.footer.getX(), footerTopOnCanvas,
                                            footerMetrics.footer.getWidth(), footerMetrics.footer.getHeight() };
    footer.setBounds (footerArea);
    oversampling.setBounds (footerArea.getX() + 12, footerArea.getY() + footerItemInsetY, 104,
                            footerArea.getHeight() - 2 * footerItemInsetY);
    // The input and output meters are each 505 wide, at 320 and 845 along the footer, inset 4 at
    // top and bottom.
    inputMeters.setBounds (footerArea.getX() + 320, footerArea.getY() + 4, 505, footerArea.getHeight() - 8);
    outputMeters.setBounds (footerArea.getX() + 845, footerArea.getY() + 4, 505, footerArea.getHeight() - 8);
    // The version label runs from 1592 to the footer's right edge, at the height of the CPU chip's
    // value row.
    versionLabel.setBounds (footerArea.getX() + 1592, footerArea.getY() + footerItemInsetY + cpuValueRowTop,
                            footerArea.getWidth() - 1592, 18);
}

void QuenchletEditor::layoutLanes (bool linked)
{
    // Two 348-high lanes sit 8 apart. Their union runs from 12,78 to 1380,782, a 704-high linked
    // panel the same height as the scaffold.
    const juce::Rectangle<int> lane1 { 12, 78, 1368, 348 };
    const juce::Rectangle<int> lane2 { 12, 434, 1368, 348 };
    // These must match LanePanel's well constants so each chart lands on the well its panel
    // paints.
    constexpr int chartLeft = 148, chartTop = 18, chartWidthLess = 166, chartHeightLess = 155;
    constexpr int chartHeightLimit = 196;
    constexpr int areaGap = 4, areaHeight = 128, areaSpacing = 6, areaClearance = 132, laneBottomMargin = 5;

    lanePanels[0].setBounds (linked ? lane1.getUnion (lane2) : lane1);
    lanePanels[1].setBounds (lane2);
    // Lane 2's panel is hidden while linked, because lane 1 then spans both lanes.
    lanePanels[1].setVisible (! linked);
    lanePanels[0].setFullHeight (linked);
    lanePanels[1].setFullHeight (false);
    lanePanels[0].repaint();
    lanePanels[1].repaint();

    const auto chartBoundsFor = [&] (const LanePanel& panel)
    {
        const auto l = panel.getBounds();
        auto h = std::max (0, l.getHeight() - chartHeightLess);
        if (! panel.isFullHeight())
            h = std::min (h, chartHeightLimit);
        // Lane 1 gets a chart at 160, 96 with width 1368 - 166 = 1202 and height min(348 - 155,
        // 196) = 193. The linked panel gets height 704 - 155 = 549.
        return juce::Rectangle<int> { l.getX() + chartLeft, l.getY() + chartTop, std::max (0, l.getWidth() - chartWidthLess), h };
    };

    const auto c1 = chartBoundsFor (lanePanels[0]);
    const auto c2 = chartBoundsFor (lanePanels[1]);
    charts[0].setBounds (c1);
    charts[1].setBounds (c2);
    charts[0].setVisible (true);
    charts[1].setVisible (! linked);

    const auto placeAreas = [&] (const juce::Rectangle<int>& chart, SpecificControlArea& shape, SpecificControlArea& time)
    {
        // SHAPE takes about two thirds of the chart width. For a 1202-wide chart, (4 * 1202 - 24)
        // / 6 = 797, so SHAPE spans 160 to 957 and TIME spans 963 to 1362, filling the rest after
        // the 6-pixel gap.
        const juce::Rectangle<int> s { chart.getX(), chart.getBottom() + areaGap, (4 * chart.getWidth() - 24) / 6, areaHeight };
        shape.setBounds (s);
        time.setBounds (s.getRight() + areaSpacing, chart.getBottom() + areaGap,
                        chart.getRight() - s.getRight() - areaSpacing, areaHeight);
    };
    placeAreas (c1, *knobAreas[0], *knobAreas[1]);
    placeAreas (c2, *knobAreas[2], *knobAreas[3]);

    // The areas show only if chart bottom plus 132 (gap 4 plus height 128) stays 5 above the panel
    // bottom. Lane 1 gives 289 + 132 = 421 = 426 - 5, and linked gives 645 + 132 = 777 = 782 - 5,
    // so both just fit.
    const bool lane1Areas = c1.getBottom() + areaClearance <= lanePanels[0].getBottom() - laneBottomMargin;
    // Lane 2's areas are hidden whenever the lanes are linked.
    const bool lane2Areas = ! linked && c2.getBottom() + areaClearance <= lane2.getBottom() - laneBottomMargin;
    knobAreas[0]->setVisible (lane1Areas);
    knobAreas[1]->setVisible (lane1Areas);
    knobAreas[2]->setVisible (lane2Areas);
    knobAreas[3]->setVisible (lane2Areas);
}

void QuenchletEditor::GlobalCluster::resized()
{
    // Each child fills the cluster inset by 4 on every side, with negative sizes clamped to zero.
    const auto area = getLocalBounds().reduced (globalClusterInset);
    for (auto* child : getChildren())
        child->setBounds (area.getX(), area.getY(), std::max (0, area.getWidth()), std::max (0, area.getHeight()));
}

void QuenchletEditor::configureGlobalControls()
{
    engineKnob.setLabel ("ENGINE");
    engineKnob.setAccentIndex (stereoAccent);
    engineKnob.setLayout (1);
    // Three steps for the engine mode; the knob uses the first attachment slot.
    engineKnob.setNumSteps (engineKnobSteps);
    wireKnob (engineKnob, knobAttachments[0], ParamIds::engineMode);

    // Both lanes start bound to the mid band.
    bindLaneKnobsToBand (true, (int) controls::MultibandChartOverlay::Band::mid);
    bindLaneKnobsToBand (false, (int) controls::MultibandChartOverlay::Band::mid);
}

void QuenchletEditor::timerCallback()
{
    // Status updates first. During an open chart drag the tick only clears timerSyncedOverlays;
    // otherwise syncCrossoversIfChanged follows the parameters.
    updateStatusDisplays();

    // Host automation, a state recall or a linked lane can move the crossovers and mixes behind
    // the overlays' back: follow the parameters whenever the user is not dragging them.
    if (isChartDragOpen())
        timerSyncedOverlays = false;
    else
        syncCrossoversIfChanged();

    // Hidden charts, such as chart 2 while linked, skip their refresh.
    for (auto& chart : charts)
        if (chart.isVisible())
            chart.refreshFromProcessor();
    // The command controller refreshes its controls on the same 30 Hz tick.
    commandController.refreshControls();
}

} // namespace brindlewood::quenchlet

#include "editor/QuenchletEditor.h"

#include "engine/settings/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

// How the editor's knobs and chart overlays drive the parameters, with undo transactions and
// host gestures: one knob gesture is one unnamed transaction, one crossover drag one "Move
// crossover" transaction, one band-mix drag (or a single chart edit) one "Change parameter"
// transaction; a drag holds each parameter's host gesture open from its first change to the
// release.
namespace brindlewood::quenchlet
{
namespace
{
    using Band = ui_pro::controls::MultibandChartOverlay::Band;

    constexpr float missingLowCrossoverHz = 20.0f;
    constexpr float missingHighCrossoverHz = 20000.0f;
    constexpr float missingBandMixPercent = 100.0f;

    /** Parameter ids of one lane's six knobs (four SHAPE, two TIME) for a band. */
    const std::array<const char*, 6>& bandKnobIds (int band)
    {
        static const std::array<const char*, 6> low { ParamIds::sensLo, ParamIds::depthLo, ParamIds::guardLo,
                                                      ParamIds::focusLo, ParamIds::attackLo, ParamIds::releaseLo };
        static const std::array<const char*, 6> mid { ParamIds::sensitivity, ParamIds::depth, ParamIds::characterGuard,
                                                      ParamIds::sharpnessFocus, ParamIds::attack, ParamIds::release };
        static const std::array<const char*, 6> high { ParamIds::sensHi, ParamIds::depthHi, ParamIds::guardHi,
                                                       ParamIds::focusHi, ParamIds::attackHi, ParamIds::releaseHi };
        return band == (int) Band::low ? low : band == (int) Band::high ? high : mid;
    }

    float rawValueOr (juce::AudioProcessorValueTreeState& tree, const char* id, float fallback)
    {
        const auto* value = tree.getRawParameterValue (id);
        return value != nullptr ? value->load() : fallback;
    }

    const char* bandMixId (Band band, const char* lowId, const char* midId, const char* highId)
    {
        return band == Band::low ? lowId : band == Band::high ? highId : midId;
    }
} // namespace

void syncChartOverlay (juce::AudioProcessorValueTreeState& tree, ui_pro::controls::MultibandChartOverlay& overlay,
                       const char* lowId, const char* highId,
                       const char* mixLowId, const char* mixMidId, const char* mixHighId)
{
    overlay.setCrossoverFrequencies (rawValueOr (tree, lowId, missingLowCrossoverHz),
                                     rawValueOr (tree, highId, missingHighCrossoverHz));
    overlay.setBandMix (Band::low, rawValueOr (tree, mixLowId, missingBandMixPercent));
    overlay.setBandMix (Band::mid, rawValueOr (tree, mixMidId, missingBandMixPercent));
    overlay.setBandMix (Band::high, rawValueOr (tree, mixHighId, missingBandMixPercent));
}

void QuenchletEditor::syncCrossovers()
{
    auto& tree = processor.getValueTreeState();
    syncChartOverlay (tree, charts[0].overlay, ParamIds::lowMidHz1, ParamIds::midHighHz1,
                      ParamIds::bandMixLo1, ParamIds::bandMixMid1, ParamIds::bandMixHi1);
    syncChartOverlay (tree, charts[1].overlay, ParamIds::lowMidHz2, ParamIds::midHighHz2,
                      ParamIds::bandMixLo2, ParamIds::bandMixMid2, ParamIds::bandMixHi2);
}

void QuenchletEditor::syncCrossoversIfChanged()
{
    // The overlays repaint on every sync: the timer syncs only when a parameter moved since its
    // last sync (or a chart drag ended, after which the parameters' values win again).
    static constexpr const char* ids[] = {
        ParamIds::lowMidHz1, ParamIds::midHighHz1, ParamIds::bandMixLo1, ParamIds::bandMixMid1, ParamIds::bandMixHi1,
        ParamIds::lowMidHz2, ParamIds::midHighHz2, ParamIds::bandMixLo2, ParamIds::bandMixMid2, ParamIds::bandMixHi2
    };
    static_assert (std::size (ids) == std::tuple_size_v<decltype (timerSyncedOverlayValues)>);
    auto& tree = processor.getValueTreeState();
    bool changed = false;
    for (size_t i = 0; i < std::size (ids); ++i)
    {
        const auto value = rawValueOr (tree, ids[i], std::numeric_limits<float>::quiet_NaN());
        // Bitwise, so that a missing parameter (NaN) counts as unchanged once synced.
        if (std::memcmp (&value, &timerSyncedOverlayValues[i], sizeof (float)) != 0)
            changed = true;
        timerSyncedOverlayValues[i] = value;
    }
    if (changed || ! timerSyncedOverlays)
        syncCrossovers();
    timerSyncedOverlays = true;
}

void QuenchletEditor::wireKnob (ui_pro::controls::KnobControl& knob,
                                std::unique_ptr<ui_pro::controls::GestureParameterAttachment>& slot, const char* parameterId)
{
    auto* parameter = processor.getValueTreeState().getParameter (parameterId);
    if (parameter == nullptr)
        return;

    // A drag that is open on the old binding (the host flipped the lane layout under the
    // pointer) ends with it: the new parameter gets no change outside a gesture.
    knob.finishDrag();
    slot = std::make_unique<ui_pro::controls::GestureParameterAttachment> (
        *parameter,
        [&knob, parameter] (float plainValue)
        {
            const auto normalised = parameter->convertTo0to1 (plainValue);
            knob.setValue (normalised);
            knob.setValueText (parameter->getText (normalised, 0));
        },
        &processor.getUndoManager(), &knob);

    auto* attachment = slot.get();
    const auto recordGesture = [this]
    {
        // Writes the pending parameter values into the tree, and so into the open transaction.
        processor.getValueTreeState().copyState();
        commandController.refreshControls();
    };

    knob.onDragStart = [this, attachment]
    {
        flushPendingParameterValues();
        attachment->beginGesture();
    };
    knob.onValueChange = [&knob, attachment, parameter] (float normalised)
    {
        knob.setValueText (parameter->getText (normalised, 0));
        attachment->setValueAsPartOfGesture (parameter->convertFrom0to1 (normalised));
    };
    knob.onDragEnd = [attachment, recordGesture]
    {
        attachment->endGesture();
        recordGesture();
    };
    knob.onDoubleClick = [this, &knob, attachment, parameter, recordGesture]
    {
        const auto normalised = parameter->getDefaultValue();
        flushPendingParameterValues();
        knob.setValue (normalised);
        knob.setValueText (parameter->getText (normalised, 0));
        attachment->setValueAsCompleteGesture (parameter->convertFrom0to1 (normalised));
        recordGesture();
    };

    slot->sendInitialUpdate();
}

void QuenchletEditor::bindLaneKnobsToBand (bool lane1, int band)
{
    const auto& ids = bandKnobIds (band);
    auto& shape = *knobAreas[lane1 ? 0u : 2u];
    auto& time = *knobAreas[lane1 ? 1u : 3u];
    const size_t firstSlot = lane1 ? 1 : 7;

    for (size_t i = 0; i < 4; ++i)
        wireKnob (shape.getKnob ((int) i), knobAttachments[firstSlot + i], ids[i]);
    for (size_t i = 0; i < 2; ++i)
        wireKnob (time.getKnob ((int) i), knobAttachments[firstSlot + 4 + i], ids[4 + i]);
}

void QuenchletEditor::flushPendingParameterValues()
{
    // The tree takes parameter values over lazily (on its own timer or a state copy). Changes
    // that arrived from elsewhere since then, such as host automation, are written now, so
    // that the transaction opened next holds only the user's own change and its undo returns
    // to the value the user started from.
    processor.getValueTreeState().copyState();
}

void QuenchletEditor::openTransaction (const juce::String& name)
{
    flushPendingParameterValues();
    processor.getUndoManager().beginNewTransaction (name);
}

void QuenchletEditor::setParameterWithUndo (const char* parameterId, float plainValue)
{
    auto* parameter = processor.getValueTreeState().getParameter (parameterId);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    const auto normalised = parameter->convertTo0to1 (plainValue);
    if (isChartDragOpen())
    {
        // The host hears one gesture per parameter for the whole drag.
        if (std::find (chartGestures.begin(), chartGestures.end(), parameter) == chartGestures.end())
        {
            chartGestures.push_back (parameter);
            parameter->beginChangeGesture();
        }
        parameter->setValueNotifyingHost (normalised);
    }
    else
    {
        if (! chartEditOpen)
            openTransaction ("Change parameter");
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    processor.getValueTreeState().copyState();
    commandController.refreshControls();
}

void QuenchletEditor::setChartParameters (const char* parameterId, const char* mirrorId, float plainValue)
{
    if (mirrorId == nullptr || isChartDragOpen())
    {
        setParameterWithUndo (parameterId, plainValue);
        if (mirrorId != nullptr)
            setParameterWithUndo (mirrorId, plainValue);
        return;
    }

    // A change outside a drag that moves both lanes is still one undo step.
    openTransaction ("Change parameter");
    chartEditOpen = true;
    setParameterWithUndo (parameterId, plainValue);
    setParameterWithUndo (mirrorId, plainValue);
    chartEditOpen = false;
}

void QuenchletEditor::endChartGestures()
{
    for (auto* parameter : chartGestures)
        parameter->endChangeGesture();
    chartGestures.clear();
}

void QuenchletEditor::finishChartDrag()
{
    endChartGestures();
    processor.getValueTreeState().copyState();
    commandController.refreshControls();
}

void QuenchletEditor::wireChartOverlay (ui_pro::controls::MultibandChartOverlay& chartOverlay,
                                        const char* lowId, const char* highId,
                                        const char* mixLowId, const char* mixMidId, const char* mixHighId,
                                        bool lane1)
{
    chartOverlay.onLowCrossoverChanged = [this, lowId, lane1] (float hz)
    {
        setChartParameters (lowId, lane1 && lanesLinked ? ParamIds::lowMidHz2 : nullptr, hz);
    };
    chartOverlay.onHighCrossoverChanged = [this, highId, lane1] (float hz)
    {
        setChartParameters (highId, lane1 && lanesLinked ? ParamIds::midHighHz2 : nullptr, hz);
    };
    chartOverlay.onBandMixChanged = [this, mixLowId, mixMidId, mixHighId, lane1] (Band band, float percent)
    {
        const auto* mirror = lane1 && lanesLinked
                                 ? bandMixId (band, ParamIds::bandMixLo2, ParamIds::bandMixMid2, ParamIds::bandMixHi2)
                                 : nullptr;
        setChartParameters (bandMixId (band, mixLowId, mixMidId, mixHighId), mirror, percent);
    };
    chartOverlay.onBandSelected = [this, lane1] (Band band)
    {
        bindLaneKnobsToBand (lane1, (int) band);
        updateLanePanels();
    };
    chartOverlay.onCrossoverDragStarted = [this]
    {
        if (crossoverMoveOpen)
            return;
        crossoverMoveOpen = true;
        openTransaction ("Move crossover");
    };
    chartOverlay.onCrossoverDragEnded = [this]
    {
        crossoverMoveOpen = false;
        finishChartDrag();
    };
    chartOverlay.onBandMixDragStarted = [this] (Band)
    {
        if (bandMixMoveOpen)
            return;
        bandMixMoveOpen = true;
        openTransaction ("Change parameter");
    };
    chartOverlay.onBandMixDragEnded = [this] (Band)
    {
        bandMixMoveOpen = false;
        finishChartDrag();
    };
}

} // namespace brindlewood::quenchlet

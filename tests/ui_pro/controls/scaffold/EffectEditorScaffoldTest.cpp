/*
 * Tests EffectEditorScaffold, which lays out a lane stack, a global panel and an input/output
 * panel over a test parameter tree. ScaffoldHarness builds a scaffold from a set of parameter ids,
 * counts its lane-layout and auto-gain callbacks, and reaches the three panels through the
 * scaffold's members. Tests change values from the host side with setFromHost and from the user
 * side with clicks and knob drags, then check the controls, the layout, the callbacks and the
 * tree's undo history. The lane tests cover both ways of binding the link and M/S switches: one
 * lane-mode choice parameter, or separate link and M/S parameters. The last test sends real mouse
 * events through a desktop peer.
 */
#include "ui_pro/controls/scaffold/EffectEditorScaffold.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/scaffold/ScaffoldParameterReads.h"

#include "helpers/ScaffoldTestTree.h"
#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <tuple>

namespace brindlewood::ui_pro::controls
{
namespace
{
using Ids = EffectEditorScaffold::ParameterIds;
using Rect = juce::Rectangle<int>;

// The lane accents given to every scaffold; tests compare lane colours with accentColour indices
// directly.
const juce::Colour lane1Colour = accentColour (16);
const juce::Colour lane2Colour = accentColour (21);
constexpr int editorWidth = 1636, editorHeight = 704;

/** The ids as the plug-in's editor fills them: a lane-mode choice, no lane switches. */
Ids laneModeIds()
{
    // Binds every control except the lane enable switches and the separate link and M/S
    // parameters, so LINK and M/S both write the lane_mode choice.
    Ids ids;
    ids.bypassId = "bypass";
    ids.inputGainLinkId = "input_gain_link";
    ids.outputGainLinkId = "output_gain_link";
    ids.inputAutoGainId = "input_auto_gain";
    ids.outputAutoGainId = "output_auto_gain";
    ids.inputGainAId = "in_a";
    ids.inputGainBId = "in_b";
    ids.outputGainAId = "out_a";
    ids.outputGainBId = "out_b";
    ids.laneModeId = "lane_mode";
    return ids;
}

/** Every control bound: separate link and M/S parameters, lane enable switches. */
Ids separateSwitchIds (const char* msId)
{
    // Clears the lane mode so LINK and M/S bind to their own parameters. msId chooses the test
    // tree's bool M/S parameter, its choice M/S parameter, or a name the tree lacks.
    auto ids = laneModeIds();
    ids.laneModeId = {};
    ids.linkId = "link";
    ids.msModeId = msId;
    ids.lane1EnableId = "lane1_enable";
    ids.lane2EnableId = "lane2_enable";
    return ids;
}

/** A scaffold on the test tree with counters on its two callbacks. */
struct ScaffoldHarness
{
    // attachmentUndo, when given, goes to the scaffold's parameter attachments. The counters are
    // wired after construction, so any callback fired by the constructor is not counted.
    explicit ScaffoldHarness (const Ids& ids, juce::UndoManager* attachmentUndo = nullptr)
    {
        scaffold = std::make_unique<EffectEditorScaffold> (tree.tree, ids, lane1Colour, lane2Colour, attachmentUndo);
        scaffold->setSize (editorWidth, editorHeight);
        scaffold->onLaneLayoutChanged = [this] { ++layoutCalls; };
        scaffold->onAutoGainChanged = [this] { ++autoGainCalls; };
    }

    GlobalIoPanel& global() { return scaffold->globalPanel; }
    InputOutputPanel& io() { return scaffold->ioPanel; }
    LaneStackPanel& lanes() { return scaffold->laneStack; }
    void resetCounts() { layoutCalls = autoGainCalls = 0; }

    test::ScaffoldTestTree tree;
    std::unique_ptr<EffectEditorScaffold> scaffold;
    int layoutCalls = 0;
    int autoGainCalls = 0;
};

/** Drags a knob `pixelsUp` pixels upwards in `steps` moves, through its mouse handlers. */
void dragKnob (KnobControl& knob, float pixelsUp, int steps = 4)
{
    // Moves from the centre in equal steps: with pixelsUp 60 and 4 steps, the drags reach 15, 30,
    // 45 and 60 px above the centre, and the release lands at the last point.
    const auto start = knob.getLocalBounds().toFloat().getCentre();
    knob.mouseDown (test::mouseEventAt (knob, start));
    for (int i = 1; i <= steps; ++i)
        knob.mouseDrag (test::mouseEventAt (knob, start.translated (0.0f, -pixelsUp * (float) i / (float) steps),
                                            juce::ModifierKeys::leftButtonModifier, 1, true));
    knob.mouseUp (test::mouseEventAt (knob, start.translated (0.0f, -pixelsUp)));
}

/** Whether the knob's value arc is drawn in accent `index`: some pixel on the horizontal
    through the knob's centre, left of it (where the arc passes at any value above 1/6), has
    that colour. */
bool arcShowsAccent (KnobControl& knob, int index)
{
    // Returns on the first matching pixel, so it shows only that the accent appears somewhere.
    // Tests check that another accent is absent with a separate EXPECT_FALSE.
    const auto image = test::snapshotOf (knob);
    const auto area = knob.getKnobBounds();
    const auto accent = accentColour (index);
    constexpr int tolerance = 16;  // the arc's highlight tints it slightly; accents differ far more
    for (int x = area.getX(); x < area.getCentreX(); ++x)
        if (test::coloursNear (image.getPixelAt (x, area.getCentreY()), accent, tolerance))
            return true;
    return false;
}

void doubleClickKnob (KnobControl& knob)
{
    // On a bound knob, this double-click resets the parameter to its default, as the gain knob
    // test shows.
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    knob.mouseDoubleClick (test::mouseEventAt (knob, centre, juce::ModifierKeys::leftButtonModifier, 2));
}

TEST (ChoiceIndexOf, RoundsHalfUpAndNeutralisesNonFiniteValues)
{
    // Rounds to the nearest index with .5 going up (0.5 gives 1, 2.4999 gives 2); NaN and both
    // infinities give 0.
    struct Case { float value; int expected; };
    const Case cases[] = {
        { 0.0f, 0 }, { 0.49f, 0 }, { 0.5f, 1 }, { 1.6f, 2 }, { 3.0f, 3 }, { 2.4999f, 2 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { std::numeric_limits<float>::infinity(), 0 },
        { -std::numeric_limits<float>::infinity(), 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (choiceIndexOf (c.value), c.expected);
    }
}

TEST (EffectEditorScaffold, PlacesLanesGlobalAndInputOutputSideBySide)
{
    ScaffoldHarness h (laneModeIds());
    // The lanes take x 0 to 1367, then an 8 px gap, then a 260 px column at x 1376. The column is
    // split into two 348 px panels with 8 px between them (348 + 8 + 348 = 704).
    EXPECT_EQ (h.lanes().getBounds(), Rect (0, 0, 1368, 704));
    EXPECT_EQ (h.global().getBounds(), Rect (1376, 0, 260, 348));
    EXPECT_EQ (h.io().getBounds(), Rect (1376, 356, 260, 348));

    h.scaffold->setSize (200, 300);  // narrower than the column: the lanes shrink to nothing
    EXPECT_EQ (h.lanes().getWidth(), 0);
    EXPECT_EQ (h.io().getHeight(), 0);
}

TEST (EffectEditorScaffold, EveryLaneModeGivesItsLayoutAndAccents)
{
    // Modes 0 and 2 are linked and show one lane (layout 0); mode 1 is left/right and mode 3 is
    // mid/side, each with two lanes. Each layout has its own accents and titles, and the second
    // title is empty when only one lane shows.
    struct Case { int laneMode; LaneLayout layout; int accent1; int accent2; bool link; bool midSide;
                  const char* title1; const char* title2; };
    const Case cases[] = {
        { 0, 0, 16, 16, true, false, "STEREO", "" },
        { 1, 1, 19, 22, false, false, "LEFT", "RIGHT" },
        { 2, 0, 16, 16, true, true, "STEREO", "" },  // mid/side linked still shows one lane
        { 3, 2, 25, 28, false, true, "MID", "SIDE" },
    };
    // One harness serves all cases, and resetCounts makes each case expect exactly one layout
    // callback from its setFromHost.
    ScaffoldHarness h (laneModeIds());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.laneMode);
        h.resetCounts();
        h.tree.setFromHost ("lane_mode", (float) c.laneMode);
        EXPECT_EQ (h.scaffold->currentLayout(), c.layout);
        EXPECT_EQ (h.lanes().getMode(), c.layout);
        EXPECT_EQ (h.lanes().getLaneAccent (0), accentColour (c.accent1));
        EXPECT_EQ (h.lanes().getLaneAccent (1), accentColour (c.accent2));
        EXPECT_TRUE (arcShowsAccent (h.io().inputGainKnobA, c.accent1));
        EXPECT_TRUE (arcShowsAccent (h.io().outputGainKnobA, c.accent1));
        // Knob B's arc is checked only with two lanes, where it must carry the second accent and
        // not the first.
        if (c.layout != 0)
        {
            EXPECT_TRUE (arcShowsAccent (h.io().inputGainKnobB, c.accent2));
            EXPECT_TRUE (arcShowsAccent (h.io().outputGainKnobB, c.accent2));
            EXPECT_FALSE (arcShowsAccent (h.io().inputGainKnobB, c.accent1));
        }
        EXPECT_EQ (h.lanes().getLaneTitleLabel (0).getText(), c.title1);
        EXPECT_EQ (h.lanes().getLaneTitleLabel (1).getText(), c.title2);
        EXPECT_EQ (h.global().linkButton.getToggleState(), c.link);
        EXPECT_EQ (h.global().msButton.getToggleState(), c.midSide);
        // One knob per section for one lane, two for two.
        const bool twoLanes = c.layout != 0;
        EXPECT_EQ (h.io().inputGainKnobB.isVisible(), twoLanes);
        EXPECT_EQ (h.io().outputGainKnobB.isVisible(), twoLanes);
        EXPECT_EQ (h.io().inputLinkButton.isVisible(), twoLanes);
        EXPECT_TRUE (h.io().inputGainKnobA.isVisible());
        EXPECT_EQ (h.lanes().getLaneEnableButton (1).isVisible(), twoLanes);
        EXPECT_EQ (h.layoutCalls, 1);
    }
}

TEST (EffectEditorScaffold, SwitchClicksSetTheLaneModeByTheMidSideRule)
{
    // Each click toggles one switch and writes the mode that the new switch states stand for: link
    // on, M/S off is 0; link off, M/S off is 1; link on, M/S on is 2; link off, M/S on is 3. The
    // steps run in order on one harness, so each starts from the mode the previous step left.
    struct Step { juce::Button& (*button) (ScaffoldHarness&); int expectedMode; };
    const auto link = [] (ScaffoldHarness& h) -> juce::Button& { return h.global().linkButton; };
    const auto ms = [] (ScaffoldHarness& h) -> juce::Button& { return h.global().msButton; };
    const Step steps[] = {
        { ms, 2 },    // M/S on while linked: mid/side linked
        { link, 3 },  // link off: mid/side independent
        { ms, 1 },    // M/S off: left/right independent
        { link, 0 },  // link on: left/right linked
        { link, 1 },
        { ms, 3 },
        { link, 2 },
    };
    ScaffoldHarness h (laneModeIds());
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.expectedMode);
        h.resetCounts();
        test::clickCentre (step.button (h));
        EXPECT_EQ (choiceIndexOf (h.tree.plain ("lane_mode")), step.expectedMode);
        EXPECT_EQ (h.layoutCalls, 1);
        EXPECT_EQ (h.lanes().getMode(), h.scaffold->currentLayout());
    }
}

TEST (EffectEditorScaffold, LaneModeIndicesMapTheSwitchesToAnyChoiceOrder)
{
    auto ids = laneModeIds();
    // laneModeIndices gives, for modes 0 to 3 in that order, the tree's choice index for each
    // mode. Here mode 0 (L/R linked) is choice 3 and mode 1 is choice 2.
    ids.laneModeIndices = { 3, 2, 1, 0 };  // the tree's choices in reverse order
    ScaffoldHarness h (ids);
    h.tree.setFromHost ("lane_mode", 3.0f);  // L/R linked in this order
    EXPECT_TRUE (h.global().linkButton.getToggleState());
    EXPECT_FALSE (h.global().msButton.getToggleState());
    EXPECT_EQ (h.scaffold->currentLayout(), 0);

    test::clickCentre (h.global().linkButton);  // L/R independent
    // Mode 1 is written as choice 2 through the table, while the lane stack shows layout 1.
    EXPECT_EQ (choiceIndexOf (h.tree.plain ("lane_mode")), 2);
    EXPECT_EQ (h.lanes().getMode(), 1);
}

TEST (EffectEditorScaffold, SeparateLinkAndMidSideSwitches)
{
    // With separate switches, a linked state shows one lane whatever M/S says. Unlinked, the
    // layout is 2 when M/S reads on and 1 otherwise. A bool M/S parameter is on at 1; for
    // ms_choice only index 1 counts as on, so 0 and 2 both give layout 1. While linked, the M/S
    // switch follows its parameter even though the layout cannot show it.
    struct Case { const char* msId; float msValue; bool link; LaneLayout layout; };
    const Case cases[] = {
        { "ms_bool", 1.0f, true, 0 },    // linked shows one lane whatever M/S says
        { "ms_bool", 1.0f, false, 2 },
        { "ms_bool", 0.0f, false, 1 },
        { "ms_choice", 1.0f, false, 2 }, // a range ending at 2 is a choice: index 1 is mid/side
        { "ms_choice", 2.0f, false, 1 },
        { "ms_choice", 0.0f, false, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.msId) + " " + juce::String (c.msValue) + (c.link ? " linked" : ""));
        // A new harness for each case, so link and M/S start from the tree's defaults.
        ScaffoldHarness h (separateSwitchIds (c.msId));
        h.tree.setFromHost ("link", c.link ? 1.0f : 0.0f);
        h.tree.setFromHost (c.msId, c.msValue);
        EXPECT_EQ (h.scaffold->currentLayout(), c.layout);
        EXPECT_EQ (h.lanes().getMode(), c.layout);  // the switches' host changes re-sync the layout
        EXPECT_EQ (h.global().linkButton.getToggleState(), c.link);
        EXPECT_EQ (h.global().msButton.getToggleState(), c.layout == 2 || (c.link && c.msValue == 1.0f));
    }
}

TEST (EffectEditorScaffold, MidSideChoiceSwitchWritesTheChoiceIndexOrZero)
{
    // Unlinked, a click on M/S writes index 1 and the next click writes 0. Each click re-lays the
    // lanes once, so the count reaches 1 and then 2.
    auto ids = separateSwitchIds ("ms_choice");
    ScaffoldHarness h (ids);
    h.tree.setFromHost ("link", 0.0f);
    h.resetCounts();

    test::clickCentre (h.global().msButton);
    EXPECT_EQ (choiceIndexOf (h.tree.plain ("ms_choice")), 1);
    EXPECT_EQ (h.lanes().getMode(), 2);
    EXPECT_EQ (h.layoutCalls, 1);

    test::clickCentre (h.global().msButton);
    EXPECT_EQ (choiceIndexOf (h.tree.plain ("ms_choice")), 0);
    EXPECT_EQ (h.lanes().getMode(), 1);
    EXPECT_EQ (h.layoutCalls, 2);

    // A choice the switch does not stand for shows it off.
    h.tree.setFromHost ("ms_choice", 2.0f);
    EXPECT_FALSE (h.global().msButton.getToggleState());
}

TEST (EffectEditorScaffold, MissingIdsLeaveTheirControlsDisabled)
{
    // Each case removes or misnames one id from the lane-mode set and checks that its control is
    // disabled; empty and unknown ids both count as missing. LINK is also disabled when the lane
    // mode is unset, because laneModeIds gives it no link parameter of its own.
    struct Case { const char* name; void (*clear) (Ids&); juce::Component& (*control) (ScaffoldHarness&); };
    const Case cases[] = {
        { "bypass", [] (Ids& i) { i.bypassId = {}; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.global().bypassButton; } },
        { "bypass unknown", [] (Ids& i) { i.bypassId = "no_such_parameter"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.global().bypassButton; } },
        { "input link", [] (Ids& i) { i.inputGainLinkId = "nope"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().inputLinkButton; } },
        { "output link", [] (Ids& i) { i.outputGainLinkId = {}; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().outputLinkButton; } },
        { "input auto", [] (Ids& i) { i.inputAutoGainId = {}; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().inputAutoGainButton; } },
        { "output auto", [] (Ids& i) { i.outputAutoGainId = "nope"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().outputAutoGainButton; } },
        { "input A", [] (Ids& i) { i.inputGainAId = {}; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().inputGainKnobA; } },
        { "input B", [] (Ids& i) { i.inputGainBId = "nope"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().inputGainKnobB; } },
        { "output A", [] (Ids& i) { i.outputGainAId = "nope"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().outputGainKnobA; } },
        { "output B", [] (Ids& i) { i.outputGainBId = {}; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.io().outputGainKnobB; } },
        { "lane mode unknown (link)", [] (Ids& i) { i.laneModeId = "nope"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.global().linkButton; } },
        { "lane mode unknown (M/S)", [] (Ids& i) { i.laneModeId = "nope"; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.global().msButton; } },
        { "link without lane mode", [] (Ids& i) { i.laneModeId = {}; }, [] (ScaffoldHarness& h) -> juce::Component& { return h.global().linkButton; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto ids = laneModeIds();
        c.clear (ids);
        ScaffoldHarness h (ids);
        auto& control = c.control (h);
        EXPECT_FALSE (control.isEnabled());

        // A disabled control ignores the mouse: no parameter changes, no callback, no undo step.
        const auto before = h.tree.tree.copyState();
        h.tree.undoManager.clearUndoHistory();
        h.resetCounts();
        // Buttons get a click and a Return key press, which keyPressed must reject. Knobs get a 60
        // px drag and a double-click, either of which would change a bound knob.
        if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            const bool wasOn = button->getToggleState();
            test::clickCentre (*button);
            EXPECT_FALSE (static_cast<juce::Component*> (button)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
            EXPECT_EQ (button->getToggleState(), wasOn);
        }
        else if (auto* knob = dynamic_cast<KnobControl*> (&control))
        {
            const float wasValue = knob->getValue();
            dragKnob (*knob, 60.0f);
            doubleClickKnob (*knob);
            EXPECT_EQ (knob->getValue(), wasValue);
        }
        EXPECT_TRUE (h.tree.tree.copyState().isEquivalentTo (before));
        EXPECT_FALSE (h.tree.undoManager.canUndo());
        EXPECT_EQ (h.layoutCalls + h.autoGainCalls, 0);
    }
}

TEST (EffectEditorScaffold, LaneEnableSwitchesWithoutIdsAreDisabled)
{
    // laneModeIds names no enable or bypass id for either lane, so both enable switches are
    // disabled, while a bound control such as BYPASS stays enabled.
    ScaffoldHarness h (laneModeIds());  // the plug-in's ids name no lane switches
    EXPECT_FALSE (h.lanes().getLaneEnableButton (0).isEnabled());
    EXPECT_FALSE (h.lanes().getLaneEnableButton (1).isEnabled());
    EXPECT_TRUE (h.global().bypassButton.isEnabled());
}

TEST (EffectEditorScaffold, MidSideSwitchWithoutParameterStaysEnabledAndUnbound)
{
    // An M/S id the tree lacks leaves the switch enabled. It toggles on a click but does not
    // change the layout, and an empty msModeId also leaves it enabled.
    auto ids = separateSwitchIds ("no_such_parameter");
    ScaffoldHarness h (ids);
    auto& msButton = h.global().msButton;
    EXPECT_TRUE (msButton.isEnabled());
    h.tree.setFromHost ("link", 0.0f);

    test::clickCentre (msButton);
    EXPECT_TRUE (msButton.getToggleState());
    EXPECT_EQ (h.scaffold->currentLayout(), 1);  // an unbound M/S reads as off
    EXPECT_EQ (h.layoutCalls, 1);                // from the link change only

    ids.msModeId = {};
    ScaffoldHarness noId (ids);
    EXPECT_TRUE (noId.global().msButton.isEnabled());
}

TEST (EffectEditorScaffold, LaneEnableSwitchesWriteEnableOrInvertedBypass)
{
    // An enable id is shown as it is; a bypass id is shown inverted, so bypass 0 shows the lane on
    // and a click writes 1. Either way, the click flips the switch and re-lays the lanes once, and
    // a later host change sets the switch back.
    struct Case { bool useBypass; const char* parameter; float initial; bool shownOn; float afterClick; };
    const Case cases[] = {
        { false, "lane1_enable", 1.0f, true, 0.0f },
        { false, "lane1_enable", 0.0f, false, 1.0f },
        { true, "lane1_bypass", 0.0f, true, 1.0f },   // bypass off shows the lane enabled
        { true, "lane1_bypass", 1.0f, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " " + juce::String (c.initial));
        auto ids = separateSwitchIds ("ms_bool");
        if (c.useBypass)
        {
            ids.lane1EnableId = {};
            ids.lane1BypassId = "lane1_bypass";
        }
        ScaffoldHarness h (ids);
        h.tree.setFromHost (c.parameter, c.initial);
        h.tree.setFromHost ("link", 0.0f);
        auto& button = h.lanes().getLaneEnableButton (0);
        EXPECT_TRUE (button.isEnabled());
        EXPECT_EQ (button.getToggleState(), c.shownOn);

        h.resetCounts();
        test::clickCentre (button);
        EXPECT_EQ (h.tree.plain (c.parameter), c.afterClick);
        EXPECT_EQ (button.getToggleState(), ! c.shownOn);
        EXPECT_EQ (h.layoutCalls, 1);

        // A change from outside moves the switch back.
        h.tree.setFromHost (c.parameter, c.initial);
        EXPECT_EQ (button.getToggleState(), c.shownOn);
    }
}

TEST (EffectEditorScaffold, GainLinkSwitchesFollowClicksAndTheHost)
{
    ScaffoldHarness h (laneModeIds());
    h.tree.setFromHost ("lane_mode", 1.0f);  // two lanes: the link switches show
    struct Case { const char* id; juce::Button& button; };
    const Case cases[] = { { "input_gain_link", h.io().inputLinkButton },
                           { "output_gain_link", h.io().outputLinkButton } };
    for (const auto& c : cases)
    {
        // Each link switch writes 1 on a click and counts as a layout change. A host change to the
        // same parameter also fires the layout callback once and never the auto-gain one.
        SCOPED_TRACE (c.id);
        EXPECT_TRUE (c.button.isVisible());
        h.resetCounts();
        test::clickCentre (c.button);
        EXPECT_EQ (h.tree.plain (c.id), 1.0f);
        EXPECT_EQ (h.layoutCalls, 1);

        h.resetCounts();
        h.tree.setFromHost (c.id, 0.0f);
        EXPECT_FALSE (c.button.getToggleState());
        EXPECT_EQ (h.layoutCalls, 1);  // the host's change is reported like a click
        EXPECT_EQ (h.autoGainCalls, 0);
    }
}

TEST (EffectEditorScaffold, AutoGainHidesItsSectionsGainControls)
{
    // Two lanes first, so knob B and the input link switch are visible before auto gain hides
    // them. Auto gain fires only onAutoGainChanged, and the output section is untouched until its
    // own auto gain is set.
    ScaffoldHarness h (laneModeIds());
    h.tree.setFromHost ("lane_mode", 1.0f);
    h.resetCounts();

    test::clickCentre (h.io().inputAutoGainButton);
    EXPECT_EQ (h.tree.plain ("input_auto_gain"), 1.0f);
    EXPECT_EQ (h.autoGainCalls, 1);
    EXPECT_EQ (h.layoutCalls, 0);
    EXPECT_FALSE (h.io().inputGainKnobA.isVisible());
    EXPECT_FALSE (h.io().inputGainKnobB.isVisible());
    EXPECT_FALSE (h.io().inputLinkButton.isVisible());
    EXPECT_FALSE (h.io().inputLinkCaption.isVisible());
    EXPECT_TRUE (h.io().outputGainKnobA.isVisible());
    EXPECT_TRUE (h.io().outputGainKnobB.isVisible());

    // The host turning output auto gain on hides OUTPUT's knobs too, and says so once.
    h.tree.setFromHost ("output_auto_gain", 1.0f);
    EXPECT_TRUE (h.io().outputAutoGainButton.getToggleState());
    EXPECT_FALSE (h.io().outputGainKnobA.isVisible());
    EXPECT_EQ (h.autoGainCalls, 2);
}

TEST (EffectEditorScaffold, HostUndoAndPasteChangesMoveTheSwitchesAndTheLayout)
{
    ScaffoldHarness h (laneModeIds());
    // saved holds the starting values: bypass off, lane mode 0 and input auto gain off, as the
    // checks after replaceState confirm.
    const auto saved = h.tree.tree.copyState();

    h.tree.setFromHost ("bypass", 1.0f);
    h.tree.setFromHost ("lane_mode", 3.0f);
    h.tree.setFromHost ("input_auto_gain", 1.0f);
    EXPECT_TRUE (h.global().bypassButton.getToggleState());
    EXPECT_FALSE (h.global().linkButton.getToggleState());
    EXPECT_TRUE (h.global().msButton.getToggleState());
    EXPECT_EQ (h.lanes().getMode(), 2);
    EXPECT_TRUE (h.io().inputAutoGainButton.getToggleState());
    EXPECT_FALSE (h.io().inputGainKnobA.isVisible());

    // A paste or an A/B switch replaces the whole state.
    h.resetCounts();
    // Replacing the state changes bypass, lane mode and input auto gain at once, yet the layout
    // and auto-gain callbacks each fire only once.
    h.tree.tree.replaceState (saved.createCopy());
    EXPECT_FALSE (h.global().bypassButton.getToggleState());
    EXPECT_TRUE (h.global().linkButton.getToggleState());
    EXPECT_FALSE (h.global().msButton.getToggleState());
    EXPECT_EQ (h.lanes().getMode(), 0);
    EXPECT_FALSE (h.io().inputAutoGainButton.getToggleState());
    EXPECT_TRUE (h.io().inputGainKnobA.isVisible());
    EXPECT_EQ (h.layoutCalls, 1);
    EXPECT_EQ (h.autoGainCalls, 1);
}

TEST (EffectEditorScaffold, GainKnobsShowAndSetTheParametersOwnValues)
{
    ScaffoldHarness h (laneModeIds());
    auto& knob = h.io().inputGainKnobA;
    // The knob shows the parameter's own value and unit, while getValue is normalised: 0 dB is 0.5
    // and 12 dB is 0.75, so 12 dB is a quarter of the range.
    EXPECT_EQ (knob.getValueText(), "0.0 dB");
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);

    h.tree.setFromHost ("in_a", 12.0f);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.75f);
    EXPECT_EQ (knob.getValueText(), "12.0 dB");

    // 35 pixels up is a quarter of the range: +12 dB more.
    dragKnob (knob, 35.0f);
    EXPECT_NEAR (h.tree.plain ("in_a"), 24.0f, 0.05f);
    EXPECT_EQ (knob.getValueText(), "24.0 dB");

    // The double-click resets in_a to its 0 dB default and leaves in_b at 0.
    doubleClickKnob (knob);
    EXPECT_FLOAT_EQ (h.tree.plain ("in_a"), 0.0f);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
    EXPECT_EQ (knob.getValueText(), "0.0 dB");
    EXPECT_EQ (h.tree.plain ("in_b"), 0.0f);
}

/** One gesture on one control of a scaffold, with the parameter it writes. */
struct Gesture
{
    const char* name;
    const char* parameter;
    void (*perform) (ScaffoldHarness&);
};

// parameter is the one each gesture writes; the undo test reads it before and after to find the
// change. The knob drag works on out_b with six steps, so knob B must be showing.
const Gesture gestures[] = {
    { "BYPASS click", "bypass", [] (ScaffoldHarness& h) { test::clickCentre (h.global().bypassButton); } },
    { "LINK L/R click", "lane_mode", [] (ScaffoldHarness& h) { test::clickCentre (h.global().linkButton); } },
    { "M/S click", "lane_mode", [] (ScaffoldHarness& h) { test::clickCentre (h.global().msButton); } },
    { "INPUT LINK click", "input_gain_link", [] (ScaffoldHarness& h) { test::clickCentre (h.io().inputLinkButton); } },
    { "OUTPUT AUTO GAIN click", "output_auto_gain", [] (ScaffoldHarness& h) { test::clickCentre (h.io().outputAutoGainButton); } },
    { "gain knob drag", "out_b", [] (ScaffoldHarness& h) { dragKnob (h.io().outputGainKnobB, 50.0f, 6); } },
    { "gain knob double-click", "in_a", [] (ScaffoldHarness& h) { doubleClickKnob (h.io().inputGainKnobA); } },
};

/** Each gesture, with and without an undo manager handed to the scaffold's attachments. */
class ScaffoldUndoSteps : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

// The gesture sits between an earlier and a later unrelated edit to "unbound" and must form an
// undo transaction of its own. Undo first removes the later edit, then only the gesture, then the
// earlier edit.
TEST_P (ScaffoldUndoSteps, EachGestureIsOneUndoStepOfItsOwn)
{
    const auto& gesture = gestures[std::get<0> (GetParam())];
    const bool undoForAttachments = std::get<1> (GetParam());
    SCOPED_TRACE (gesture.name);

    // Attachments that get no undo manager (as in the plug-in) open no transactions of their
    // own: the scaffold must still keep its gestures apart in the tree's undo manager.
    ScaffoldHarness h (laneModeIds());
    if (undoForAttachments)
    {
        // Replaces the harness's scaffold with one whose attachments use the tree's undo manager.
        // This scaffold has no counters wired, and this test reads none.
        h.scaffold = std::make_unique<EffectEditorScaffold> (h.tree.tree, laneModeIds(), lane1Colour, lane2Colour,
                                                              &h.tree.undoManager);
        h.scaffold->setSize (editorWidth, editorHeight);
    }
    h.tree.setFromHost ("lane_mode", 1.0f);  // two lanes: every control shows
    h.tree.setFromHost ("in_a", 6.0f);       // the double-click then has somewhere to go
    // copyState has the tree record the host-side values set so far, and clearing the history then
    // keeps this setup out of the undo steps.
    h.tree.tree.copyState();
    h.tree.undoManager.clearUndoHistory();

    // An unrelated edit in its own transaction, not yet recorded by the tree.
    h.tree.undoManager.beginNewTransaction();
    h.tree.setFromHost ("unbound", 9.0f);

    const float before = h.tree.plain (gesture.parameter);
    gesture.perform (h);
    const float after = h.tree.plain (gesture.parameter);
    // Stops the test if the gesture changed nothing, since every undo check below needs a change
    // to look for.
    ASSERT_NE (after, before);

    // A later unrelated edit, recorded into whatever transaction is open.
    h.tree.setFromHost ("unbound", -9.0f);
    // This copyState records the later edit, which must land in a transaction after the gesture's
    // and not inside it.
    h.tree.tree.copyState();

    // Undo: the later edit, then exactly the gesture, then the earlier edit.
    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_EQ (h.tree.plain ("unbound"), 9.0f);
    EXPECT_EQ (h.tree.plain (gesture.parameter), after);
    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_EQ (h.tree.plain (gesture.parameter), before);
    EXPECT_EQ (h.tree.plain ("unbound"), 9.0f);
    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_EQ (h.tree.plain ("unbound"), 0.0f);
    EXPECT_FALSE (h.tree.undoManager.canUndo());

    // Redo brings the gesture back in one step, and the controls follow.
    ASSERT_TRUE (h.tree.undoManager.redo());
    ASSERT_TRUE (h.tree.undoManager.redo());
    EXPECT_EQ (h.tree.plain (gesture.parameter), after);
    EXPECT_EQ (h.lanes().getMode(), h.scaffold->currentLayout());
}

// Runs each of the seven gestures with and without an attachment undo manager: fourteen cases.
INSTANTIATE_TEST_SUITE_P (Gestures, ScaffoldUndoSteps,
                          ::testing::Combine (::testing::Range (0, (int) std::size (gestures)), ::testing::Bool()));

TEST (EffectEditorScaffold, UndoOfAClickMovesTheSwitchBackAndTheLayoutWithIt)
{
    // Each click is its own undo step. The first undo returns to mode 2 (both switches on, one
    // lane) with one layout callback; the second undo returns to mode 0 with nothing left to undo.
    ScaffoldHarness h (laneModeIds());
    h.tree.undoManager.clearUndoHistory();
    test::clickCentre (h.global().msButton);  // linked -> mid/side linked
    test::clickCentre (h.global().linkButton); // -> mid/side independent: two lanes
    EXPECT_EQ (h.lanes().getMode(), 2);

    h.resetCounts();
    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_TRUE (h.global().linkButton.getToggleState());
    EXPECT_TRUE (h.global().msButton.getToggleState());
    EXPECT_EQ (h.lanes().getMode(), 0);
    EXPECT_EQ (h.layoutCalls, 1);

    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_FALSE (h.global().msButton.getToggleState());
    EXPECT_FALSE (h.tree.undoManager.canUndo());
}

TEST (EffectEditorScaffold, KeepsItsOwnCopyOfTheIds)
{
    // The Ids object is destroyed right after construction, so any later read of it by the
    // scaffold would touch freed memory. Knob A going hidden after refresh shows that the input
    // auto-gain id still works.
    std::unique_ptr<Ids> ids = std::make_unique<Ids> (laneModeIds());
    {
        // Ids built from a temporary buffer that is gone before the scaffold uses them.
        juce::HeapBlock<char> buffer (32, true);
        std::strcpy (buffer.get(), "input_auto_gain");
        ids->inputAutoGainId = buffer.get();
    }
    ScaffoldHarness h (*ids);
    ids.reset();
    h.tree.setFromHost ("lane_mode", 1.0f);
    h.tree.setFromHost ("input_auto_gain", 1.0f);
    h.scaffold->refresh();
    EXPECT_FALSE (h.io().inputGainKnobA.isVisible());
}

TEST (EffectEditorScaffold, RefreshRereadsParametersChangedOnAnotherThread)
{
    ScaffoldHarness h (laneModeIds());
    // Automation on another thread reaches the attachments only through the message queue;
    // refresh reads the values at once.
    std::thread automation ([&h] { h.tree.setFromHost ("input_auto_gain", 1.0f); });
    automation.join();
    // Just after the change on the other thread, the knob still shows because the value has not
    // reached it yet. refresh then applies the value.
    EXPECT_TRUE (h.io().inputGainKnobA.isVisible());
    h.scaffold->refresh();
    EXPECT_FALSE (h.io().inputGainKnobA.isVisible());
}

TEST (EffectEditorScaffold, MeterSlotForwardsToTheGlobalPanel)
{
    ScaffoldHarness h (laneModeIds());
    // The meter is moved into the global panel and given the panel's meter bounds. After the meter
    // is destroyed, resized and a paint snapshot must still run.
    auto meter = std::make_unique<juce::Component>();
    h.scaffold->setMeterComponent (meter.get());
    EXPECT_EQ (meter->getParentComponent(), &h.global());
    EXPECT_EQ (meter->getBounds(), h.global().getMeterBounds());
    meter.reset();
    h.scaffold->resized();
    test::snapshotOf (*h.scaffold);
}

} // namespace
} // namespace brindlewood::ui_pro::controls

namespace brindlewood::ui_pro::controls
{
namespace
{

// Real mouse input through a window's peer: needs an X display (Xvfb in CI).
TEST (EffectEditorScaffoldOnDisplay, RealClicksAndDragsAreOneStepEachAndDisabledControlsIgnoreThem)
{
    QUENCHLET_REQUIRE_DISPLAY();

    // Input knob B has no id and is disabled; lane mode 1 makes it visible so real events can
    // reach it. copyState and clearing the history keep this setup out of the undo steps.
    auto ids = laneModeIds();
    ids.inputGainBId = {};  // knob B of INPUT unbound: disabled
    ScaffoldHarness h (ids);
    h.tree.setFromHost ("lane_mode", 1.0f);  // two lanes: knob B shows
    h.tree.tree.copyState();
    h.tree.undoManager.clearUndoHistory();

    auto& scaffold = *h.scaffold;
    // As a desktop window of its own, the scaffold receives the peer's events at the control under
    // each point, as real input would.
    scaffold.setBounds (20, 20, 900, 704);
    scaffold.addToDesktop (0);
    scaffold.setVisible (true);
    auto* peer = scaffold.getPeer();
    ASSERT_NE (peer, nullptr);

    // The timestamp starts at the current clock and grows by a second before every event.
    juce::int64 time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::Point<int> position, juce::ModifierKeys mods)
    {
        // Well apart in time, so that no two presses make a double-click.
        time += 1000;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    };
    // Turns a control's centre into scaffold coordinates, which the peer also uses because the
    // scaffold is the window.
    const auto centreOf = [&scaffold] (juce::Component& c) { return scaffold.getLocalPoint (&c, c.getLocalBounds().getCentre()); };
    const auto press = juce::ModifierKeys::leftButtonModifier;
    // A drag is a move to the centre with no button, a press, two moves with the button held (half
    // way, then all the way) and a release with no button.
    const auto drag = [&] (juce::Component& c, int pixelsUp)
    {
        const auto from = centreOf (c);
        send (from, {});
        send (from, press);
        send (from.translated (0, -pixelsUp / 2), press);
        send (from.translated (0, -pixelsUp), press);
        send (from.translated (0, -pixelsUp), {});
    };

    // The unbound knob ignores a real drag.
    auto& unboundKnob = h.io().inputGainKnobB;
    ASSERT_FALSE (unboundKnob.isEnabled());
    drag (unboundKnob, 40);
    // 0.5 is the knob's unchanged normalised value, and an empty undo history shows that nothing
    // was written.
    EXPECT_FLOAT_EQ (unboundKnob.getValue(), 0.5f);
    EXPECT_FALSE (h.tree.undoManager.canUndo());

    // A real drag on a bound knob and a real click on BYPASS: two undo steps.
    drag (h.io().inputGainKnobA, 35);
    // A 35 px drag from 0 dB gives 12 dB, as the direct-handler drag does.
    EXPECT_NEAR (h.tree.plain ("in_a"), 12.0f, 0.05f);
    const auto bypass = centreOf (h.global().bypassButton);
    // Hover, press and release: one click, which turns bypass on.
    send (bypass, {});
    send (bypass, press);
    send (bypass, {});
    EXPECT_EQ (h.tree.plain ("bypass"), 1.0f);

    // Each undo removes one gesture: first the bypass click, which leaves in_a at 12 dB, then the
    // drag. Nothing else remains to undo.
    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_EQ (h.tree.plain ("bypass"), 0.0f);
    EXPECT_FALSE (h.global().bypassButton.getToggleState());
    EXPECT_NEAR (h.tree.plain ("in_a"), 12.0f, 0.05f);
    ASSERT_TRUE (h.tree.undoManager.undo());
    EXPECT_EQ (h.tree.plain ("in_a"), 0.0f);
    EXPECT_FALSE (h.tree.undoManager.canUndo());

    scaffold.removeFromDesktop();
}

} // namespace
} // namespace brindlewood::ui_pro::controls

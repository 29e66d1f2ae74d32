#include "ui_pro/controls/scaffold/GestureUndoTransactions.h"

#include "helpers/ScaffoldTestTree.h"

#include <gtest/gtest.h>

namespace brindlewood::ui_pro::controls
{
namespace
{

/** A gesture on a parameter as a control makes one: begin, one or more values, end. */
void gesture (juce::RangedAudioParameter& parameter, std::initializer_list<float> plainValues)
{
    parameter.beginChangeGesture();
    for (float value : plainValues)
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    parameter.endChangeGesture();
}

struct GestureUndoTransactionsTest : ::testing::Test
{
    GestureUndoTransactionsTest()
    {
        steps.watch (tree.parameter ("in_a"));
        steps.watch (tree.parameter ("in_a"));  // a second watch changes nothing
        tree.undoManager.clearUndoHistory();
    }

    test::ScaffoldTestTree tree;
    GestureUndoTransactions steps { tree.tree };
};

TEST_F (GestureUndoTransactionsTest, AGestureIsOneStepApartFromTheEditsAroundIt)
{
    tree.undoManager.beginNewTransaction();
    tree.setFromHost ("unbound", 5.0f);  // pending: the tree has not recorded it yet
    gesture (tree.parameter ("in_a"), { 1.0f, 2.0f, 3.0f });
    tree.setFromHost ("unbound", 7.0f);
    tree.tree.copyState();

    ASSERT_TRUE (tree.undoManager.undo());
    EXPECT_EQ (tree.plain ("unbound"), 5.0f);
    EXPECT_EQ (tree.plain ("in_a"), 3.0f);
    ASSERT_TRUE (tree.undoManager.undo());
    EXPECT_EQ (tree.plain ("in_a"), 0.0f);  // the whole drag in one step
    EXPECT_EQ (tree.plain ("unbound"), 5.0f);
    ASSERT_TRUE (tree.undoManager.undo());
    EXPECT_EQ (tree.plain ("unbound"), 0.0f);
    EXPECT_FALSE (tree.undoManager.canUndo());
}

TEST_F (GestureUndoTransactionsTest, UnwatchedParametersAreLeftToTheirOwners)
{
    tree.undoManager.beginNewTransaction();
    tree.setFromHost ("unbound", 5.0f);
    gesture (tree.parameter ("in_b"), { 4.0f });
    tree.tree.copyState();

    ASSERT_TRUE (tree.undoManager.undo());  // one transaction holds both
    EXPECT_EQ (tree.plain ("unbound"), 0.0f);
    EXPECT_EQ (tree.plain ("in_b"), 0.0f);
    EXPECT_FALSE (tree.undoManager.canUndo());
}

/** Mirrors one parameter into another with a gesture, as a gain link might. */
struct GestureMirror : juce::AudioProcessorParameter::Listener
{
    GestureMirror (juce::RangedAudioParameter& sourceToUse, juce::RangedAudioParameter& targetToUse)
        : source (sourceToUse), target (targetToUse) { source.addListener (this); }
    ~GestureMirror() override { source.removeListener (this); }
    void parameterValueChanged (int, float) override { gesture (target, { source.convertFrom0to1 (source.getValue()) }); }
    void parameterGestureChanged (int, bool) override {}
    juce::RangedAudioParameter& source;
    juce::RangedAudioParameter& target;
};

TEST_F (GestureUndoTransactionsTest, GesturesMadeWhileUndoingRecordNothingOfTheirOwn)
{
    gesture (tree.parameter ("in_b"), { 6.0f });
    tree.tree.copyState();
    tree.undoManager.beginNewTransaction();
    {
        GestureMirror mirror (tree.parameter ("in_b"), tree.parameter ("in_a"));
        tree.setFromHost ("unbound", 2.0f);  // pending while the undo runs
        ASSERT_TRUE (tree.undoManager.undo());  // in_b back to 0: the mirror's gesture runs inside the undo
    }
    EXPECT_EQ (tree.plain ("in_b"), 0.0f);
    EXPECT_EQ (tree.plain ("in_a"), 0.0f);
    EXPECT_TRUE (tree.undoManager.canRedo());
    ASSERT_TRUE (tree.undoManager.redo());
    EXPECT_EQ (tree.plain ("in_b"), 6.0f);

    // The edit pending during the undo was not dropped: the saved state still has it.
    const auto state = tree.tree.copyState();
    EXPECT_EQ ((float) state.getChildWithProperty ("id", "unbound").getProperty ("value"), 2.0f);
}

TEST (GestureUndoTransactions, ATreeWithoutUndoManagerIsLeftAlone)
{
    test::ParameterOnlyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "NoUndo", test::makeScaffoldTestLayout());
    GestureUndoTransactions steps (tree);
    auto& parameter = *tree.getParameter ("in_a");
    steps.watch (parameter);
    gesture (parameter, { 3.0f });
    EXPECT_EQ (tree.getRawParameterValue ("in_a")->load(), 3.0f);
}

} // namespace
} // namespace brindlewood::ui_pro::controls

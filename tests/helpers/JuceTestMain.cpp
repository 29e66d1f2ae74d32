#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Tests of JUCE objects need a message manager; the calling thread becomes the message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

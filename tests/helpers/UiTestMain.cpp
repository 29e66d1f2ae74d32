#include "helpers/XDisplayAtoms.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// UI tests: a message manager for the whole run (the calling thread becomes the message
// thread). When a display exists, the window-manager atoms are interned first so that tests
// with real windows work on a bare Xvfb.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const brindlewood::test::XDisplayAtoms displayAtoms;
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }
    return result;
}

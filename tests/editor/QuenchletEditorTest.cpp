#include "editor/QuenchletEditor.h"

#include <gtest/gtest.h>

namespace brindlewood::quenchlet
{
namespace
{

TEST (QuenchletEditorSmoke, OpensLaysOutAndCloses)
{
    QuenchletProcessor processor;
    {
        QuenchletEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 836);
        editor.setSize (1672, 868);
        editor.runTimerTick();
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        EXPECT_EQ (image.getWidth(), 1672);
    }
}

} // namespace
} // namespace brindlewood::quenchlet

#pragma once

#include <juce_core/juce_core.h>

// The four oversampling choices the chooser offers: 0 Live (1x), 1 Design (2x), 2 Mix (4x),
// 3 Master (8x).
namespace brindlewood::ui_pro::controls
{

/** Oversampling factor of a choice: 0 gives 1, 2 gives 4, 3 gives 8, anything else (1 included) 2. */
int oversamplingFactorForChoice (int choice);

/** "Live", "Design", "Mix" or "Master" for the choices 0..3; empty otherwise. */
juce::String oversamplingChoiceName (int choice);

/** The choice's name followed by " (", its factor and "x)", e.g. "Design (2x)". */
juce::String oversamplingChoiceLabel (int choice);

} // namespace brindlewood::ui_pro::controls

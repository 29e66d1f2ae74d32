/*
 * Maps the chooser's choices 0..3 to oversampling factors and names, and joins the two into the
 * row labels.
 */
#include "ui_pro/controls/oversampling/OversamplingChoices.h"

namespace brindlewood::ui_pro::controls
{

int oversamplingFactorForChoice (int choice)
{
    switch (choice)
    {
        case 0:  return 1;
        case 2:  return 4;
        case 3:  return 8;
        // Choice 1 and every out-of-range choice share this branch, so a label for 7 reads "
        // (2x)": an empty name with factor 2.
        default: return 2;
    }
}

juce::String oversamplingChoiceName (int choice)
{
    switch (choice)
    {
        case 0:  return "Live";
        case 1:  return "Design";
        case 2:  return "Mix";
        case 3:  return "Master";
        default: return {};
    }
}

juce::String oversamplingChoiceLabel (int choice)
{
    return oversamplingChoiceName (choice) + " (" + juce::String (oversamplingFactorForChoice (choice)) + "x)";
}

} // namespace brindlewood::ui_pro::controls

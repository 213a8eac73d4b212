#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/** The house look of every widget. */
class CorvelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CorvelLookAndFeel();
    ~CorvelLookAndFeel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelLookAndFeel)
};
} // namespace corvel

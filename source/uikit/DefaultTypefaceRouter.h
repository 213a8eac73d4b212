#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    JUCE resolves the typeface of every plain juce::Font (one made in a paint routine,
    say) through the process's default look-and-feel and caches the answer per process.
    While any CorvelLookAndFeel exists, this small look-and-feel is that default, so such
    fonts come out in the embedded Open Sans as well.

    It is shared through juce::SharedResourcePointer: the first CorvelLookAndFeel
    installs it, the last one to go removes it, whichever order plug-in instances close
    in. Installing and removing it empties JUCE's typeface cache so that no face
    resolved under the other rule lingers.
*/
class DefaultTypefaceRouter : public juce::LookAndFeel_V4
{
public:
    DefaultTypefaceRouter();
    ~DefaultTypefaceRouter() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** True once this router is the process's default look-and-feel. */
    bool isInstalled() const;

private:
    void install();

    juce::WeakReference<juce::LookAndFeel> previousDefault;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultTypefaceRouter)
};
} // namespace corvel

/*
 * Makes itself the process's default look-and-feel, at once on the message thread or through a
 * posted call elsewhere. It remembers the one it replaced so that the destructor can restore it.
 * Font lookups try the embedded faces before the stock rule.
 */
#include "uikit/DefaultTypefaceRouter.h"

#include "uikit/CorvelTypefaces.h"

namespace corvel
{
DefaultTypefaceRouter::DefaultTypefaceRouter()
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        install();
        return;
    }

    // The default look-and-feel may only change on the message thread; a processor
    // built elsewhere gets its routing as soon as the message thread runs.
    juce::WeakReference<juce::LookAndFeel> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            // The weak reference reads null if the router died before this call ran.
            if (auto* router = dynamic_cast<DefaultTypefaceRouter*> (self.get()))
                router->install();
        });
}

DefaultTypefaceRouter::~DefaultTypefaceRouter()
{
    if (isInstalled())
    {
        // A previous default destroyed in the meantime reads as null, which returns JUCE to its
        // built-in look.
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault.get());
        juce::Typeface::clearTypefaceCache();
    }
}

void DefaultTypefaceRouter::install()
{
    if (isInstalled())
        return;

    previousDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

bool DefaultTypefaceRouter::isInstalled() const
{
    return &juce::LookAndFeel::getDefaultLookAndFeel() == this;
}

juce::Typeface::Ptr DefaultTypefaceRouter::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = CorvelTypefaces::findEmbeddedFaceFor (font))
        return face;

    return LookAndFeel_V4::getTypefaceForFont (font);
}
} // namespace corvel

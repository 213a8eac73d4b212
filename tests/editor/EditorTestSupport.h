#pragma once

// Shared pieces of the editor's widget tests: a host window with the house
// look-and-feel, a slider listener that writes parameters the way the main window
// does, and a counter of change messages.

#include "support/FakeParameter.h"
#include "support/UiTestSupport.h"
#include "uikit/CorvelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace edtest
{
/** Writes every slider change to the control's parameter without a gesture, as the main window does. */
struct PlainWriter : public juce::Slider::Listener
{
    explicit PlainWriter (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
    }

    void sliderValueChanged (juce::Slider* slider) override
    {
        ++changes;
        parameter.setValueNotifyingHost ((float) slider->getValue());
    }

    juce::AudioProcessorParameter& parameter;
    int changes = 0;
};

struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

/** A window with the house look-and-feel for widgets under test. */
struct HouseWindow
{
    HouseWindow (int w, int h)
    {
        window.setLookAndFeel (&lookAndFeel);
        window.setBounds (0, 0, w, h);
    }

    ~HouseWindow()
    {
        uitest::dismissMenus();
        window.setLookAndFeel (nullptr);
    }

    corvel::CorvelLookAndFeel lookAndFeel;
    uitest::HeadlessWindow window;
};

/** The colour of one pixel of a component painted on its own (transparent background). */
inline juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image.getPixelAt (x, y);
}

/** A component painted on its own into an image of its size. */
inline juce::Image paintAlone (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** The number of pixels whose colour differs between two images of the same size. */
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;

    return count;
}

/** The number of pixels that are not fully transparent within an area. */
inline int countPaintedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                ++count;

    return count;
}
} // namespace edtest

#include "editor/TessaraProcessorEditor.h"

#include "editor/TessaraPluginWindow.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/ProductInfo.h"
#include "uikit/RoundedResizeGrip.h"

namespace
{
/** The framework's own maximum of an unlimited constrainer. */
constexpr int noSizeLimit = 0x3fffffff;
} // namespace

TessaraProcessorEditor::TessaraProcessorEditor (TessaraAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (&p)
{
    setLookAndFeel (processor->getCorvelLookAndFeel());

    setResizable (true, true);

    // A window manager that tiles, maximises or full-screens windows insists on its own
    // size, and a host that is answered with any other size asks again, for ever. So the
    // host is given only the minimum, and resized() fits the design into whatever comes.
    setResizeLimits (minimumWidth, minimumHeight, noSizeLimit, noSizeLimit);

    gripConstrainer.setSizeLimits (minimumWidth,
                                   minimumHeight,
                                   (int) (designWidth * maximumScale),
                                   (int) (designHeight * maximumScale));
    gripConstrainer.setFixedAspectRatio ((double) designWidth / (double) designHeight);

    const auto size = getSizeForScale (processor->getDesignScale());
    setSize (size.getWidth(), size.getHeight());
    setOpaque (true);

    window = std::make_unique<TessaraPluginWindow> (*processor, *this);
    addAndMakeVisible (*window);

    resized();

    // The framework's own corner is 18 x 18 and comes back after every resize; the
    // editor's grip is larger and placed here instead.
    setResizable (true, false);
    grip = std::make_unique<RoundedResizeGrip> (this, &gripConstrainer);
    addAndMakeVisible (*grip);
    grip->setAlwaysOnTop (true);
    placeGrip();
    grip->addMouseListener (this, true);

    addComponentListener (this);
    window->addMouseListener (this, true);
}

TessaraProcessorEditor::~TessaraProcessorEditor()
{
    removeComponentListener (this);
    setLookAndFeel (nullptr);
    stopTimer();
    window.reset();
}

void TessaraProcessorEditor::placeGrip()
{
    if (grip != nullptr)
        grip->setBounds (getWidth() - gripWidth, getHeight() - gripHeight, gripWidth, gripHeight);
}

void TessaraProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (grip != nullptr && e.eventComponent == grip.get() && e.getNumberOfClicks() >= 2)
    {
        resetPending = true;
        startTimer (resetDelayMs);
    }
}

void TessaraProcessorEditor::mouseDrag (const juce::MouseEvent&) {}

void TessaraProcessorEditor::mouseUp (const juce::MouseEvent&) {}

void TessaraProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF000000));
}

void TessaraProcessorEditor::resized()
{
    if (window == nullptr)
        return;

    // A size made for the current scale shows exactly that scale, so that the pixels lost
    // to truncation never shrink it from one opening to the next.
    const auto current = processor->getDesignScale();
    const auto scale = getLocalBounds() == getSizeForScale (current)
                           ? juce::jlimit (minimumScale, maximumScale, current)
                           : getScaleToFit (getWidth(), getHeight());

    const auto left = juce::roundToInt ((getWidth() - designWidth * scale) / 2.0);
    const auto top = juce::roundToInt ((getHeight() - designHeight * scale) / 2.0);
    window->setTransform (juce::AffineTransform::scale ((float) scale).translated ((float) left, (float) top));
    window->setBounds (0, 0, designWidth, designHeight);

    placeGrip();

    // A window manager may give the window a tiny size for a moment (when it first maps
    // it, say): that is shown, but it is not the user's scale.
    if (getWidth() < minimumWidth || getHeight() < minimumHeight)
        return;

    processor->setDesignScale (scale);

    // Only the first of a burst of resizes starts the timer, so the save follows it.
    if (! isTimerRunning())
    {
        saveDueMs = juce::Time::getMillisecondCounterHiRes() + saveDelayMs;
        startTimer (saveDelayMs);
    }
}

double TessaraProcessorEditor::getScaleToFit (int width, int height) noexcept
{
    return juce::jlimit (minimumScale,
                         maximumScale,
                         juce::jmin ((double) width / designWidth, (double) height / designHeight));
}

juce::Rectangle<int> TessaraProcessorEditor::getSizeForScale (double scale) noexcept
{
    return { (int) (scale * designWidth), (int) (scale * designHeight) };
}

void TessaraProcessorEditor::timerCallback()
{
    if (resetPending)
    {
        resetPending = false;
        processor->setDesignScale (1.0);
        setSize (designWidth, designHeight);
        repaint();

        if (window != nullptr)
            window->repaint();
    }
    else if (const auto early = saveDueMs - juce::Time::getMillisecondCounterHiRes(); early >= 1.0)
    {
        // A timer counts from the timer thread's last wake-up, so it may come early: the
        // save waits for the rest of its delay.
        startTimer ((int) std::ceil (early));
        return;
    }

    saveEditorSettings (*processor);
    stopTimer();
}

void TessaraProcessorEditor::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component == this && wasResized)
        placeGrip();
}

void TessaraProcessorEditor::saveEditorSettings (TessaraAudioProcessor& p)
{
    namespace Keys = ProductInfo::Keys;

    // Reloaded first, so that what other instances wrote in the meantime is kept.
    auto& settings = p.getGlobalSettings();
    settings.loadProductSettings();
    settings.setProductDouble (Keys::windowSize, juce::jlimit (0.5, 2.0, p.getDesignScale()));
    settings.setProductDouble (Keys::brightness, (double) p.getBrightness());
    settings.setProductDouble (Keys::contrast, (double) p.getContrast());
    settings.setProductBool (Keys::showDotTail, p.getShowDotTail());
    settings.saveProductSettings();
}

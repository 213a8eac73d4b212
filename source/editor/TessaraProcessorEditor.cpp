#include "editor/TessaraProcessorEditor.h"

#include "editor/TessaraPluginWindow.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/ProductInfo.h"
#include "uikit/RoundedResizeGrip.h"

TessaraProcessorEditor::TessaraProcessorEditor (TessaraAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (&p)
{
    setLookAndFeel (processor->getCorvelLookAndFeel());

    setResizable (true, true);
    setResizeLimits (designWidth / 2, designHeight / 2, designWidth * 2, designHeight * 2);
    getConstrainer()->setFixedAspectRatio ((double) designWidth / (double) designHeight);

    const auto scale = processor->getDesignScale();
    setSize ((int) (scale * designWidth), (int) (scale * designHeight));
    setOpaque (true);

    window = std::make_unique<TessaraPluginWindow> (*processor, *this);
    addAndMakeVisible (*window);

    resized();

    // The framework's own corner is 18 x 18 and comes back after every resize; the
    // editor's grip is larger and placed here instead.
    setResizable (true, false);
    grip = std::make_unique<RoundedResizeGrip> (this, getConstrainer());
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
        startTimer (resetDelayMs);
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

    const auto scale = juce::jlimit (0.5, 2.0, (double) getWidth() / designWidth);
    processor->setDesignScale (scale);

    window->setTransform (juce::AffineTransform::scale ((float) scale));
    window->setBounds (0, 0, designWidth, designHeight);

    placeGrip();

    // Only the first of a burst of resizes starts the timer, so the save follows it.
    if (! isTimerRunning())
        startTimer (saveDelayMs);
}

void TessaraProcessorEditor::timerCallback()
{
    if (getTimerInterval() == resetDelayMs)
    {
        processor->setDesignScale (1.0);
        setSize (designWidth, designHeight);
        repaint();

        if (window != nullptr)
            window->repaint();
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

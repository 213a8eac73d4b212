#include "editor/TessaraPluginWindow.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "editor/TessaraProcessorEditor.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/Platform.h"
#include "services/ProductInfo.h"
#include "uikit/CorvelKnobStyle.h"
#include "uikit/GraphicsAdjustmentCache.h"
#include "uikit/MessageBoxes.h"

#include <BinaryData.h>

namespace P = ParameterIndex;

namespace
{
/** The LFO of a window column (vowel, emphasis, drift). */
ParameterIndex::LfoColumn lfoOfColumn (int column)
{
    static constexpr ParameterIndex::LfoColumn lfos[] { ParameterIndex::LfoColumn::vowel,
                                                        ParameterIndex::LfoColumn::emphasis,
                                                        ParameterIndex::LfoColumn::drift };
    return lfos[juce::jlimit (0, 2, column)];
}
} // namespace

//==============================================================================
TessaraPluginWindow::TessaraPluginWindow (TessaraAudioProcessor& p, TessaraProcessorEditor& e)
    : context (p, *this, *this)
    , processor (p)
    , editor (e)
{
    setLookAndFeel (processor.getCorvelLookAndFeel());
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    // Widgets look this property up to find the component that hosts their popups.
    getProperties().set ("popupHostComponent", true);

    openGLContext.setRenderer (this);

    // The context renders through the cached image of the component it is attached to,
    // and the window's own cached image applies brightness and contrast: it goes on the
    // editor, which the window fills, so that the two never replace each other.
    if (context.settings.getMakerBool (ProductInfo::Keys::accelerateGui, false))
        openGLContext.attachTo (editor);

    context.takeSnapshot();

    setSize (width, height);
    setOpaque (true);

    loadImages();
    buildHeader();
    layoutControls();

    settingsRows.emplace (context, settingsHooks());
    buildSettingsRows();

    // From now on the refresh below ages the pad's trail.
    centre->getPad().stopTrailTimer();

    startTimer (refreshTimerId, refreshIntervalMs);

    addChildComponent (aboutWindow);
    aboutWindow.setBounds (getLocalBounds());
    addChildComponent (vowels->getCustomVowelEditor());
    vowels->getCustomVowelEditor().setBounds (getLocalBounds());
    addChildComponent (header->getPresetBrowser());
    addChildComponent (header->getSaveDialog());
    auto& notificationWindow = header->getNotificationWindow();
    addChildComponent (notificationWindow);
    notificationWindow.setAlwaysOnTop (true);
    notificationWindow.setBounds (getLocalBounds());

    updateGraphicsAdjustment();
}

TessaraPluginWindow::~TessaraPluginWindow()
{
    stopTimer (refreshTimerId);

    setCachedComponentImage (nullptr);
    settingsRows.reset();
    setComponentEffect (nullptr);
    setLookAndFeel (nullptr);

    juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
juce::AudioProcessorParameter& TessaraPluginWindow::parameter (int index) const
{
    return processor.getParameterAt (index);
}

TessaraPluginWindow::LfoColumnControls& TessaraPluginWindow::getLfoColumn (int column) noexcept
{
    return lfoColumns[(size_t) juce::jlimit (0, 2, column)]->getControls();
}

//==============================================================================
void TessaraPluginWindow::loadImages()
{
    context.loadImages();
}

void TessaraPluginWindow::buildHeader()
{
    knobs.clear();
    buttons.clear();
    toggles.clear();

    header.emplace (context);
    header->onRandomize = [this] { randomizeControls(); };
    header->onOptions = [this] { toggleSettingsPanel(); };
    header->onPresetLoaded = [this] { refreshControlsFromParameters(); };

    for (const auto& toggle : header->getToggles())
        addToggle (*toggle.button, toggle.parameterIndex);
}

void TessaraPluginWindow::buildSettingsRows()
{
    settingsRows->buildSettingsRows();
}

void TessaraPluginWindow::toggleSettingsPanel()
{
    settingsRows->toggleSettingsPanel();
}

corvel::SettingsSidePanel::Behaviour TessaraPluginWindow::classifySettingsRow (const juce::StringArray& path,
                                                                               const juce::PopupMenu::Item& item)
{
    return SettingsMenu::classifySettingsRow (path, item);
}

void TessaraPluginWindow::showMakerMenu()
{
    header->showMakerMenu();
}

void TessaraPluginWindow::showSaveDialog()
{
    header->showSaveDialog();
}

void TessaraPluginWindow::confirmDeletePreset()
{
    header->confirmDeletePreset();
}

void TessaraPluginWindow::showNotifications()
{
    header->showNotifications();
}

juce::Result TessaraPluginWindow::savePreset (const corvel::PresetSaveWindow::SaveDetails& details)
{
    return header->savePreset (details);
}

void TessaraPluginWindow::loadBrowserPreset()
{
    header->loadBrowserPreset();
}

void TessaraPluginWindow::followMovedPreset (const juce::String& path)
{
    header->followMovedPreset (path);
}

juce::String TessaraPluginWindow::presetNameOfPath (const juce::String& path)
{
    return HeaderBar::presetNameOfPath (path);
}

void TessaraPluginWindow::setLinkOpener (MakerLinks::Opener opener)
{
    header->setLinkOpener (std::move (opener));
}

//==============================================================================
void TessaraPluginWindow::randomizeControls()
{
    for (auto* knob : knobs)
    {
        if (knob->isRandomLockEnabled() && knob->isRandomLocked())
            continue;

        const auto r = (double) randomGenerator.nextFloat();
        const auto v =
            knob == &master->getMixKnob() ? std::floor (r * 50.0) / 100.0 + 0.5 : std::floor (r * 100.0) / 100.0;

        // The slider keeps the value within its range and steps; a change is written at
        // once (before a refresh could put the old value back) and as one edit.
        const auto before = knob->getValue();
        knob->setValue (v, juce::dontSendNotification);

        if (! juce::approximatelyEqual (knob->getValue(), before))
        {
            auto* p = knob->getParameter();

            if (p != nullptr)
                p->beginChangeGesture();

            if (knob->onValueChange != nullptr)
                knob->onValueChange();

            if (p != nullptr)
                p->endChangeGesture();
        }

        if (! knob->isCaptionRestorePending())
            knob->updateValueText();
    }

    for (auto* button : buttons)
    {
        if (button->isLocked())
            continue;

        button->setToggleState (randomGenerator.nextBool(), juce::sendNotification);
    }

    for (auto column : { vowelColumn, driftColumn, emphasisColumn })
    {
        auto& lfo = *lfoColumns[(size_t) column];

        if (lfo.getControls().shape.isRandomLocked())
            continue;

        const auto r = (double) randomGenerator.nextFloat();
        ControlAttachment::writeInGesture (parameter (lfo.getWaveParameter()),
                                           (float) (std::floor (r * 100.0) / 100.0));
    }
}

//==============================================================================
void TessaraPluginWindow::layoutControls()
{
    const juce::Colour blue (accentBlue), purple (accentPurple), gold (accentGold), green (accentGreen),
        red (accentRed);

    // 1-8. The pad, the vowel-slot boxes round it, the vowel menu under it and the
    // centre knobs; then the formant section's knobs and boxes.
    centre.emplace (context);
    centre->isCovered = [this] { return aboutWindow.isVisible(); };
    formants.emplace (context);

    // 9-19. The vowel section.
    vowels.emplace (context);
    vowels->onVowelsChanged = [this] { refreshVowelMenu (true); };

    // 20-23. The master section.
    master.emplace (context);

    // 24-41. The LFO columns.
    for (auto column : { vowelColumn, emphasisColumn, driftColumn })
        lfoColumns[(size_t) column].emplace (context, lfoOfColumn (column));

    placeCaptions();

    // The sections have set up their own controls.
    knobs.addArray (centre->getKnobs());
    knobs.addArray (formants->getKnobs());
    knobs.addArray (vowels->getKnobs());
    knobs.addArray (master->getKnobs());

    for (const auto& toggle : formants->getToggles())
        addToggle (*toggle.button, toggle.parameterIndex);

    for (const auto& toggle : master->getToggles())
        addToggle (*toggle.button, toggle.parameterIndex);

    for (auto& column : lfoColumns)
    {
        knobs.addArray (column->getKnobs());

        for (const auto& toggle : column->getToggles())
            addToggle (*toggle.button, toggle.parameterIndex);
    }

    setSwapMouseButtons (processor.getSwapMouseButtons());
    restoreLocks();
}

//==============================================================================
void TessaraPluginWindow::placeCaptions()
{
    sectionTitles.clear();

    struct Title
    {
        const char* text;
        juce::Rectangle<int> bounds;
    };

    const Title titles[] { { "FORMANTS", { 10, 63, 327, 22 } },
                           { "VOWELS", { 10, 459, 327, 22 } },
                           { "LFOs", { 762, 63, 328, 22 } },
                           { "MASTER", { 762, 459, 328, 22 } } };

    for (const auto& title : titles)
    {
        auto& label =
            ControlRecipes::addCaption (sectionTitles, title.text, title.bounds, ControlRecipes::sectionTitleFont());
        label.setColour (juce::Label::textColourId, EditorPalette::sectionTitle());
        addAndMakeVisible (label);
    }
}

juce::Array<juce::Label*> TessaraPluginWindow::getCaptionLabels()
{
    juce::Array<juce::Label*> labels;

    for (auto* label : sectionTitles)
        labels.add (label);

    for (auto& column : lfoColumns)
        labels.addArray (column->getCaptions());

    labels.addArray (formants->getCaptions());
    labels.addArray (vowels->getCaptions());

    labels.addArray (centre->getCaptions());

    labels.addArray (master->getCaptions());

    return labels;
}

void TessaraPluginWindow::restoreLocks()
{
    const auto locked = processor.getParameterLocks();

    for (auto* knob : knobs)
        if (auto* p = knob->getParameter(); p != nullptr && locked.contains (p->getName (50)))
            knob->setLocked (true);

    for (auto* button : buttons)
        if (const auto index = toggleParameterIndex (button);
            index >= 0 && locked.contains (parameter (index).getName (50)))
            button->setLocked (true);

    for (auto& column : lfoColumns)
        column->getControls().shape.setLocked (locked.contains (parameter (column->getWaveParameter()).getName (50)));
}

//==============================================================================
void TessaraPluginWindow::paint (juce::Graphics& g)
{
    const auto n = juce::jlimit (2, 10, context.snapshot.vowelCount);

    if (! background.isValid() || background.getWidth() != getWidth() || background.getHeight() != getHeight()
        || backgroundVowelCount != n)
    {
        background = renderBackground (n);
        backgroundVowelCount = n;
    }

    g.drawImageAt (background, 0, 0);
}

juce::Image TessaraPluginWindow::renderBackground (int numVowels)
{
    const auto n = juce::jlimit (2, 10, numVowels);
    juce::Image image (juce::Image::ARGB, width, height, true, juce::NativeImageType());
    juce::Graphics g (image);

    g.fillAll (juce::Colour (0xFF0D1116));

    g.setColour (juce::Colour (0xFF191B20));
    g.fillRect (2, 2, width - 4, 44);

    g.setColour (juce::Colour (0xFF000000));
    g.drawRect (0, 0, width, height, 2);
    g.fillRect (0, 45, width, 1);

    const juce::Rectangle<float> panels[] {
        { 10.0f, 56.0f, 327.0f, 390.0f },   { 10.0f, 452.0f, 327.0f, 138.0f }, { 347.0f, 56.0f, 407.0f, 534.0f },
        { 762.0f, 452.0f, 328.0f, 138.0f }, { 762.0f, 56.0f, 328.0f, 390.0f },
    };

    for (const auto& panel : panels)
    {
        g.setColour (juce::Colour (0xFF191B20));
        g.fillRoundedRectangle (panel, 9.0f);
        g.drawRoundedRectangle (panel.getX() + 0.5f,
                                panel.getY() + 0.5f,
                                panel.getWidth() - 1.0f,
                                panel.getHeight() - 1.0f,
                                9.0f,
                                1.0f);
    }

    const juce::Colour blue (accentBlue);
    const auto cx = 550.5f, cy = 271.5f;

    g.setColour (juce::Colour (0xFF0D1218));
    g.fillEllipse (360.5f, 81.5f, 380.0f, 380.0f);

    for (int i = 4; i >= 1; --i)
    {
        const auto r = 38.0f * (float) i;
        g.setColour (blue.withAlpha ((float) (i - 1) * 0.05f + 0.08f));
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, i == 4 ? 1.4f : 1.0f);
    }

    g.setColour (blue.withAlpha ((juce::uint8) 0x21));

    for (int k = 0; k < n; ++k)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) k / (float) n - juce::MathConstants<float>::halfPi;
        g.drawLine (cx, cy, cx + 181.0f * std::cos (a), cy + 181.0f * std::sin (a), 1.0f);
    }

    g.setColour (blue.withAlpha ((juce::uint8) 0x52));
    g.drawEllipse (366.5f, 87.5f, 368.0f, 368.0f, 2.0f);

    g.setColour (blue.withAlpha ((juce::uint8) 0xBF));
    g.fillEllipse (545.5f, 266.5f, 10.0f, 10.0f);

    return image;
}

//==============================================================================
void TessaraPluginWindow::updateGraphicsAdjustment()
{
    GraphicsAdjustmentCache::update (*this, graphicsEffect, processor.getBrightness(), processor.getContrast());
}

void TessaraPluginWindow::newOpenGLContextCreated() {}

void TessaraPluginWindow::renderOpenGL() {}

void TessaraPluginWindow::openGLContextClosing() {}

//==============================================================================
corvel::CorvelKnob* TessaraPluginWindow::findKnob (int parameterIndex) const
{
    for (auto* knob : knobs)
        if (auto* p = dynamic_cast<FloatParameter*> (knob->getParameter());
            p != nullptr && p->getIndex() == parameterIndex)
            return knob;

    return nullptr;
}

corvel::CorvelButton* TessaraPluginWindow::findToggle (int parameterIndex)
{
    for (auto* button : buttons)
        if (toggleParameterIndex (button) == parameterIndex)
            return button;

    return nullptr;
}

int TessaraPluginWindow::toggleParameterIndex (juce::Button* button) const
{
    for (const auto& toggle : toggles)
        if (toggle.button == button)
            return toggle.parameterIndex;

    return -1;
}

void TessaraPluginWindow::addToggle (corvel::CorvelButton& button, int parameterIndex)
{
    buttons.add (&button);
    toggles.add ({ &button, parameterIndex });
}

//==============================================================================
void TessaraPluginWindow::actionListenerCallback (const juce::String& message)
{
    if (message == "LockParameterUpdate")
    {
        rebuildParameterLockList();
    }
    else if (message == "LockParameterAll" || message == "unLockParameterAll")
    {
        const auto lock = message == "LockParameterAll";

        for (auto* knob : knobs)
            knob->setLocked (lock);

        for (auto* button : buttons)
            button->setLocked (lock);

        for (auto& column : lfoColumns)
            column->getControls().shape.setLocked (lock);

        rebuildParameterLockList();
    }
}

void TessaraPluginWindow::mouseDown (const juce::MouseEvent&)
{
    for (auto* knob : knobs)
        if (! knob->isEditingInPlace() && knob->getEditBubble() != nullptr)
            knob->closeEditBubbleSoon();
}

//==============================================================================
void TessaraPluginWindow::rebuildParameterLockList()
{
    juce::StringArray names;

    for (auto* knob : knobs)
        if (auto* p = knob->getParameter(); p != nullptr && knob->isLockEnabled() && knob->isLocked())
            names.add (p->getName (50));

    for (auto* button : buttons)
        if (const auto index = toggleParameterIndex (button); index >= 0 && button->isLocked())
            names.add (parameter (index).getName (50));

    for (auto column : { vowelColumn, driftColumn, emphasisColumn })
        if (auto& lfo = *lfoColumns[(size_t) column]; lfo.getControls().shape.isLocked())
            names.add (parameter (lfo.getWaveParameter()).getName (50));

    processor.setParameterLocks (names);
}

void TessaraPluginWindow::refreshVowelMenu (bool takeSnapshot)
{
    centre->refreshVowelMenu (takeSnapshot);
}

void TessaraPluginWindow::placeVowelSlotBoxes()
{
    centre->placeVowelSlotBoxes();
}

void TessaraPluginWindow::showCentreControls()
{
    centre->showCentreControls();
}

void TessaraPluginWindow::updateLfoRateStep (int column)
{
    for (int c = 0; c < 3; ++c)
        if (column == -1 || column == c)
            lfoColumns[(size_t) c]->updateRateStep();
}

//==============================================================================
void TessaraPluginWindow::timerCallback (int timerId)
{
    if (timerId == refreshTimerId)
        refresh();
}

void TessaraPluginWindow::refreshControlsFromParameters()
{
    for (auto* knob : knobs)
        knob->refreshFromParameter();

    for (auto* button : buttons)
        if (auto* p = button->getParameter())
            button->setToggleState (p->getValue() > 0.5f, juce::dontSendNotification);
}

void TessaraPluginWindow::refresh()
{
    const auto vowelSetupChanged = context.tryTakeSnapshot();
    refreshControlsFromParameters();

    formants->refresh (context.snapshot);
    vowels->refresh (context.snapshot);

    if (vowelSetupChanged)
        centre->refreshVowelMenu (false);

    centre->refresh (context.snapshot);

    for (auto column : { emphasisColumn, driftColumn, vowelColumn })
        lfoColumns[(size_t) column]->refresh (context.snapshot);

    header->refresh (context.snapshot);

    if (context.snapshot.vowelCount != lastRepaintVowelCount)
    {
        lastRepaintVowelCount = context.snapshot.vowelCount;
        repaint();
    }
}

//==============================================================================
void TessaraPluginWindow::graphicsSettingChanged()
{
    TessaraProcessorEditor::saveEditorSettings (processor);
    updateGraphicsAdjustment();
}

void TessaraPluginWindow::chooseWindowScale (double scale)
{
    processor.setDesignScale (scale);
    editor.setBounds (TessaraProcessorEditor::getSizeForScale (scale).withPosition (editor.getPosition()));
    TessaraProcessorEditor::saveEditorSettings (processor);
}

void TessaraPluginWindow::setOpenGLAttached (bool shouldBeAttached)
{
    // Never the window itself, whose cached image belongs to brightness and contrast.
    if (shouldBeAttached)
        openGLContext.attachTo (getParentComponent() != nullptr ? *getTopLevelComponent() : editor);
    else
        openGLContext.detach();
}

SettingsMenu::Hooks TessaraPluginWindow::settingsHooks()
{
    SettingsMenu::Hooks hooks;
    hooks.showDotTailChanged = [this] { centre->getPad().setShowDotTail (processor.getShowDotTail()); };
    hooks.swapMouseButtons = [this] (bool swap) { setSwapMouseButtons (swap); };
    hooks.attachOpenGL = [this] (bool attach) { setOpenGLAttached (attach); };
    hooks.graphicsChanged = [this] { graphicsSettingChanged(); };
    hooks.chooseWindowScale = [this] (double scale) { chooseWindowScale (scale); };
    hooks.openWebsite = [this] { header->openLink (MakerLinks::website); };
    hooks.showAbout = [this] { aboutWindow.show(); };
    hooks.closeOtherPanels = [this]
    {
        header->getPresetBrowser().close();
        header->getSaveDialog().close();
    };
    hooks.panelClosed = [this]
    {
        if (auto& options = header->getOptionsButton(); options.isShowing())
            options.grabKeyboardFocus();
    };
    return hooks;
}

void TessaraPluginWindow::setSwapMouseButtons (bool swap)
{
    for (auto* knob : knobs)
        knob->setSwapMouseButtons (swap);

    for (auto* button : buttons)
        button->setSwapMouseButtons (swap);
}

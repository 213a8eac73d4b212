/*
 * Assembles the main window from sections and keeps flat lists of their knobs and toggles, over
 * which randomizing, locking, mouse-button swapping and refreshing run. The constructor's order
 * matters: the snapshot comes first, the header then clears and starts the lists, the other
 * sections add to them, and the settings menu and the timer follow once what they reach exists.
 * Values flow back by polling: at each refresh tick the window tries to take a new snapshot, sets
 * the controls from their parameters and hands the snapshot to the sections. Many methods only
 * forward to the section that does the work.
 */
#include "editor/TessaraPluginWindow.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "editor/TessaraProcessorEditor.h"
#include "editor/WindowBackground.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/ProductInfo.h"
#include "uikit/GraphicsAdjustmentCache.h"

namespace
{
/** The LFO of a window column (vowel, emphasis, drift). */
ParameterIndex::LfoColumn lfoOfColumn (int column)
{
    // A column outside 0 to 2 is clamped: -1 gives the vowel LFO and 5 the drift LFO.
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

    // JUCE expects the renderer to be set before the context is attached.
    openGLContext.setRenderer (this);

    // The context renders through the cached image of the component it is attached to,
    // and the window's own cached image applies brightness and contrast: it goes on the
    // editor, which the window fills, so that the two never replace each other.
    if (context.settings.getMakerBool (ProductInfo::Keys::accelerateGui, false))
        openGLContext.attachTo (editor);

    // Taken before any section exists, because the sections are built from the context and paint
    // reads the vowel count from this snapshot.
    context.takeSnapshot();

    setSize (width, height);
    setOpaque (true);

    loadImages();
    // buildHeader empties the control lists and must run before layoutControls appends to them;
    // the other way round, the sections' knobs and toggles would drop out of randomizing, locks
    // and refreshing.
    buildHeader();
    layoutControls();

    settingsRows.emplace (context, settingsHooks());
    buildSettingsRows();

    // From now on the refresh below ages the pad's trail.
    centre->getPad().stopTrailTimer();

    // Starts only now because refresh uses the sections without checking that they exist.
    startTimer (refreshTimerId, refreshIntervalMs);

    // The overlays are added after the sections, so they stack in front of what is already there,
    // and addChildComponent does not make them visible.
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
    // Stopped first, so that no refresh can reach a window that is being taken apart.
    stopTimer (refreshTimerId);

    // Members are destroyed before the Component base, so what the base refers to is taken off
    // here: the cached image, the effect and the look-and-feel. The settings menu goes too,
    // because its hooks capture this window.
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

        // nextFloat gives 0 up to but not including 1, so the steps run from 0.00 to 0.99; the mix
        // knob gets only 0.50 to 0.99. With r = 0.734, floor (73.4) / 100 is 0.73, while the mix
        // gets floor (36.7) / 100 + 0.5 = 0.86.
        const auto r = (double) randomGenerator.nextFloat();
        const auto v =
            knob == &master->getMixKnob() ? std::floor (r * 50.0) / 100.0 + 0.5 : std::floor (r * 100.0) / 100.0;

        // The slider keeps the value within its range and steps; a change is written at
        // once (before a refresh could put the old value back) and as one edit.
        const auto before = knob->getValue();
        knob->setValue (v, juce::dontSendNotification);

        // Compared after the knob has fitted the value to its range, so a draw that lands on the
        // old value makes no edit. Because setValue was silent, onValueChange has to be called by
        // hand; the gesture around it marks one edit for the host. A knob without a parameter
        // skips just the gesture.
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

        // Sends a notification, unlike refreshControlsFromParameters: here the button is the
        // source of the change and its listeners must hear of it.
        button->setToggleState (randomGenerator.nextBool(), juce::sendNotification);
    }

    for (auto column : { vowelColumn, driftColumn, emphasisColumn })
    {
        auto& lfo = *lfoColumns[(size_t) column];

        if (lfo.getControls().shape.isRandomLocked())
            continue;

        // The shapes are handled apart from the two lists: the value goes straight to the wave
        // parameter, again in steps from 0.00 to 0.99.
        const auto r = (double) randomGenerator.nextFloat();
        ControlAttachment::writeInGesture (parameter (lfo.getWaveParameter()),
                                           (float) (std::floor (r * 100.0) / 100.0));
    }
}

//==============================================================================
void TessaraPluginWindow::layoutControls()
{
    // The sections make their controls in the order of the design's inventory: the pad
    // and the centre knobs, the formants, the vowels, the master panel and the LFOs.
    centre.emplace (context);
    centre->isCovered = [this] { return aboutWindow.isVisible(); };
    formants.emplace (context);

    vowels.emplace (context);
    // Passes true because this call comes outside refresh, which has just tried to take a snapshot
    // itself and passes false.
    vowels->onVowelsChanged = [this] { refreshVowelMenu (true); };

    master.emplace (context);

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

    // Both calls walk the lists filled above, so a control added after this point would start
    // without its mouse-button setting and its stored lock.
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
    // Locks are stored by parameter name, cut to 50 characters. The limit here must equal the one
    // in rebuildParameterLockList, or a longer name would no longer match.
    const auto locked = processor.getParameterLocks();

    for (auto* knob : knobs)
        if (auto* p = knob->getParameter(); p != nullptr && locked.contains (p->getName (50)))
            knob->setLocked (true);

    for (auto* button : buttons)
        if (const auto index = toggleParameterIndex (button);
            index >= 0 && locked.contains (parameter (index).getName (50)))
            button->setLocked (true);

    // Unlike the knobs and buttons above, which this method only ever locks, a shape is also
    // unlocked when its name is absent.
    for (auto& column : lfoColumns)
        column->getControls().shape.setLocked (locked.contains (parameter (column->getWaveParameter()).getName (50)));
}

//==============================================================================
void TessaraPluginWindow::paint (juce::Graphics& g)
{
    background.paint (g, getLocalBounds(), context.snapshot.vowelCount);
}

juce::Image TessaraPluginWindow::renderBackground (int numVowels)
{
    return WindowBackground::render (numVowels);
}

//==============================================================================
void TessaraPluginWindow::updateGraphicsAdjustment()
{
    GraphicsAdjustmentCache::update (*this, graphicsEffect, processor.getBrightness(), processor.getContrast());
}

// The context paints the components by itself, so the three callbacks have nothing to add. JUCE
// calls them on the rendering thread, so code put here must not touch components without locking
// the message thread.
void TessaraPluginWindow::newOpenGLContextCreated() {}

void TessaraPluginWindow::renderOpenGL() {}

void TessaraPluginWindow::openGLContextClosing() {}

//==============================================================================
corvel::CorvelKnob* TessaraPluginWindow::findKnob (int parameterIndex) const
{
    // The cast gives null both for a knob with no parameter and for a parameter of another type,
    // so such knobs are passed over. Callers must expect null when nothing matches.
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
    // Both lists grow together. A button entered only in buttons would still be randomized, but
    // its index would be -1 and its lock would never be stored.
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
    // Builds the whole list from the controls and replaces the stored one, so unlocking everything
    // stores an empty list. A knob counts only if its lock is enabled as well as set; after a lock
    // of all parameters, a knob whose lock is not enabled is therefore left out, and so is one
    // without a parameter.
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
    // -1 updates all three columns, 0 to 2 just that one, and any other number none.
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

    // Silent, since a notification would treat the value just read as a new change by the user. A
    // value of exactly 0.5 counts as off.
    for (auto* button : buttons)
        if (auto* p = button->getParameter())
            button->setToggleState (p->getValue() > 0.5f, juce::dontSendNotification);
}

void TessaraPluginWindow::refresh()
{
    // The snapshot comes first so that the sections below draw on the same state, and its result
    // decides whether the vowel menu has to be refilled.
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

    // Repainting the background at each tick would be wasted work: of the values in the snapshot,
    // paint uses only the vowel count.
    if (context.snapshot.vowelCount != lastRepaintVowelCount)
    {
        lastRepaintVowelCount = context.snapshot.vowelCount;
        repaint();
    }
}

//==============================================================================
void TessaraPluginWindow::graphicsSettingChanged()
{
    // Both calls work from the processor, so the settings row must have stored the new values
    // there before it calls the hook.
    TessaraProcessorEditor::saveEditorSettings (processor);
    updateGraphicsAdjustment();
}

void TessaraPluginWindow::chooseWindowScale (double scale)
{
    // The scale goes into the processor before the settings are saved from it. The editor keeps
    // its top-left corner and grows or shrinks to the right and down.
    processor.setDesignScale (scale);
    editor.setBounds (TessaraProcessorEditor::getSizeForScale (scale).withPosition (editor.getPosition()));
    TessaraProcessorEditor::saveEditorSettings (processor);
}

// A component without a parent is its own top level, so getTopLevelComponent would then return
// this window; the check sends the context to the editor in that case. With a parent, the context
// goes to the outermost component.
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
        // Gives the focus back to the button that opened the panel, but only while it is on
        // screen, because JUCE expects a component to be showing when it grabs the focus.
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

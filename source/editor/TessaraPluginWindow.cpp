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
juce::Image loadImage (const void* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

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

    makerMenu.setLookAndFeel (processor.getCorvelLookAndFeel());
    settingsMenu.setLookAndFeel (processor.getCorvelLookAndFeel());
    buildSettingsRows();

    // From now on the refresh below ages the pad's trail.
    centre->getPad().stopTrailTimer();

    startTimer (refreshTimerId, refreshIntervalMs);

    addChildComponent (aboutWindow);
    aboutWindow.setBounds (getLocalBounds());
    addChildComponent (vowels->getCustomVowelEditor());
    vowels->getCustomVowelEditor().setBounds (getLocalBounds());
    addChildComponent (presetBrowser);
    addChildComponent (saveDialog);
    addChildComponent (notificationWindow);
    notificationWindow.setAlwaysOnTop (true);
    notificationWindow.setBounds (getLocalBounds());

    updateGraphicsAdjustment();
}

TessaraPluginWindow::~TessaraPluginWindow()
{
    stopTimer (refreshTimerId);

    setCachedComponentImage (nullptr);
    settingsPanel.reset();
    setComponentEffect (nullptr);
    setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
    makerMenu.setLookAndFeel (nullptr);
    settingsMenu.setLookAndFeel (nullptr);

    juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
juce::AudioProcessorParameter& TessaraPluginWindow::parameter (int index) const
{
    return processor.getParameterAt (index);
}

void TessaraPluginWindow::gestureWrite (juce::AudioProcessorParameter& p, float value)
{
    p.beginChangeGesture();
    p.setValue (value);
    p.sendValueChangedMessageToListeners (value);
    p.endChangeGesture();
}

void TessaraPluginWindow::plainWrite (juce::AudioProcessorParameter& p, float value)
{
    p.setValue (value);
    p.sendValueChangedMessageToListeners (value);
}

TessaraPluginWindow::LfoColumnControls& TessaraPluginWindow::getLfoColumn (int column) noexcept
{
    return lfoColumns[(size_t) juce::jlimit (0, 2, column)]->getControls();
}

//==============================================================================
void TessaraPluginWindow::loadImages()
{
    auto& h = headerImages;
    h.prev = loadImage (BinaryData::header_prev_png, BinaryData::header_prev_pngSize);
    h.prevDown = loadImage (BinaryData::header_prev_down_png, BinaryData::header_prev_down_pngSize);
    h.next = loadImage (BinaryData::header_next_png, BinaryData::header_next_pngSize);
    h.nextDown = loadImage (BinaryData::header_next_down_png, BinaryData::header_next_down_pngSize);
    h.save = loadImage (BinaryData::header_save_png, BinaryData::header_save_pngSize);
    h.saveDown = loadImage (BinaryData::header_save_down_png, BinaryData::header_save_down_pngSize);
    h.remove = loadImage (BinaryData::header_delete_png, BinaryData::header_delete_pngSize);
    h.removeDown = loadImage (BinaryData::header_delete_down_png, BinaryData::header_delete_down_pngSize);
    h.random = loadImage (BinaryData::header_random_png, BinaryData::header_random_pngSize);
    h.randomDown = loadImage (BinaryData::header_random_down_png, BinaryData::header_random_down_pngSize);
    h.bell = loadImage (BinaryData::header_bell_png, BinaryData::header_bell_pngSize);
    h.bellLit = loadImage (BinaryData::header_bell_lit_png, BinaryData::header_bell_lit_pngSize);
    h.options = loadImage (BinaryData::header_options_png, BinaryData::header_options_pngSize);
    h.optionsDown = loadImage (BinaryData::header_options_down_png, BinaryData::header_options_down_pngSize);
    h.bypassOff = loadImage (BinaryData::header_bypass_off_png, BinaryData::header_bypass_off_pngSize);
    h.bypassOn = loadImage (BinaryData::header_bypass_on_png, BinaryData::header_bypass_on_pngSize);

    context.loadImages();
}

//==============================================================================
void TessaraPluginWindow::buildHeader()
{
    knobs.clear();
    buttons.clear();
    toggles.clear();

    logo = juce::Drawable::createFromImageData (BinaryData::logo_svg, BinaryData::logo_svgSize);

    if (logo != nullptr)
    {
        addAndMakeVisible (*logo);
        logo->setTransformToFit ({ 5.0f, 5.0f, 35.0f, 35.0f }, juce::RectanglePlacement::centred);
        logo->replaceColour (juce::Colour (0xFF000000), juce::Colour (0xFFD2D2D2));
    }

    addAndMakeVisible (titleLabel);
    titleLabel.setBounds (37, 0, 150, 46);
    titleLabel.setJustificationType (juce::Justification::left);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setText ("Tessara 2", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFD2D2D2));

    addAndMakeVisible (makerButton);
    makerButton.setBounds (0, 0, 130, 46);
    makerButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    makerButton.onClick = [this] { showMakerMenu(); };

    const auto setUpHeaderBox = [this] (corvel::CorvelTopBox& box, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (box);
        box.setBounds (bounds);
        box.setColours (juce::Colour (0xFF202124), juce::Colour (0xFF0A0A0B), juce::Colour (0xB2333535));
        box.repaint();
    };

    const auto setUpPush = [this] (corvel::CorvelButton& button,
                                   const juce::Image& normal,
                                   const juce::Image& down,
                                   int x,
                                   int y,
                                   const juce::String& title)
    {
        addAndMakeVisible (button);
        button.setupPush (normal, down, x, y, this);
        button.setSizeMode (2);
        button.setTitle (title);
    };

    setUpHeaderBox (leftHeaderBox, { 388, 8, 322, 29 });
    setUpPush (prevButton, headerImages.prev, headerImages.prevDown, 390, 9, "Prev Preset");
    setUpPush (nextButton, headerImages.next, headerImages.nextDown, 390, 23, "Next Preset");
    prevButton.onClick = [this] { presetBox.selectPrevious(); };
    nextButton.onClick = [this] { presetBox.selectNext(); };

    // The preset box fills the space between the step buttons and the preset actions. It
    // shows the browser's current preset, which follows the processor's.
    addAndMakeVisible (presetBox);
    presetBox.setBounds (nextButton.getRight(), 9, 202, 25);
    presetBrowser.attachToPresetBox (
        presetBox,
        [this] { return getProcessorPresetPath(); },
        [this] { loadBrowserPreset(); });
    presetBrowser.onLoadedPresetMoved = [this] (const juce::String& path) { followMovedPreset (path); };
    presetBox.onClick = [this]
    {
        presetBrowser.syncCurrentPreset();
        presetBrowser.open();
    };
    presetBrowser.setPreferredPanelSize (850, 500);
    presetBrowser.resized();
    presetBrowser.syncCurrentPreset();
    presetBox.setCurrentPreset (context.snapshot.presetName, false, false);
    presetBox.setTitle ("Preset Box");
    presetBox.setLookAndFeel (processor.getCorvelLookAndFeel());

    const auto presetBoxArea = presetBox.getBounds();
    setUpPush (saveButton, headerImages.save, headerImages.saveDown, presetBoxArea.getRight() + 1, 9, "Save Preset");
    saveButton.onClick = [this] { showSaveDialog(); };
    setUpPush (deleteButton,
               headerImages.remove,
               headerImages.removeDown,
               presetBoxArea.getRight() + 33,
               9,
               "Delete Preset");
    setUpPush (randomizerButton,
               headerImages.random,
               headerImages.randomDown,
               presetBoxArea.getRight() + 65,
               9,
               "Randomizer");
    deleteButton.onClick = [this] { confirmDeletePreset(); };
    randomizerButton.onClick = [this] { randomizeControls(); };

    setUpHeaderBox (rightHeaderBox, { 990, 8, 92, 29 });
    setUpPush (notificationsButton, headerImages.bell, headerImages.bellLit, 995, 12, "Notifications");
    notificationsButton.setToggleable (true);
    notificationsButton.onClick = [this] { showNotifications(); };

    addAndMakeVisible (unreadBadge);
    unreadBadge.setBounds (notificationsButton.getX() + 12, notificationsButton.getY() - 3, 10, 20);
    unreadBadge.setAmount (processor.getNotifications().getUnreadCount());
    notificationWindow.setAnchor (notificationsButton.getX() + 19, notificationsButton.getY() + 3);

    setUpPush (optionsButton, headerImages.options, headerImages.optionsDown, 1025, 12, "Options");
    optionsButton.onClick = [this] { toggleSettingsPanel(); };

    addToggle (bypassButton, P::bypass);
    addAndMakeVisible (bypassButton);
    bypassButton.setupToggle (&parameter (P::bypass), headerImages.bypassOff, headerImages.bypassOn, 1055, 12);
    bypassButton.addListeners (this, nullptr);
    bypassButton.setLockEnabled (false);
    bypassButton.setLocked (true);
    bypassButton.setSizeMode (2);
    bypassButton.setTitle ("Bypass");

    buildMakerMenu();
}

namespace
{
/** An embedded SVG document with its black replaced by colour (null if it does not parse). */
std::unique_ptr<juce::Drawable> createIcon (const void* data, int size, juce::Colour colour)
{
    auto icon = juce::Drawable::createFromImageData (data, (size_t) size);

    if (icon != nullptr)
        icon->replaceColour (juce::Colour (0xFF000000), colour);

    return icon;
}
} // namespace

void TessaraPluginWindow::buildMakerMenu()
{
    const juce::Colour iconColour (0xFF202020);

    struct Link
    {
        const char* text;
        const char* address;
        const void* icon;
        int iconSize;
    };

    const Link links[] {
        { MakerLinks::websiteText, MakerLinks::website, BinaryData::logo_svg, BinaryData::logo_svgSize },
        { "Join our Discord server",
          MakerLinks::discord,
          BinaryData::brand_discord_svg,
          BinaryData::brand_discord_svgSize },
        { "Follow us on Instagram",
          MakerLinks::instagram,
          BinaryData::brand_instagram_svg,
          BinaryData::brand_instagram_svgSize },
        { "Follow us on Bluesky",
          MakerLinks::bluesky,
          BinaryData::brand_bluesky_svg,
          BinaryData::brand_bluesky_svgSize },
        { "Follow us on Facebook",
          MakerLinks::facebook,
          BinaryData::brand_facebook_svg,
          BinaryData::brand_facebook_svgSize },
        { "Watch us on Youtube",
          MakerLinks::youtube,
          BinaryData::brand_youtube_svg,
          BinaryData::brand_youtube_svgSize },
    };

    makerMenu.clear();

    for (const auto& link : links)
    {
        juce::PopupMenu::Item item (link.text);
        item.setImage (createIcon (link.icon, link.iconSize, iconColour));
        item.setAction (
            [safeThis = juce::Component::SafePointer<TessaraPluginWindow> (this), address = juce::String (link.address)]
            {
                if (safeThis != nullptr)
                    safeThis->openLink (address);
            });
        makerMenu.addItem (std::move (item));

        if (&link == links)
            makerMenu.addSeparator();
    }
}

void TessaraPluginWindow::showMakerMenu()
{
    makerMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&makerButton).withStandardItemHeight (24));
}

void TessaraPluginWindow::setLinkOpener (MakerLinks::Opener opener)
{
    linkOpener = std::move (opener);
}

void TessaraPluginWindow::openLink (const juce::String& address)
{
    if (linkOpener != nullptr)
        linkOpener (address);
}

//==============================================================================
void TessaraPluginWindow::showSaveDialog()
{
    context.takeSnapshot();

    saveDialog.setPresetsFolder (context.settings.getPresetsFolder());
    saveDialog.setFactoryFolder ({});
    saveDialog.setPreferredSize (320, 320);
    saveDialog.resized();
    saveDialog.show (context.snapshot.presetName,
                     [this] (const corvel::PresetSaveWindow::SaveDetails& details) { return savePreset (details); });
}

juce::Result TessaraPluginWindow::savePreset (const corvel::PresetSaveWindow::SaveDetails& details)
{
    if (const auto error = processor.savePresetFile (details.file); error.isNotEmpty())
        return juce::Result::fail (error);

    if (const auto written =
            corvel::PresetBrowser::writePresetMetadata (details.file,
                                                        { (int) details.rating, details.tags, details.author });
        written.failed())
        return written;

    const auto path = details.file.getFullPathName();
    processor.setCurrentPresetName (path);
    context.snapshot.presetName = path;

    // The box tells the browser to rescan, so that the new file is listed.
    presetBox.setCurrentPreset (path, false, true);
    presetBrowser.setCurrentPreset (path);
    return juce::Result::ok();
}

//==============================================================================
juce::String TessaraPluginWindow::presetNameOfPath (const juce::String& path)
{
    const auto fileName = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    const auto dot = fileName.lastIndexOfChar ('.');
    return dot > 0 ? fileName.substring (0, dot) : fileName;
}

void TessaraPluginWindow::confirmDeletePreset()
{
    const auto name = presetNameOfPath (presetBox.getCurrentFile());

    corvel::showConfirmBox (this,
                            "Delete Preset",
                            "Are you sure you want to delete " + name + "?",
                            [this]
                            {
                                // The question may have been open for a while: delete what
                                // is current now, and only a preset file.
                                const auto path = presetBox.getCurrentFile();

                                if (juce::File::isAbsolutePath (path))
                                {
                                    if (const juce::File file (path); file.existsAsFile())
                                    {
                                        const auto result = Platform::moveToTrash (file);

                                        if (result.failed())
                                            corvel::showMessageBox (this, "Delete Preset", result.getErrorMessage());
                                    }
                                }

                                presetBox.rebuildMenu (true);
                            });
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
        gestureWrite (parameter (lfo.getWaveParameter()), (float) (std::floor (r * 100.0) / 100.0));
    }
}

void TessaraPluginWindow::showNotifications()
{
    notificationWindow.showNotifications (processor.getNotifications(), context.settings, unreadBadge);
}

//==============================================================================
void TessaraPluginWindow::setUpKnob (corvel::CorvelKnob& knob,
                                     int parameterIndex,
                                     const juce::Image& strip,
                                     int x,
                                     int y,
                                     const juce::String& caption)
{
    knobs.add (&knob);
    addAndMakeVisible (knob);
    knob.setTextBoxMode (0, nullptr);
    knob.attachParameter (&parameter (parameterIndex), strip, 65, x, y);
    knob.setCaption (caption);
}

void TessaraPluginWindow::setUpValueBox (tessaui::ParameterValueBox& box,
                                         int parameterIndex,
                                         int size,
                                         int x,
                                         int y,
                                         double interval,
                                         const juce::StringArray& texts)
{
    knobs.add (&box);
    addAndMakeVisible (box);
    box.setTextBoxMode (0, nullptr);

    auto style = corvel::CorvelKnobStyle::makePreset (size, juce::Colour (accentBlue), false);
    box.attachParameterWithStyle (&parameter (parameterIndex),
                                  style,
                                  x,
                                  y,
                                  size,
                                  juce::Slider::RotaryHorizontalVerticalDrag);
    box.setBounds (x, y, size, 24);
    box.setValueRange (0.0, 1.0, interval);

    if (! texts.isEmpty())
        box.setValueTexts (texts);

    box.clearEditingFlag();
    box.resetInteractionState();
}

void TessaraPluginWindow::setUpPowerToggle (corvel::CorvelButton& button,
                                            int parameterIndex,
                                            juce::Rectangle<int> bounds,
                                            bool withImages)
{
    addToggle (button, parameterIndex);
    addAndMakeVisible (button);
    button.setBounds (bounds);

    if (withImages)
        button.setImages (false,
                          true,
                          true,
                          context.powerOffImage,
                          1.0f,
                          {},
                          context.powerOffImage,
                          1.0f,
                          {},
                          context.powerOnImage,
                          1.0f,
                          {},
                          0.0f);

    button.addListeners (this, this);
    button.setClickingTogglesState (true);
    button.setTriggeredOnMouseDown (true);
    button.setToggleState (parameter (parameterIndex).getValue() != 0.0f, juce::dontSendNotification);

    // Locked and unlocked like every other control, with its own padlock.
    button.setLockEnabled (true);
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

    for (auto* button : buttons)
        button->addListeners (this, this);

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

    const auto swap = processor.getSwapMouseButtons();

    for (auto* knob : knobs)
        knob->setSwapMouseButtons (swap);

    for (auto* button : buttons)
        button->setSwapMouseButtons (swap);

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
void TessaraPluginWindow::buttonClicked (juce::Button* button)
{
    if (const auto index = toggleParameterIndex (button); index >= 0)
    {
        gestureWrite (parameter (index), button->getToggleState() ? 1.0f : 0.0f);
    }
}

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

juce::String TessaraPluginWindow::getProcessorPresetPath()
{
    const juce::ScopedLock sl (processor.getCallbackLock());
    return processor.getEditorSnapshot().presetName;
}

void TessaraPluginWindow::loadBrowserPreset()
{
    const auto path = presetBrowser.getCurrentPresetPath();
    presetBox.setCurrentPreset (path, false, false);
    const auto loaded = processor.loadPresetFile (path);
    context.takeSnapshot();
    refreshControlsFromParameters();

    if (! loaded)
    {
        // The processor keeps the preset it had, and so do the browser and the box.
        presetBrowser.setCurrentPreset (context.snapshot.presetName);
        presetBox.setCurrentPreset (context.snapshot.presetName, false, false);
        corvel::showMessageBox (this,
                                "Preset Browser",
                                "The preset \"" + presetNameOfPath (path) + "\" could not be loaded.");
    }
}

void TessaraPluginWindow::followMovedPreset (const juce::String& path)
{
    // A rename or move keeps the sound as it is, unsaved edits included: only the path
    // and the name change, so that the next save goes where the preset now lies.
    processor.setCurrentPresetName (path);
    context.snapshot.presetName = path;
    presetBox.setCurrentPreset (path, false, false);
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

    if (context.snapshot.presetName != presetBrowser.getCurrentPresetPath())
    {
        presetBrowser.syncCurrentPreset();
        presetBox.setCurrentPreset (context.snapshot.presetName, false, false);
    }

    notificationsButton.setToggleState (notificationWindow.isVisible(), juce::dontSendNotification);

    if (context.snapshot.vowelCount != lastRepaintVowelCount)
    {
        lastRepaintVowelCount = context.snapshot.vowelCount;
        repaint();
    }
}

//==============================================================================
corvel::SettingsSidePanel::Behaviour TessaraPluginWindow::classifySettingsRow (const juce::StringArray& path,
                                                                               const juce::PopupMenu::Item& item)
{
    using Panel = corvel::SettingsSidePanel;
    using L = SettingsLabels;

    const auto& text = item.text;

    if (path.isEmpty())
    {
        // "Zoom and Scroll" is a switch wherever a menu names it, though this one does not.
        for (const char* toggle : { L::extendRate,
                                    L::extendSmooth,
                                    L::notifications,
                                    L::swapMouseButtons,
                                    L::guiAcceleration,
                                    "Zoom and Scroll" })
            if (text == toggle)
                return Panel::toggleSwitch;

        return Panel::closePanel;
    }

    const auto& last = path[path.size() - 1];

    if (last == L::globalSettings && text == L::showDotTail)
        return Panel::toggleSwitch;

    if (last == L::brightness || last == L::contrast || last == L::windowSize)
        return Panel::tickChoice;

    if (last == L::graphics && text == L::reset)
        return Panel::keepOpen;

    return Panel::closePanel;
}

juce::PopupMenu TessaraPluginWindow::makePercentSteps (float current, void (*choose) (TessaraPluginWindow&, float))
{
    struct Step
    {
        const char* text;
        float value;
    };

    static constexpr Step steps[] { { "-30%", -0.3f }, { "-25%", -0.25f }, { "-20%", -0.2f }, { "-15%", -0.15f },
                                    { "-10%", -0.1f }, { "-5%", -0.05f },  { "0%", 0.0f },    { "+5%", 0.05f },
                                    { "+10%", 0.1f },  { "+15%", 0.15f },  { "+20%", 0.2f },  { "+25%", 0.25f },
                                    { "+30%", 0.3f } };

    juce::PopupMenu menu;

    for (const auto& step : steps)
        menu.addItem (step.text,
                      true,
                      std::equal_to<float>() (current, step.value),
                      [safeThis = juce::Component::SafePointer<TessaraPluginWindow> (this), choose, value = step.value]
                      {
                          if (safeThis != nullptr)
                              choose (*safeThis, value);
                      });

    return menu;
}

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

void TessaraPluginWindow::buildSettingsRows()
{
    using L = SettingsLabels;
    namespace Keys = ProductInfo::Keys;

    // Every action runs later, from the panel: it checks that the window is still there.
    const juce::Component::SafePointer<TessaraPluginWindow> safeThis (this);
    const auto act = [safeThis] (std::function<void (TessaraPluginWindow&)> action)
    {
        return [safeThis, action]
        {
            if (safeThis != nullptr)
                action (*safeThis);
        };
    };

    const auto rewriteParameter = [] (juce::AudioProcessorParameter& p)
    {
        const auto value = p.getValue();
        p.setValue (value);
        p.sendValueChangedMessageToListeners (value);
    };

    settingsMenu.clear();

    // Global settings.
    {
        juce::PopupMenu global;
        global.addItem (L::showDotTail,
                        true,
                        processor.getShowDotTail(),
                        act (
                            [] (TessaraPluginWindow& w)
                            {
                                w.processor.setShowDotTail (! w.processor.getShowDotTail());
                                w.centre->getPad().setShowDotTail (w.processor.getShowDotTail());
                            }));

        settingsMenu.addSubMenu (L::globalSettings,
                                 std::move (global),
                                 true,
                                 createIcon (BinaryData::settings_gear_svg,
                                             BinaryData::settings_gear_svgSize,
                                             findColour (juce::Label::textColourId)),
                                 false,
                                 0);
    }

    settingsMenu.addSeparator();

    settingsMenu.addItem (L::extendRate,
                          true,
                          processor.isExtendRate(),
                          act (
                              [rewriteParameter] (TessaraPluginWindow& w)
                              {
                                  w.processor.setExtendRate (! w.processor.isExtendRate());

                                  for (auto index : { P::vowelLfoRate, P::driftLfoRate, P::emphasisLfoRate })
                                      rewriteParameter (w.parameter (index));
                              }));

    settingsMenu.addItem (L::extendSmooth,
                          true,
                          processor.isExtendSmooth(),
                          act (
                              [rewriteParameter] (TessaraPluginWindow& w)
                              {
                                  w.processor.setExtendSmooth (! w.processor.isExtendSmooth());
                                  rewriteParameter (w.parameter (P::smooth));
                              }));

    settingsMenu.addSeparator();

    {
        juce::PopupMenu state;
        state.addItem (L::copyState, act ([] (TessaraPluginWindow& w) { w.processor.copyStateToClipboard(); }));
        state.addItem (L::pasteState, act ([] (TessaraPluginWindow& w) { w.processor.pasteStateFromClipboard(); }));
        settingsMenu.addSubMenu (L::state, std::move (state));
    }

    settingsMenu.addSeparator();

    // Maker-wide switches: read from the file as it is now.
    context.settings.loadMakerSettings();
    const auto notificationsOn = context.settings.getMakerBool (Keys::notificationsOn, true);

    settingsMenu.addItem (L::notifications,
                          true,
                          notificationsOn,
                          act (
                              [notificationsOn] (TessaraPluginWindow& w)
                              {
                                  w.context.settings.loadMakerSettings();
                                  w.context.settings.setMakerBool (Keys::notificationsOn, ! notificationsOn);
                                  w.context.settings.saveMakerSettings();
                              }));

    settingsMenu.addItem (L::swapMouseButtons,
                          true,
                          processor.getSwapMouseButtons(),
                          act (
                              [] (TessaraPluginWindow& w)
                              {
                                  w.context.settings.loadMakerSettings();
                                  const auto swap = ! w.processor.getSwapMouseButtons();
                                  w.processor.setSwapMouseButtons (swap);
                                  w.context.settings.setMakerBool (Keys::swapMouseButtons, swap);
                                  w.context.settings.saveMakerSettings();

                                  for (auto* knob : w.knobs)
                                      knob->setSwapMouseButtons (swap);

                                  for (auto* button : w.buttons)
                                      button->setSwapMouseButtons (swap);
                              }));

    settingsMenu.addSeparator();

    processor.setAccelerateGui (context.settings.getMakerBool (Keys::accelerateGui, false));

    settingsMenu.addItem (L::guiAcceleration,
                          true,
                          processor.getAccelerateGui(),
                          act (
                              [] (TessaraPluginWindow& w)
                              {
                                  const auto accelerate = ! w.processor.getAccelerateGui();
                                  w.processor.setAccelerateGui (accelerate);
                                  w.context.settings.loadMakerSettings();
                                  w.context.settings.setMakerBool (Keys::accelerateGui, accelerate);
                                  w.context.settings.saveMakerSettings();
                                  w.setOpenGLAttached (accelerate);
                              }));

    {
        juce::PopupMenu graphics;
        graphics.addSubMenu (L::brightness,
                             makePercentSteps (processor.getBrightness(),
                                               [] (TessaraPluginWindow& w, float value)
                                               {
                                                   w.processor.setBrightness (value);
                                                   w.graphicsSettingChanged();
                                               }));
        graphics.addSubMenu (L::contrast,
                             makePercentSteps (processor.getContrast(),
                                               [] (TessaraPluginWindow& w, float value)
                                               {
                                                   w.processor.setContrast (value);
                                                   w.graphicsSettingChanged();
                                               }));
        graphics.addSeparator();
        graphics.addItem (L::reset,
                          act (
                              [] (TessaraPluginWindow& w)
                              {
                                  w.processor.setBrightness (0.0f);
                                  w.processor.setContrast (0.0f);
                                  w.graphicsSettingChanged();
                              }));
        settingsMenu.addSubMenu (L::graphics, std::move (graphics));
    }

    {
        const auto scale = processor.getDesignScale();
        juce::PopupMenu sizes;
        sizes.addItem (L::small,
                       true,
                       scale >= 0.5 && scale < 0.99,
                       act ([] (TessaraPluginWindow& w) { w.chooseWindowScale (0.75); }));
        sizes.addItem (L::normal,
                       true,
                       scale >= 0.99 && scale <= 1.01,
                       act ([] (TessaraPluginWindow& w) { w.chooseWindowScale (1.0); }));
        sizes.addItem (L::large,
                       true,
                       scale > 1.01 && scale <= 2.0,
                       act ([] (TessaraPluginWindow& w) { w.chooseWindowScale (1.25); }));
        settingsMenu.addSubMenu (L::windowSize, std::move (sizes));
    }

    settingsMenu.addSeparator();

    settingsMenu.addItem (L::webPage, act ([] (TessaraPluginWindow& w) { w.openLink (MakerLinks::website); }));
    settingsMenu.addItem (L::about, act ([] (TessaraPluginWindow& w) { w.aboutWindow.show(); }));
}

void TessaraPluginWindow::toggleSettingsPanel()
{
    if (settingsPanel != nullptr)
    {
        closeSettingsPanel();
        return;
    }

    juce::PopupMenu::dismissAllActiveMenus();
    presetBrowser.close();
    saveDialog.close();

    const juce::Component::SafePointer<TessaraPluginWindow> safeThis (this);

    settingsPanel = std::make_unique<corvel::SettingsSidePanel> (
        [safeThis]
        {
            if (safeThis == nullptr)
                return juce::PopupMenu();

            safeThis->buildSettingsRows();
            return safeThis->settingsMenu;
        },
        [] (const juce::StringArray& path, const juce::PopupMenu::Item& item)
        { return classifySettingsRow (path, item); },
        [] (int) {},
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->closeSettingsPanel();
        });

    settingsPanel->attachTo (*this);
}

void TessaraPluginWindow::closeSettingsPanel()
{
    settingsPanel.reset();

    if (optionsButton.isShowing())
        optionsButton.grabKeyboardFocus();
}

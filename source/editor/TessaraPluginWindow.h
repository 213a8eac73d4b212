#pragma once

#include "editor/AboutWindow.h"
#include "editor/EditorPalette.h"
#include "editor/FormantSection.h"
#include "editor/HeaderBar.h"
#include "editor/LfoColumn.h"
#include "editor/MakerLinks.h"
#include "editor/MasterSection.h"
#include "editor/PadSection.h"
#include "editor/SectionContext.h"
#include "editor/SettingsMenu.h"
#include "editor/VowelSection.h"
#include "editor/WindowBackground.h"
#include "engine/EditorSnapshot.h"
#include "uikit/GraphicsAdjustmentEffect.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>
#include <optional>

class TessaraAudioProcessor;
class TessaraProcessorEditor;

/**
    The whole visible editor: one component of 1100 x 600 design pixels, scaled as a
    whole by the editor shell, that holds the sections of the window (the header bar,
    the formants, vowels, pad and master panels and the three LFO columns) and the
    panels that open over them.

    Each section makes, lays out and binds its own controls. The window paints the
    panels behind them, keeps the lists of every knob and switch for the randomizer and
    the processor's lock list, and runs the 16 ms refresh: the parameters are copied
    into the controls and, when the processor's callback lock is free, an engine
    snapshot is taken and handed to each section.
*/
class TessaraPluginWindow : public juce::Component,
                            public juce::ActionListener,
                            public juce::MultiTimer,
                            public juce::OpenGLRenderer
{
public:
    TessaraPluginWindow (TessaraAudioProcessor& processor, TessaraProcessorEditor& editor);
    ~TessaraPluginWindow() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void actionListenerCallback (const juce::String& message) override;
    void timerCallback (int timerId) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    //==============================================================================
    /** One tick of the 16 ms refresh: the parameters into the controls, then a snapshot
        (when the callback lock is free) into each section. */
    void refresh();

    /** Copies the lock flags of every lockable control into the processor's lock list. */
    void rebuildParameterLockList();

    /** Gives every knob, switch and LFO shape that is not locked against it a random value. */
    void randomizeControls();

    /** Applies the processor's brightness and contrast to the whole window. */
    void updateGraphicsAdjustment();

    //==============================================================================
    // What the sections do, reached through the window.

    /** The pad: refills the vowel menu from the vowel sequence (after a new snapshot when
        asked), puts the slot boxes round the pad, and shows the centre controls. */
    void refreshVowelMenu (bool takeSnapshot);
    void placeVowelSlotBoxes();
    void showCentreControls();

    /** Gives an LFO column's Rate knob its step (0 vowel, 1 emphasis, 2 drift, -1 all). */
    void updateLfoRateStep (int column);

    /** The header bar: its menu, the preset actions and the notifications (see HeaderBar). */
    void showMakerMenu();
    void showSaveDialog();
    void confirmDeletePreset();
    void showNotifications();
    juce::Result savePreset (const corvel::PresetSaveWindow::SaveDetails& details);
    void loadBrowserPreset();
    void followMovedPreset (const juce::String& path);
    static juce::String presetNameOfPath (const juce::String& path);
    void setLinkOpener (MakerLinks::Opener opener);

    /** The settings panel and its rows (see SettingsMenu). */
    void buildSettingsRows();
    void toggleSettingsPanel();
    static corvel::SettingsSidePanel::Behaviour classifySettingsRow (const juce::StringArray& path,
                                                                     const juce::PopupMenu::Item& item);
    using SettingsLabels = SettingsMenu::Labels;

    //==============================================================================
    /** The LFO columns, in the order of updateLfoRateStep. */
    enum Column
    {
        vowelColumn = 0,
        emphasisColumn = 1,
        driftColumn = 2
    };

    /** The controls of one LFO column. */
    using LfoColumnControls = LfoColumn::Controls;

    const juce::Array<corvel::CorvelKnob*>& getKnobList() const noexcept { return knobs; }
    const juce::Array<corvel::CorvelButton*>& getButtonList() const noexcept { return buttons; }

    /** The control of the knob list, or of the button list, bound or mapped to a parameter. */
    corvel::CorvelKnob* findKnob (int parameterIndex) const;
    corvel::CorvelButton* findToggle (int parameterIndex);

    LfoColumnControls& getLfoColumn (int column) noexcept;
    PadXY& getPad() noexcept { return centre->getPad(); }
    tessaui::MenuValueBox& getVowelMenu() noexcept { return centre->getVowelMenu(); }
    corvel::ValueBox& getVowelSlotBox (int slot) noexcept { return centre->getVowelSlotBox (slot); }
    juce::Point<int> getVowelSlotPosition (int slot) const noexcept { return centre->getVowelSlotPosition (slot); }
    double getVowelSlotAngle (int slot) const noexcept { return centre->getVowelSlotAngle (slot); }
    tessaui::TextToggleButton& getEditButton() noexcept { return vowels->getEditButton(); }
    tessaui::TextToggleButton& getSoftClipButton() noexcept { return master->getSoftClipButton(); }
    tessaui::VerticalParameterSlider& getFormantSlider (int formant) noexcept { return formants->getFader (formant); }
    tessaui::ModulatedCorvelKnob& getEmphasisKnob() noexcept { return centre->getEmphasisKnob(); }
    tessaui::ModulatedCorvelKnob& getDriftKnob() noexcept { return centre->getDriftKnob(); }
    SettingsWindow& getCustomVowelEditor() noexcept { return vowels->getCustomVowelEditor(); }
    AboutWindow& getAboutWindow() noexcept { return aboutWindow; }
    corvel::NotificationWindow& getNotificationWindow() noexcept { return header->getNotificationWindow(); }
    corvel::CorvelTopNotificationAmount& getUnreadBadge() noexcept { return header->getUnreadBadge(); }
    corvel::ComboboxSubmenu& getPresetBox() noexcept { return header->getPresetBox(); }
    corvel::PresetBrowser& getPresetBrowser() noexcept { return header->getPresetBrowser(); }
    corvel::PresetSaveWindow& getSaveDialog() noexcept { return header->getSaveDialog(); }
    corvel::CorvelButton& getNotificationsButton() noexcept { return header->getNotificationsButton(); }
    corvel::CorvelButton& getBypassButton() noexcept { return header->getBypassButton(); }
    corvel::CorvelButton& getOptionsButton() noexcept { return header->getOptionsButton(); }
    corvel::CorvelButton& getMakerButton() noexcept { return header->getMakerButton(); }
    corvel::CorvelButton& getPrevButton() noexcept { return header->getPrevButton(); }
    corvel::CorvelButton& getNextButton() noexcept { return header->getNextButton(); }
    corvel::CorvelButton& getSaveButton() noexcept { return header->getSaveButton(); }
    corvel::CorvelButton& getDeleteButton() noexcept { return header->getDeleteButton(); }
    corvel::CorvelButton& getRandomizerButton() noexcept { return header->getRandomizerButton(); }
    corvel::CorvelTopBox& getLeftHeaderBox() noexcept { return header->getLeftHeaderBox(); }
    corvel::CorvelTopBox& getRightHeaderBox() noexcept { return header->getRightHeaderBox(); }
    juce::Label& getTitleLabel() noexcept { return header->getTitleLabel(); }
    juce::Drawable* getLogo() const noexcept { return header->getLogo(); }
    const juce::PopupMenu& getMakerMenu() const noexcept { return header->getMakerMenu(); }
    const juce::PopupMenu& getSettingsMenu() const noexcept { return settingsRows->getMenu(); }
    corvel::SettingsSidePanel* getSettingsPanel() const noexcept { return settingsRows->getPanel(); }
    juce::Random& getRandom() noexcept { return randomGenerator; }
    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** Every caption and section title, in the order they were made. */
    juce::Array<juce::Label*> getCaptionLabels();

    const EditorSnapshot& getSnapshot() const noexcept { return context.snapshot; }
    const juce::Image& getBackgroundImage() const noexcept { return background.getImage(); }
    int getBackgroundVowelCount() const noexcept { return background.getVowelCount(); }

    //==============================================================================
    static constexpr int width = WindowBackground::width;
    static constexpr int height = WindowBackground::height;
    static constexpr int refreshTimerId = 0;
    static constexpr int refreshIntervalMs = 16;

    static constexpr juce::uint32 accentBlue = EditorPalette::accentBlue;
    static constexpr juce::uint32 accentPurple = EditorPalette::accentPurple;
    static constexpr juce::uint32 accentGold = EditorPalette::accentGold;
    static constexpr juce::uint32 accentGreen = EditorPalette::accentGreen;
    static constexpr juce::uint32 accentRed = EditorPalette::accentRed;
    static constexpr juce::uint32 slotTextColour = EditorPalette::slotText;

    /** The image of the background for n vowels (spokes), at the window's size. */
    static juce::Image renderBackground (int numVowels);

private:
    //==============================================================================
    void loadImages();
    void buildHeader();
    void layoutControls();
    void placeCaptions();
    void restoreLocks();

    SettingsMenu::Hooks settingsHooks();
    void setOpenGLAttached (bool shouldBeAttached);
    void setSwapMouseButtons (bool swap);
    void chooseWindowScale (double scale);
    void graphicsSettingChanged();

    juce::AudioProcessorParameter& parameter (int index) const;
    int toggleParameterIndex (juce::Button* button) const;
    void addToggle (corvel::CorvelButton& button, int parameterIndex);

    void refreshControlsFromParameters();

    //==============================================================================
    AboutWindow aboutWindow;
    SectionContext context;

    GraphicsAdjustmentEffect graphicsEffect;

    WindowBackground background;

    juce::Array<corvel::CorvelKnob*> knobs;

    juce::Array<corvel::CorvelButton*> buttons;
    juce::Array<SectionToggle> toggles;

    std::optional<PadSection> centre;
    std::optional<FormantSection> formants;
    std::optional<VowelSection> vowels;
    std::optional<MasterSection> master;
    std::array<std::optional<LfoColumn>, 3> lfoColumns;
    std::optional<HeaderBar> header;
    std::optional<SettingsMenu> settingsRows;
    juce::OwnedArray<juce::Label> sectionTitles;

    // The vowel count of the last full repaint.
    int lastRepaintVowelCount = -1;

    juce::Random randomGenerator;

    TessaraAudioProcessor& processor;
    TessaraProcessorEditor& editor;
    juce::OpenGLContext openGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraPluginWindow)
};

#pragma once

#include "editor/ControlAttachment.h"
#include "editor/MakerLinks.h"
#include "editor/SectionContext.h"
#include "presets/ComboboxSubmenu.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetSaveWindow.h"
#include "services/CorvelTopNotificationAmount.h"
#include "services/NotificationWindow.h"
#include "uikit/CorvelButton.h"
#include "uikit/CorvelTopBox.h"

#include <memory>

/**
    The bar along the top of the main window: the logo and the maker menu behind it, the
    preset box between the step buttons and the save, delete and randomizer buttons, and
    the notifications, options and Bypass buttons.

    The bar runs the preset actions itself: the preset browser and the save dialog it
    opens are its own, and the window holds them as hidden children over everything, as
    it does the notification window. The randomizer and the options button reach beyond
    the bar and call back into the window.
*/
class HeaderBar
{
public:
    explicit HeaderBar (SectionContext& context);
    ~HeaderBar();

    /** Follows the processor's current preset and the notification window's visibility. */
    void refresh (const EditorSnapshot& snapshot);

    /** What the randomizer, the options button and a loaded preset ask of the window. */
    std::function<void()> onRandomize, onOptions, onPresetLoaded;

    //==============================================================================
    void showMakerMenu();
    void showSaveDialog();
    void confirmDeletePreset();
    void showNotifications();

    /** The save dialog's callback: writes the preset and its metadata and makes it current. */
    juce::Result savePreset (const corvel::PresetSaveWindow::SaveDetails& details);

    /** Loads the preset browser's current preset into the processor and shows it; a preset
        that cannot be loaded is reported and leaves everything as it was. */
    void loadBrowserPreset();

    /** The loaded preset was renamed or moved in the browser: the processor takes its new
        path and name and keeps its sound. */
    void followMovedPreset (const juce::String& path);

    /** The name a preset file is asked about before it is deleted: its file name without
        the extension, or the whole file name when its only dot comes first. */
    static juce::String presetNameOfPath (const juce::String& path);

    /** How the maker menu and the web-page row open their addresses. */
    void setLinkOpener (MakerLinks::Opener opener);
    void openLink (const juce::String& address);

    //==============================================================================
    corvel::ComboboxSubmenu& getPresetBox() noexcept { return presetBox; }
    corvel::PresetBrowser& getPresetBrowser() noexcept { return presetBrowser; }
    corvel::PresetSaveWindow& getSaveDialog() noexcept { return saveDialog; }
    corvel::NotificationWindow& getNotificationWindow() noexcept { return notificationWindow; }
    corvel::CorvelTopNotificationAmount& getUnreadBadge() noexcept { return unreadBadge; }
    corvel::CorvelButton& getNotificationsButton() noexcept { return notificationsButton; }
    corvel::CorvelButton& getBypassButton() noexcept { return bypassButton; }
    corvel::CorvelButton& getOptionsButton() noexcept { return optionsButton; }
    corvel::CorvelButton& getMakerButton() noexcept { return makerButton; }
    corvel::CorvelButton& getPrevButton() noexcept { return prevButton; }
    corvel::CorvelButton& getNextButton() noexcept { return nextButton; }
    corvel::CorvelButton& getSaveButton() noexcept { return saveButton; }
    corvel::CorvelButton& getDeleteButton() noexcept { return deleteButton; }
    corvel::CorvelButton& getRandomizerButton() noexcept { return randomizerButton; }
    corvel::CorvelTopBox& getLeftHeaderBox() noexcept { return leftHeaderBox; }
    corvel::CorvelTopBox& getRightHeaderBox() noexcept { return rightHeaderBox; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Drawable* getLogo() const noexcept { return logo.get(); }
    const juce::PopupMenu& getMakerMenu() const noexcept { return makerMenu; }

    /** The Bypass switch; it has no lock of its own and always counts as locked. */
    juce::Array<SectionToggle> getToggles();

private:
    void setUpLogoAndTitle();
    void setUpButtons();
    void setUpPresetBox();
    void setUpNotifications();
    void buildMakerMenu();
    juce::String getProcessorPresetPath();

    SectionContext& context;

    juce::Label titleLabel { "pluginName" };
    std::unique_ptr<juce::Drawable> logo;
    corvel::CorvelTopBox leftHeaderBox, rightHeaderBox;
    corvel::CorvelTopNotificationAmount unreadBadge;
    corvel::ComboboxSubmenu presetBox;
    corvel::CorvelButton makerButton, prevButton, nextButton, saveButton, deleteButton, randomizerButton;
    corvel::CorvelButton notificationsButton, optionsButton, bypassButton;

    juce::PopupMenu makerMenu;
    MakerLinks::Opener linkOpener { MakerLinks::openInDefaultBrowser };

    corvel::PresetBrowser presetBrowser;
    corvel::PresetSaveWindow saveDialog;
    corvel::NotificationWindow notificationWindow;

    std::unique_ptr<ControlAttachment> bypassAttachment;

    JUCE_DECLARE_NON_COPYABLE (HeaderBar)
};

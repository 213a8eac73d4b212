#pragma once

#include "presets/PresetBrowserCloseButton.h"
#include "presets/PresetBrowserMetadataEditor.h"
#include "services/GlobalSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel
{
/**
    The "Save Preset" dialog: covers its parent with a dark veil and shows a small panel
    with the preset's name, bank, category, rating, tags and author.

    It writes no file itself. On Save it cleans the name, works out the folder and file,
    asks before overwriting, and hands the details to the save callback, which writes the
    preset and returns whether that worked. Every failure shows in the status line and in
    a message box titled "Problem saving preset", and the dialog stays open with the
    user's input. Message thread only.
*/
class PresetSaveWindow : public juce::Component, private juce::ComboBox::Listener
{
public:
    /** What the save callback receives. */
    struct SaveDetails
    {
        juce::File file; // folder / name + ".vlp"
        juce::File folder; // the bank folder, or its category sub-folder
        juce::String name; // the cleaned preset name
        juce::String bank;
        juce::String category; // empty for "No Category"
        juce::int32 rating = 0; // 0 to 5
        juce::String tags; // trimmed
        juce::String author; // trimmed
    };

    using SaveCallback = std::function<juce::Result (const SaveDetails&)>;

    /** The bank and category boxes: a white rounded field with a chevron. */
    class RoundedComboBox : public juce::ComboBox
    {
    public:
        explicit RoundedComboBox (const juce::String& boxName = {});
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
    };

    /** Five dots for a rating of 0 to 5; a click on the current rating clears it. */
    class RatingSelector : public juce::Component
    {
    public:
        RatingSelector();

        void setRating (int newRating);
        int getRating() const noexcept { return rating; }

        /** The rating a press at x gives. */
        static int getRatingForX (float x) noexcept;

        std::function<void()> onChange;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;

    private:
        void changeTo (int newRating);

        juce::int32 rating = 0;
        juce::Colour filledColour { 0xFF202020 }, emptyColour { 0xFF74746F };
    };

    PresetSaveWindow();
    ~PresetSaveWindow() override;

    //==============================================================================
    /** Where the banks live; without one, show uses the presets folder of the settings. */
    void setPresetsFolder (const juce::File& folder) { presetsFolder = folder; }
    const juce::File& getPresetsFolder() const noexcept { return presetsFolder; }

    /** The folder of the bank "Factory"; when empty, show derives it from the presets folder. */
    void setFactoryFolder (const juce::File& folder) { factoryFolder = folder; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }

    /** The panel size wanted (kept between 300 x 260 and 320 x 320). */
    void setPreferredSize (int width, int height);

    /** Fills the dialog for the preset at currentPresetPath (a path or a name) and shows it
        over its whole parent; Save hands the details to saveCallback. */
    void show (const juce::String& currentPresetPath, SaveCallback saveCallback);

    /** Fades out and hides. */
    void close();

    //==============================================================================
    /** The bank and category a preset file lies in below the presets folder (a file in the
        factory folder is in "Factory"); empty texts for a file elsewhere. */
    std::pair<juce::String, juce::String> bankAndCategoryOf (const juce::File& file) const;

    /** The chosen bank and category, cleaned to legal folder names. */
    juce::String getSelectedBank() const;
    juce::String getSelectedCategory() const;

    /** What Save would hand to the save callback. */
    SaveDetails buildSaveDetails() const;

    /** Enables Save when there is a name, a bank and (for a new category) a category name. */
    void updateSaveButton();

    /** The Save button's command. */
    void save();

    juce::Rectangle<int> getPanel() const noexcept { return panel; }
    void computePanelBounds();

    /** The children, for tests. */
    PresetBrowserMetadataEditor& getNameEditor() noexcept { return nameEditor; }
    PresetBrowserMetadataEditor& getNewBankEditor() noexcept { return newBankEditor; }
    PresetBrowserMetadataEditor& getNewCategoryEditor() noexcept { return newCategoryEditor; }
    PresetBrowserMetadataEditor& getTagsEditor() noexcept { return tagsEditor; }
    PresetBrowserMetadataEditor& getAuthorEditor() noexcept { return authorEditor; }
    RoundedComboBox& getBankBox() noexcept { return bankBox; }
    RoundedComboBox& getCategoryBox() noexcept { return categoryBox; }
    RatingSelector& getRatingSelector() noexcept { return rating; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    const juce::String& getStatusText() const noexcept { return statusText; }

    static constexpr int newBankItemId = 1;
    static constexpr int newCategoryItemId = 2;
    static constexpr int noCategoryItemId = 1;
    static constexpr int fadeMs = 35;
    static inline const juce::String errorTitle { "Problem saving preset" };

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    void populateBanks (const juce::String& bank);
    void populateCategories (const juce::String& bank, const juce::String& category);
    juce::File getBankFolder (const juce::String& bank) const;
    bool isNewBankSelected() const { return bankBox.getSelectedId() == newBankItemId; }
    bool isNewCategorySelected() const { return categoryBox.getSelectedId() == newCategoryItemId; }
    void performSave (const SaveDetails&);
    void showError (const juce::String& text);
    void setStatus (const juce::String& text);

    juce::Label title, status;
    juce::Label nameCaption, bankCaption, categoryCaption, ratingCaption, tagsCaption, authorCaption, newCaption;
    PresetBrowserMetadataEditor nameEditor { "Preset Name" }, newBankEditor { "New Bank" },
        newCategoryEditor { "New Category" }, tagsEditor { "Tags" }, authorEditor { "Author" };
    RoundedComboBox bankBox { "Bank" }, categoryBox { "Category" };
    RatingSelector rating;
    PresetBrowserCloseButton closeButton { "Close" };
    juce::TextButton cancelButton { "Cancel" }, saveButton { "Save" };
    juce::ComponentAnimator animator;

    GlobalSettings settings;
    juce::File presetsFolder, factoryFolder, currentPreset;
    juce::StringArray excludedNames;
    juce::int32 currentRating = 0;
    juce::String currentTags, currentAuthor, statusText;
    SaveCallback saveCallback;

    juce::Rectangle<int> panel;
    juce::int32 preferredWidth = 320, preferredHeight = 320;

    const juce::Colour panelColour { 0xFAF5F5F2 }, panelOutlineColour { 0x73969696 }, dividerColour { 0xFFC8CCC8 },
        darkTextColour { 0xFF202020 }, titleColour { 0xFF4A4A46 }, secondaryColour { 0xFF74746F },
        highlightColour { 0xFFD8DED8 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveWindow)
};
} // namespace corvel

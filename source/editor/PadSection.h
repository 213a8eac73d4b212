#pragma once

#include "editor/ControlAttachment.h"
#include "editor/MenuValueBox.h"
#include "editor/ModulatedCorvelKnob.h"
#include "editor/PadXY.h"
#include "editor/SectionContext.h"
#include "uikit/ValueBox.h"

#include <array>

/**
    The centre panel: the XY pad over the vowel disc, one slot box per vowel of the
    sequence round it, the vowel menu under it, and the Emphasis and Drift knobs.

    A drag on the pad writes Vowel, Drift and Emphasis; the vowel menu writes Vowel; a
    slot box puts another vowel into its slot of the sequence. The refresh has the pad
    and the menu follow the engine's vowel, emphasis and drift while nobody drags, and
    shows the LFOs' modulation on the two knobs.
*/
class PadSection
{
public:
    explicit PadSection (SectionContext& context);
    ~PadSection();

    /** Follows the engine: the vowel menu's items and selection, the knobs' modulation,
        the pad's position and its trail. */
    void refresh (const EditorSnapshot& snapshot);

    /** While this says so (the about window covers the pad), the pad does not follow the engine. */
    std::function<bool()> isCovered;

    /** Refills the vowel menu from the vowel sequence (after a new snapshot when asked). */
    void refreshVowelMenu (bool takeSnapshot);

    /** Puts one slot box per vowel of the sequence round the pad, in the middle of its sector. */
    void placeVowelSlotBoxes();

    /** Shows the vowel menu and the two knobs with their captions. */
    void showCentreControls();

    PadXY& getPad() noexcept { return pad; }
    tessaui::MenuValueBox& getVowelMenu() noexcept { return vowelMenu; }
    corvel::ValueBox& getVowelSlotBox (int slot) noexcept { return vowelSlotBoxes[(size_t) slot]; }
    juce::Point<int> getVowelSlotPosition (int slot) const noexcept
    {
        return { slotX[(size_t) slot], slotY[(size_t) slot] };
    }
    double getVowelSlotAngle (int slot) const noexcept { return slotAngle[(size_t) slot]; }
    tessaui::ModulatedCorvelKnob& getEmphasisKnob() noexcept { return emphasisKnob; }
    tessaui::ModulatedCorvelKnob& getDriftKnob() noexcept { return driftKnob; }

    /** The knobs (Emphasis, Drift), in that order. */
    juce::Array<corvel::CorvelKnob*> getKnobs();
    juce::Array<juce::Label*> getCaptions();

private:
    void setUpVowelSlotBoxes();
    void setUpVowelMenu();
    void writeSlotVowel (int slot);

    SectionContext& context;

    PadXY pad;
    tessaui::ModulatedCorvelKnob emphasisKnob, driftKnob;
    std::array<corvel::ValueBox, 10> vowelSlotBoxes;
    std::array<int, 10> slotX {}, slotY {};
    std::array<double, 10> slotAngle {};
    tessaui::MenuValueBox vowelMenu;

    juce::Label emphasisCaption, driftCaption, vowelCaption;
    juce::OwnedArray<ControlAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE (PadSection)
};

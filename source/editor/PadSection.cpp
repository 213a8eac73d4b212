/*
 * Connects the pad, the vowel menu, the slot boxes and two knobs to the processor. User actions
 * run the attachments' callbacks, which write parameters or an entry of the vowel map; refresh()
 * brings the engine's displayed values back to the controls. Both directions rely on
 * context.snapshot for the number and order of vowels, so a change to the sequence has to take a
 * new snapshot before the menu and slot boxes are refilled. The pad needs its bounds before
 * anything is placed on or round it.
 */
#include "editor/PadSection.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

namespace P = ParameterIndex;

namespace
{
/** The panel's places in the design. The knobs are first placed at their points, then
    restyled round their centres; the menu is then centred under the pad's left half. */
namespace Layout
{
const juce::Rectangle<int> pad { 390, 111, 321, 321 };
const juce::Rectangle<int> vowelMenu { 415, 508, 72, 24 };
const juce::Point<int> emphasisKnob { 518, 482 };
const juce::Point<int> driftKnob { 615, 482 };
constexpr int knobSize = 67;
constexpr int vowelMenuOffset = -95; // from the Emphasis knob's centre
constexpr int slotBoxSize = 24;
// Measured from the pad's centre. The pad reaches 160 from there at its sides, so the boxes' ring
// runs just outside it.
constexpr double slotRadius = 168.0;
} // namespace Layout

/** The write of a position on a 0 to 1 scale of vowels. */
float vowelValue (float vowel, int vowelCount)
{
    // Place 2 of five vowels gives 2 / 4 = 0.5. The lower limit of 1 avoids dividing by zero when
    // there is a single vowel.
    return vowel / (float) juce::jmax (1, vowelCount - 1);
}
} // namespace

PadSection::PadSection (SectionContext& c)
    : context (c)
{
    auto& window = context.window;
    const auto& snapshot = context.snapshot;

    // The pad, fed with the engine's current position.
    window.addAndMakeVisible (pad);
    // Must come before configure(): the pad works out its largest radius in resized(), and
    // configure() turns the emphasis fraction into pixels with it. The slot boxes are placed from
    // these bounds too.
    pad.setBounds (Layout::pad);
    attachments.add (new ControlAttachment (
        pad,
        [this]
        {
            // The pad's selection is a place in the vowel sequence, so it is scaled by the
            // snapshot's count. Each of the three parameters gets a gesture of its own.
            ControlAttachment::writeInGesture (
                context.parameter (P::vowel),
                vowelValue ((float) pad.getSelectedIndex(), context.snapshot.vowelCount));
            ControlAttachment::writeInGesture (context.parameter (P::driftAmount), pad.getAmount());
            ControlAttachment::writeInGesture (context.parameter (P::emphasis), pad.getRadius() / pad.getMaxRadius());
        }));

    const auto emphasis = context.parameter (P::emphasis).getValue();
    const auto drift = context.parameter (P::driftAmount).getValue();
    pad.configure (snapshot.vowelCount, snapshot.vowelIndex, emphasis, drift);
    pad.setNumPoints (snapshot.vowelCount);
    pad.setSelectedIndex (snapshot.vowelIndex);
    pad.setRadiusFraction (emphasis);
    pad.setAmount (drift);
    pad.setTrailSmooth (context.parameter (P::smooth).getValue());
    pad.setTrailRate (context.parameter (P::vowelLfoRate).getValue());
    pad.setShowDotTail (context.processor.getShowDotTail());
    placeVowelSlotBoxes();

    const std::tuple<corvel::CorvelKnob&, int, juce::Point<int>, const char*> knobs[] {
        { emphasisKnob, P::emphasis, Layout::emphasisKnob, "Emphasis" },
        { driftKnob, P::driftAmount, Layout::driftKnob, "Drift" },
    };

    for (const auto& [knob, index, position, caption] : knobs)
        ControlRecipes::knob (context, knob, index, context.knobStripB, position, caption);

    setUpVowelSlotBoxes();
    setUpVowelMenu();

    for (const auto& [knob, index, position, caption] : knobs)
    {
        ControlRecipes::finishKnob (context, knob);
        attachments.add (new ControlAttachment (knob, context.parameter (index)));
    }

    for (const auto& [knob, index, position, caption] : knobs)
        ControlRecipes::restyle (knob, Layout::knobSize, EditorPalette::accentBlue);

    // Uses the Emphasis knob's bounds, so it has to follow the restyling. The captions below are
    // in turn placed from the menu and knobs, and so come after this line.
    ControlRecipes::centreHorizontally (vowelMenu, emphasisKnob.getBounds().getCentreX() + Layout::vowelMenuOffset);

    const auto plain = ControlRecipes::captionFont();
    ControlRecipes::caption (vowelCaption, "VOWEL", ControlRecipes::boxRule (vowelMenu, 18), plain);
    ControlRecipes::caption (emphasisCaption, "EMPHASIS", ControlRecipes::knobRule (emphasisKnob), plain);
    ControlRecipes::caption (driftCaption, "DRIFT", ControlRecipes::knobRule (driftKnob), plain);

    for (auto* label : getCaptions())
        window.addAndMakeVisible (*label);

    showCentreControls();

    // Each padlock sits at its control's top-left corner, clear of what the control
    // draws and of its neighbours; the menu's is on the box's corner, off the step arrows.
    for (const auto& [knob, index, position, caption] : knobs)
        knob.placeLockBadge (2, 2);

    vowelMenu.placeLockBadge (-5, -5);
}

PadSection::~PadSection()
{
    // The callbacks capture this and read the pad, the boxes and the menu, so they go before any
    // of those are destroyed.
    attachments.clear();

    // The look-and-feel was obtained from the processor, not made here, so the boxes and the menu
    // let go of it before they are destroyed.
    for (auto& box : vowelSlotBoxes)
        box.setLookAndFeel (nullptr);

    vowelMenu.setLookAndFeel (nullptr);
}

void PadSection::setUpVowelSlotBoxes()
{
    for (int slot = 0; slot < (int) vowelSlotBoxes.size(); ++slot)
    {
        auto& box = vowelSlotBoxes[(size_t) slot];
        context.window.addAndMakeVisible (box);
        // The slot number is captured by value, because the loop variable is gone by the time the
        // callback runs.
        attachments.add (new ControlAttachment (box, [this, slot] { writeSlotVowel (slot); }));
        box.addActionListener (&context.lockListener);
        box.setTextColour (juce::Colour (EditorPalette::slotText));
        box.setGlow (2.5f, juce::Colour (EditorPalette::slotText).withAlpha (0.55f));
        box.setTextFont (ControlRecipes::captionFont());
        box.setLookAndFeel (context.processor.getCorvelLookAndFeel());
        box.refreshLookAndFeel();
    }

    // Fills the boxes with items and selects each slot's vowel; until then the loop has only
    // styled them.
    placeVowelSlotBoxes();
}

void PadSection::setUpVowelMenu()
{
    context.window.addAndMakeVisible (vowelMenu);
    attachments.add (new ControlAttachment (vowelMenu,
                                            [this]
                                            {
                                                const auto selected = vowelMenu.getSelectedIndex();

                                                // Skips the write when nothing is selected (-1),
                                                // which would otherwise index outside the item
                                                // values.
                                                if (juce::isPositiveAndBelow (selected, vowelMenu.getNumItems()))
                                                    ControlAttachment::writeInGesture (
                                                        context.parameter (P::vowel),
                                                        vowelValue (vowelMenu.getItemValues()[selected],
                                                                    context.snapshot.vowelCount));
                                            }));
    vowelMenu.addActionListener (&context.lockListener);
    vowelMenu.setTextColour (juce::Colours::white.withAlpha (0.88f));
    vowelMenu.setBounds (Layout::vowelMenu);
    vowelMenu.setTextFont (ControlRecipes::boldCaptionFont());
    // Takes a fresh snapshot, so the menu starts from the sequence as it is now.
    refreshVowelMenu (true);
    vowelMenu.setLookAndFeel (context.processor.getCorvelLookAndFeel());
    vowelMenu.refreshLookAndFeel();
}

// Puts the vowel chosen in a slot's box into that slot of the processor's map. The choice is
// copied out of the box first, because the refill at the end clears and rebuilds the boxes, this
// one included. A selection outside the items counts as vowel 0.
void PadSection::writeSlotVowel (int slot)
{
    auto& box = vowelSlotBoxes[(size_t) slot];
    const auto selected = box.getSelectedIndex();
    const auto vowel = juce::isPositiveAndBelow (selected, box.getNumItems()) ? (int) box.getItemValues()[selected] : 0;
    {
        // Held over both steps, so that an audio callback cannot run between the new map entry and
        // the recomputed formants. The scope ends before the menu is rebuilt, which keeps
        // interface work out of the lock.
        const juce::ScopedLock sl (context.processor.getCallbackLock());
        context.processor.setVowelMapEntry (slot, vowel);

        // Applying "Vowel" again recomputes the formants for the new sequence.
        auto& vowelParameter = context.parameter (P::vowel);
        vowelParameter.setValue (vowelParameter.getValue());
    }

    // The map has changed, so the snapshot is taken again before the names are read from it.
    refreshVowelMenu (true);
}

void PadSection::refresh (const EditorSnapshot& snapshot)
{
    auto& processor = context.processor;

    // Notices a changed number of vowels, not a changed order; writeSlotVowel() refills the menu
    // itself for that. The refill reads context.snapshot, so the snapshot passed in has to agree
    // with it.
    if (vowelMenu.getNumItems() != snapshot.vowelCount)
        refreshVowelMenu (false);

    vowelMenu.setSelectedIndex (processor.getDisplayedVowel(), false);

    // An LFO counts as modulating when its power is above 0.5 and its amount above zero; with an
    // amount of zero the overlay is hidden even if the power is on.
    const auto modulated = [this] (int power, int amount)
    { return context.parameter (power).getValue() > 0.5f && context.parameter (amount).getValue() > 0.0f; };

    driftKnob.setModulation (modulated (P::driftLfoPower, P::driftLfoAmount),
                             processor.getDisplayedDrift(),
                             juce::Colour (EditorPalette::accentGreen));
    emphasisKnob.setModulation (modulated (P::emphasisLfoPower, P::emphasisLfoAmount),
                                processor.getDisplayedEmphasis(),
                                juce::Colour (EditorPalette::accentGold));

    // A drag owns the pad until it ends, so the engine's values must not pull the pointer away. An
    // unset isCovered counts as not covered.
    if (! pad.isDragging() && ! (isCovered != nullptr && isCovered()))
    {
        const auto count = juce::jlimit (2, 10, snapshot.vowelCount);
        const auto selected = juce::jlimit (0, count - 1, processor.getDisplayedVowel());
        const auto maxRadius = pad.getMaxRadius();
        // The engine gives emphasis as a fraction and the pad takes pixels: 0.5 with a largest
        // radius of 151 gives about 75.5.
        const auto radius = juce::jlimit (0.0f, maxRadius, processor.getDisplayedEmphasis() * maxRadius);
        const auto amount = juce::jlimit (0.0f, 1.0f, processor.getDisplayedDrift());

        pad.followEngine (count, selected, radius, amount);
        pad.setTrailSmooth (context.parameter (P::smooth).getValue());
        pad.setTrailRate (context.parameter (P::vowelLfoRate).getValue());
    }

    // Outside the condition above, so the trail keeps fading during a drag or while the pad is
    // covered. Ageing goes by time stamps, so running it here as well as from the pad's timer does
    // not speed it up.
    if (pad.getNumTrailPoints() >= 2)
        pad.ageTrail();
}

void PadSection::refreshVowelMenu (bool withNewSnapshot)
{
    if (withNewSnapshot)
        context.takeSnapshot();

    const auto& snapshot = context.snapshot;
    vowelMenu.clearItems();

    // An item's text is the name of the vowel mapped to that slot, but its value is the slot's
    // place in the sequence, which is what the vowel parameter is written from. The limit keeps
    // the map index within 0 to 9.
    for (int i = 0; i < snapshot.vowelCount; ++i)
        vowelMenu.addItem (snapshot.vowelNames[snapshot.vowelMap[(size_t) juce::jlimit (0, 9, i)]], (float) i);

    vowelMenu.setSelectedIndex (snapshot.vowelIndex, false);
    // The slot boxes show the same sequence, so they are refilled together with the menu.
    placeVowelSlotBoxes();
}

void PadSection::placeVowelSlotBoxes()
{
    const auto& snapshot = context.snapshot;
    const auto n = juce::jlimit (0, (int) vowelSlotBoxes.size(), snapshot.vowelCount);
    const auto padBounds = pad.getBounds();
    // Half the width serves for both axes, which holds because the pad is square.
    const auto h = padBounds.getWidth() / 2;

    // Unused slots report position 1, 1. Their angles are not reset and keep what was last worked
    // out.
    slotX.fill (1);
    slotY.fill (1);

    for (int i = 0; i < n; ++i)
    {
        // The middle of sector i; the first sector starts at the top and they run clockwise.
        const auto sector = 360.0 / n;
        // With five vowels a sector is 72 degrees, so slot 0 sits at -90 + 36 = -54. For a pad
        // centre of 550, 271 that gives 648, 135 in whole pixels, and a box corner at 637, 124.
        const auto angle = i * sector - 90.0 + sector * 0.5;
        const auto radians = juce::degreesToRadians (angle);

        slotAngle[(size_t) i] = angle;
        slotX[(size_t) i] = (int) (std::cos (radians) * Layout::slotRadius + (padBounds.getX() + h)) - 11;
        slotY[(size_t) i] = (int) (std::sin (radians) * Layout::slotRadius + (padBounds.getY() + h)) - 11;

        auto& box = vowelSlotBoxes[(size_t) i];
        box.setVisible (true);
        box.setBounds (slotX[(size_t) i], slotY[(size_t) i], Layout::slotBoxSize, Layout::slotBoxSize);
        box.clearItems();

        // Every box offers all ten vowels, and here an item's value is the vowel's own number,
        // unlike in the menu.
        for (int j = 0; j < 10; ++j)
            box.addItem (snapshot.vowelNames[j], (float) j);

        box.setSelectedIndex (snapshot.vowelMap[(size_t) i], false);
    }

    for (int i = n; i < (int) vowelSlotBoxes.size(); ++i)
        vowelSlotBoxes[(size_t) i].setVisible (false);
}

void PadSection::showCentreControls()
{
    context.processor.setHiddenPanel (false);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &vowelMenu,
                                                                        &emphasisKnob,
                                                                        &driftKnob,
                                                                        &vowelCaption,
                                                                        &emphasisCaption,
                                                                        &driftCaption })
        c->setVisible (true);
}

juce::Array<corvel::CorvelKnob*> PadSection::getKnobs()
{
    return { &emphasisKnob, &driftKnob };
}

juce::Array<juce::Label*> PadSection::getCaptions()
{
    // The vowel caption has no knob, so these places are one ahead of those in getKnobs().
    return { &vowelCaption, &emphasisCaption, &driftCaption };
}

/*
 * Builds and updates one LFO column, with a table row supplying what differs between the three:
 * places, colour, title, waves and the snapshot fields to read. Edits go from the controls to the
 * parameters through the attachments, while refresh() brings changes back the other way without
 * notifying. The constructor works in a fixed order: knobs are restyled, then centred, then
 * captioned, then given lock badges, because each step reads bounds left by the one before. The
 * step of the Rate knob depends on Sync and on the processor's legacy rate bits, and is set in one
 * method used by all paths.
 */
#include "editor/LfoColumn.h"

#include "editor/ControlRecipes.h"
#include "editor/EditorPalette.h"
#include "engine/ChoiceTables.h"
#include "engine/SyncRates.h"
#include "engine/TessaraAudioProcessor.h"

namespace
{
// Where the knobs are first placed (the column's x, these y), before they are restyled
// and centred over the shape box.
constexpr int rateY = 110, amountY = 198, phaseY = 292;
} // namespace

/** A column's place in the design, its colour, title and waves, and where the snapshot
    keeps its LFO's wave and shape. */
struct LfoColumn::Design
{
    const char* title;
    juce::uint32 colour;
    juce::Rectangle<int> sync, power, shape;
    // knobX is only the knobs' first place; centreX is the axis on which the shape box, and
    // through it the knobs and title, end up.
    int knobX, centreX;
    const ChoiceTables::Table& waves;
    // Pointers to members let the same code read each column's own fields, as in
    // snapshot.*design.waveIndex.
    int EditorSnapshot::*waveIndex;
    int EditorSnapshot::*shapeId;
};

const LfoColumn::Design& LfoColumn::designOf (ParameterIndex::LfoColumn column)
{
    // In the order of ParameterIndex::LfoColumn: drift, emphasis, vowel.
    static const std::array<Design, 3> table { {
        { "DRIFT",
          EditorPalette::accentGreen,
          { 973, 134, 16, 16 },
          { 986, 87, 20, 20 },
          { 981, 386, 88, 48 },
          993,
          1028,
          ChoiceTables::lfoWave,
          &EditorSnapshot::driftWaveIndex,
          &EditorSnapshot::driftShapeId },
        { "EMPHASIS",
          EditorPalette::accentGold,
          { 871, 134, 16, 16 },
          { 875, 87, 20, 20 },
          { 879, 386, 88, 48 },
          891,
          926,
          ChoiceTables::lfoWave,
          &EditorSnapshot::emphasisWaveIndex,
          &EditorSnapshot::emphasisShapeId },
        { "VOWEL",
          EditorPalette::accentPurple,
          { 769, 134, 16, 16 },
          { 782, 87, 20, 20 },
          { 777, 386, 88, 48 },
          789,
          824,
          ChoiceTables::vowelWave,
          &EditorSnapshot::vowelWaveIndex,
          &EditorSnapshot::vowelLfoMode },
    } };

    // The index is not checked, so a new column needs a row here. The table is static, which keeps
    // the reference stored in each column valid.
    return table[(size_t) column];
}

LfoColumn::LfoColumn (SectionContext& c, ParameterIndex::LfoColumn column)
    : context (c)
    , lfo (column)
    , parameters (ParameterIndex::columns[(size_t) column])
    , design (designOf (column))
{
    // The names bind to the members of Controls by position, so reordering that struct changes
    // what each name means here and in the other methods that unpack it.
    auto& [sync, power, shape, rate, amount, phase] = controls;
    const juce::Colour colour (design.colour);
    const auto& snapshot = context.snapshot;

    ControlRecipes::powerToggle (context, sync, parameters.sync, design.sync);
    sync.setGlyph (tessaui::ToggleButton::noteGlyph, colour);
    // The callback gives the Rate knob its new step when Sync is switched.
    attachments.add (new ControlAttachment (sync, context.parameter (parameters.sync), [this] { updateRateStep(); }));

    ControlRecipes::powerToggle (context, power, parameters.power, design.power);
    power.setAccentColour (colour);
    attachments.add (new ControlAttachment (power, context.parameter (parameters.power)));

    context.window.addAndMakeVisible (shape);
    // The box works with menu positions while the parameter takes the item's value, so this
    // attachment does its own conversion.
    attachments.add (new ControlAttachment (
        shape,
        [this]
        {
            auto& box = controls.shape;
            const auto selected = box.getSelectedIndex();
            // Guards the array access: a selection of -1 or one past the last item writes 0
            // instead.
            const auto value =
                juce::isPositiveAndBelow (selected, box.getNumItems()) ? box.getItemValues()[selected] : 0.0f;
            ControlAttachment::writeInGesture (context.parameter (parameters.wave), value);
        }));
    shape.addActionListener (&context.lockListener);
    shape.setBounds (design.shape);
    shape.setAccentColour (colour);

    const auto texts = design.waves.getMenuTexts();
    const auto values = design.waves.getMenuValues();

    // Texts and values are parallel lists; entry i of one belongs to entry i of the other.
    for (int i = 0; i < texts.size(); ++i)
        shape.addItem (texts[i], values[i]);

    // Needs the items added above, since it selects by position.
    shape.setSelectedIndex (snapshot.*design.waveIndex, false);
    shape.setRandomLockEnabled (true);
    shape.setLookAndFeel (context.processor.getCorvelLookAndFeel());
    shape.refreshLookAndFeel();

    // The tuples hold references, so the loops below act on the column's own knobs.
    const std::tuple<corvel::CorvelKnob&, int, int, const char*> knobs[] {
        { rate, parameters.rate, rateY, "Rate" },
        { amount, parameters.amount, amountY, "Amount" },
        { phase, parameters.phase, phaseY, "Phase" },
    };

    for (const auto& [knob, index, y, caption] : knobs)
        ControlRecipes::knob (context, knob, index, context.knobStripB, { design.knobX, y }, caption);

    // The shape box shows its LFO's shape and phase.
    shape.setPhase (context.parameter (parameters.phase).getValue());
    shape.setShape (snapshot.*design.shapeId);
    showVowelSequence (snapshot);

    // Gives the Rate knob its range and step before its attachment is made in the next loop.
    updateRateStep();

    for (const auto& [knob, index, y, caption] : knobs)
    {
        ControlRecipes::finishKnob (context, knob);
        attachments.add (new ControlAttachment (knob, context.parameter (index)));
    }

    for (const auto& [knob, index, y, caption] : knobs)
        ControlRecipes::restyle (knob, 73, design.colour);

    // The knobs stand centred over the shape box, which is centred on the column.
    ControlRecipes::centreHorizontally (shape, design.centreX);

    // Uses the widths left by the restyling. With the shape box 88 wide at x 984, the axis is 984
    // + 44 = 1028, and a knob 60 wide would start at 998.
    for (const auto& [knob, index, y, caption] : knobs)
        knob.setTopLeftPosition (shape.getX() + shape.getWidth() / 2 - knob.getWidth() / 2, knob.getY());

    placeTitleAndCaptions();

    for (const auto& [knob, index, y, caption] : knobs)
        knob.placeLockBadge (2, 2);

    shape.placeLockBadge (-5, -5);
    power.placeLockBadge (-6, 8); // left of the power symbol
    sync.placeLockBadge (1, -15); // above the note
    // Comes after the loop, which gave the Rate knob the common offset first.
    rate.placeLockBadge (2, 13); // below the column's power toggle
}

LfoColumn::~LfoColumn()
{
    // The attachments refer to the controls and to this column, so they go first.
    attachments.clear();
    controls.shape.setLookAndFeel (nullptr);
}

void LfoColumn::placeTitleAndCaptions()
{
    auto& [sync, power, shape, rate, amount, phase] = controls;

    // The power toggle and the title are centred together over the column.
    const auto bold = ControlRecipes::boldCaptionFont();
    const auto w = ControlRecipes::textWidth (bold, design.title);
    // The toggle and title count as a group w + 30 wide, centred on the Rate knob. For an axis at
    // 1028 and a title 40 wide, x0 is 1028 - 35 = 993, the toggle starts at 987 and the caption at
    // 1013. These bounds replace the toggle's place from the table.
    const auto x0 = rate.getX() + rate.getWidth() / 2 - (w + 30) / 2;
    power.setBounds (x0 - 6, 83, 32, 28);
    ControlRecipes::addCaption (captions, design.title, { x0 + 20, 86, w + 10, 22 }, bold);

    const auto plain = ControlRecipes::captionFont();
    // The knob captions are placed from the knobs themselves, which therefore must already stand
    // in their final positions.
    ControlRecipes::addCaption (captions, "RATE", ControlRecipes::knobRule (rate), plain);
    ControlRecipes::addCaption (captions, "AMOUNT", ControlRecipes::knobRule (amount), plain);
    ControlRecipes::addCaption (captions, "PHASE", ControlRecipes::knobRule (phase), plain);

    for (auto* label : captions)
        context.window.addAndMakeVisible (*label);
}

void LfoColumn::refresh (const EditorSnapshot& snapshot)
{
    auto& [sync, power, shape, rate, amount, phase] = controls;

    shape.setSelectedIndex (snapshot.*design.waveIndex, false);
    shape.setPhase (context.parameter (parameters.phase).getValue());
    shape.setShape (snapshot.*design.shapeId);
    showVowelSequence (snapshot);

    // Parameter values run from 0 to 1, so above one half means on. Nothing is notified, which
    // keeps a change made by the host from being written back as an edit.
    sync.setToggleState (context.parameter (parameters.sync).getValue() > 0.5f, juce::dontSendNotification);
    power.setToggleState (context.parameter (parameters.power).getValue() > 0.5f, juce::dontSendNotification);

    // The mask covers all columns, so another column's bit can lead here too; the step then comes
    // out as before.
    if (const auto bits = context.processor.getLegacyRateBits(); bits != lastLegacyRateBits)
    {
        lastLegacyRateBits = bits;
        updateRateStep();
    }

    // The toggle was set silently above, so a changed Sync state is caught here. If the branch
    // above ran, the stored state already matches and the step is not set twice.
    if ((sync.getToggleState() ? 1 : 0) != lastSyncState)
        updateRateStep();
}

void LfoColumn::showVowelSequence (const EditorSnapshot& snapshot)
{
    // The vowel column's orbit starts on the vowel its sequence starts on.
    if (lfo == ParameterIndex::LfoColumn::vowel)
        controls.shape.setVowelSequence (snapshot.vowelCount, context.parameter (parameters.amount).getValue());
}

void LfoColumn::updateRateStep()
{
    const auto synced = controls.sync.getToggleState();
    const auto legacy = (context.processor.getLegacyRateBits() & ParameterIndex::columnBit (lfo)) != 0;
    // With Sync off, 0.001 over the range 0 to 1 gives 1001 positions; with Sync on, the step
    // depends on which rate table this column's bit selects.
    const auto step = synced ? SyncRates::step (legacy) : 0.001;

    controls.rate.setValueRange (0.0, 1.0, step);
    controls.rate.setPopupOffset (0, -5);
    lastSyncState = synced ? 1 : 0;
}

juce::Array<corvel::CorvelKnob*> LfoColumn::getKnobs()
{
    return { &controls.rate, &controls.amount, &controls.phase };
}

juce::Array<SectionToggle> LfoColumn::getToggles()
{
    return { SectionToggle { &controls.sync, parameters.sync }, SectionToggle { &controls.power, parameters.power } };
}

juce::Array<juce::Label*> LfoColumn::getCaptions() const
{
    // Copies the pointers only; the labels stay owned by the column and are valid as long as it
    // lives.
    return { captions.begin(), captions.size() };
}

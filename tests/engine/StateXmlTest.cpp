// The state element, the host chunk and the clipboard.

#include "engine/SyncRates.h"
#include "services/ProductInfo.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace StateTestSupport;
namespace P = ParameterIndex;

namespace
{
// Saves as a host would. Each call also raises the save counter by one, so a test that checks the
// counter must count its calls to this helper.
juce::MemoryBlock chunkOf (TessaraAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Holds the callback lock until the snapshot is in the return value, so nothing that runs under
// that lock can change the vowels halfway.
EditorSnapshot snapshotOf (TessaraAudioProcessor& processor)
{
    const juce::ScopedLock sl (processor.getCallbackLock());
    return processor.getEditorSnapshot();
}

/** A processor with a state of its own in every part the chunk carries. */
void makeEverythingDistinct (TessaraAudioProcessor& processor)
{
    // Each list entry differs from its default and from its neighbours, so that a lost or shifted
    // entry shows up in a comparison.
    const auto state = makeState ({ { "LFOSyncRateVersion", "2" },
                                    { "ExtendRateHz", "1" },
                                    { "ExtendSmooth", "1" },
                                    { "HiddenPanel", "1" },
                                    { "LegacyLFORates", "5" },
                                    { "VowelMap", "9|8|7|6|5|4|3|2|1|0" },
                                    { "VowelNames", "n0|n1|n2|n3|n4|n5|n6|n7|n8|n9" },
                                    { "VowelF1", "101|102|103|104|105|106|107|108|109|110" },
                                    { "VowelF2", "1201|1202|1203|1204|1205|1206|1207|1208|1209|1210" },
                                    { "VowelF3", "3001|3002|3003|3004|3005|3006|3007|3008|3009|3010" } });
    // The state is loaded before the parameter values are set, because loading gives a parameter
    // that the state leaves out its default and would undo them.
    ASSERT_TRUE (processor.applyStateXml (state.get(), false));
    setDistinctValues (processor);
    processor.setParameterLocks ({ "Drift Amount", "Bypass" });
    // The path lies inside the presets folder and ends in .vlp, so a chunk brings it back as a
    // full path; a path elsewhere would come back as a bare name.
    processor.setCurrentPresetName (
        processor.getGlobalSettings().getPresetsFolder().getChildFile ("User/Mine.vlp").getFullPathName());
}
} // namespace

// Fixes the layout of the element: the parameters in table order, then twelve settings in a fixed
// order, all as attributes of one element without children. Code that adds or moves an attribute
// has to change this test too.
TEST (StateXml, WritesEveryParameterThenTheSettings)
{
    TessaraAudioProcessor processor;
    const auto e = processor.createStateXml();

    EXPECT_EQ (e->getTagName(), "Tessara_SETTINGS");
    EXPECT_EQ (e->getNumChildElements(), 0);
    ASSERT_EQ (e->getNumAttributes(), P::count + 12);

    // Attribute names are the table names without their blanks, so "Drift Amount" becomes
    // DriftAmount.
    for (int i = 0; i < P::count; ++i)
        EXPECT_EQ (e->getAttributeName (i), juce::String (ParameterTable::getRow (i).name).removeCharacters (" "));

    const char* settings[][2] = { { "Version", TESSARA_PROJECT_VERSION },
                                  { "LFOSyncRateVersion", "2" },
                                  { "LegacyLFORates", "0" },
                                  { "ExtendRateHz", "0" },
                                  { "ExtendSmooth", "0" },
                                  { "Limiter", "1" },
                                  { "HiddenPanel", "0" },
                                  { "VowelMap", "0|1|2|3|4|5|6|7|8|9" },
                                  { "VowelNames", "ah|e|ee|u|o|i|ae|aw|a|er" },
                                  { "VowelF1", "700|530|300|400|350|375|620|610|500|400" },
                                  { "VowelF2", "1200|1500|1950|720|640|1810|1490|1000|1200|1150" },
                                  { "VowelF3", "2600|2500|2750|2500|2550|2500|2250|2600|2675|2500" } };

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (e->getAttributeName (P::count + i), settings[i][0]);
        EXPECT_EQ (e->getAttributeValue (P::count + i), settings[i][1]) << settings[i][0];
    }

    // Every value reads back to the same float.
    setDistinctValues (processor);
    const auto written = processor.createStateXml();

    // The text is read as a double and narrowed to float, so it must carry enough digits for the
    // narrowing to land on the same float; the comparison allows no tolerance.
    for (int i = 0; i < P::count; ++i)
        EXPECT_EQ (static_cast<float> (written->getDoubleAttribute (written->getAttributeName (i))),
                   processor.getParameterValue (i));

    // Limiter is written from the Soft Clip parameter: 1 in the default state above, 0 here.
    EXPECT_EQ (written->getStringAttribute ("Limiter"), "0"); // Soft Clip turned off
}

TEST (StateXml, HostChunkRoundTripRestoresEverything)
{
    TessaraAudioProcessor source;
    makeEverythingDistinct (source);

    const auto chunk = chunkOf (source);
    // More than the header alone, which is a four-byte marker and a four-byte text length.
    ASSERT_GT (chunk.getSize(), 8u);
    const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
    // JUCE's marker for XML chunks, 0x21324356, stored with its lowest byte first.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (source.getSaveCounter(), 1);

    TessaraAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (int i = 0; i < P::count; ++i)
        EXPECT_EQ (restored.getParameterValue (i), source.getParameterValue (i)) << ParameterTable::getRow (i).name;

    EXPECT_TRUE (restored.isExtendRate());
    EXPECT_TRUE (restored.isExtendSmooth());
    EXPECT_TRUE (restored.getHiddenPanel());
    EXPECT_EQ (restored.getLegacyRateBits(), 5);
    EXPECT_EQ (restored.getParameterLocks(), juce::StringArray ({ "Drift Amount", "Bypass" }));
    EXPECT_EQ (restored.getParameterLockText(), "Drift Amount|Bypass");
    EXPECT_EQ (restored.getCurrentPresetName(), source.getCurrentPresetName());
    EXPECT_EQ (restored.getSaveCounter(), 1);
    EXPECT_FALSE (restored.isSuspended());

    const auto a = snapshotOf (source), b = snapshotOf (restored);
    EXPECT_EQ (b.vowelMap, a.vowelMap);
    EXPECT_EQ (b.customFormants, a.customFormants);
    EXPECT_EQ (b.customVowelNames, a.customVowelNames);
    // Checked against literal values too, since the comparisons above would also pass if both
    // processors had lost them.
    EXPECT_EQ (b.customVowelNames[3], "n3");
    EXPECT_EQ (b.customFormants[9][2], 3010);

    // The element holds no locks, preset name or save counter, which is why those needed their own
    // checks above.
    EXPECT_EQ (restored.createStateXml()->toString(), source.createStateXml()->toString());

    // The counter counts on from the restored value.
    chunkOf (restored);
    EXPECT_EQ (restored.getSaveCounter(), 2);
}

TEST (StateXml, ReaderFillsMissingAndShortAttributes)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> attributes;
        std::function<void (TessaraAudioProcessor&, const EditorSnapshot&)> check;
    };

    // For the legacy bits near the end, 13 is binary 1101 and its lowest three bits are 101, which
    // is 5. Without LFOSyncRateVersion all three bits are set, giving 7, even though
    // LegacyLFORates says 0.
    const Case cases[] = {
        { "missing Mix gives its default, not its current value",
          {},
          [] (auto& p, auto&) { EXPECT_FLOAT_EQ (p.getParameterValue (P::mix), 0.5f); } },
        { "a short vowel map continues with each slot's own vowel",
          { { "VowelMap", "5|6|7" } },
          [] (auto&, auto& s) {
              // The three given entries fill slots 0 to 2, and from slot 3 on each takes its own
              // index.
              EXPECT_EQ (s.vowelMap, (std::array<int, 10> { 5, 6, 7, 3, 4, 5, 6, 7, 8, 9 }));
          } },
        { "an empty vowel map is the default map",
          { { "VowelMap", "" } },
          [] (auto&, auto& s) {
              EXPECT_EQ (s.vowelMap, (std::array<int, 10> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
          } },
        { "short Custom lists continue with the Male vowels",
          { { "VowelNames", "x|y" }, { "VowelF1", "100|200" }, { "VowelF3", "|9" } },
          [] (auto&, auto& s)
          {
              EXPECT_EQ (s.customVowelNames.joinIntoString ("|"), "x|y|ee|u|o|i|ae|aw|a|er");
              // VowelF1 gives 100, the missing VowelF2 gives the default 1200, and the empty first
              // entry of "|9" counts as an entry that reads as 0, not as a gap to fill.
              EXPECT_EQ (s.customFormants[0], (std::array<int, 3> { 100, 1200, 0 }));
              EXPECT_EQ (s.customFormants[1], (std::array<int, 3> { 200, 1500, 9 }));
              EXPECT_EQ (s.customFormants[2], (std::array<int, 3> { 300, 1950, 2750 }));
          } },
        { "without SoftClip, Limiter 0 turns the soft clip off",
          { { "Limiter", "0" } },
          [] (auto& p, auto&) { EXPECT_EQ (p.getParameterValue (P::softClip), 0.0f); } },
        { "without SoftClip and Limiter the soft clip is on",
          {},
          [] (auto& p, auto&) { EXPECT_EQ (p.getParameterValue (P::softClip), 1.0f); } },
        { "SoftClip wins over Limiter",
          { { "SoftClip", "0" }, { "Limiter", "1" } },
          [] (auto& p, auto&) { EXPECT_EQ (p.getParameterValue (P::softClip), 0.0f); } },
        { "values that are not finite numbers read as missing",
          { { "Mix", "nan" }, { "Gain", "inf" }, { "Emphasis", "-inf" }, { "Smooth", "1e999" } },
          [] (auto& p, auto&)
          {
              // 1e999 overflows a double to infinity, so it counts as missing like the written-out
              // inf, and all four parameters take their defaults.
              EXPECT_FLOAT_EQ (p.getParameterValue (P::mix), 0.5f);
              EXPECT_FLOAT_EQ (p.getParameterValue (P::gain), 0.5f);
              EXPECT_FLOAT_EQ (p.getParameterValue (P::emphasis), 1.0f);
              EXPECT_FLOAT_EQ (p.getParameterValue (P::smooth), 0.5f);
          } },
        { "other text reads as the framework's number, then clamps",
          { { "Mix", "abc" }, { "Gain", "1e30" }, { "Emphasis", "-4" }, { "Smooth", " 0.25xyz" } },
          [] (auto& p, auto&)
          {
              // Text without a number reads as 0, whereas a missing Mix gives 0.5. 1e30 and -4 are
              // numbers and are clamped to the ends of the range 0 to 1.
              EXPECT_EQ (p.getParameterValue (P::mix), 0.0f);
              EXPECT_EQ (p.getParameterValue (P::gain), 1.0f);
              EXPECT_EQ (p.getParameterValue (P::emphasis), 0.0f);
              EXPECT_FLOAT_EQ (p.getParameterValue (P::smooth), 0.25f);
          } },
        { "huge and odd integers saturate",
          { { "VowelMap", "99999999999999999999|-2147483648|+3| 4|x" }, { "VowelF2", "-99999999999" } },
          [] (auto&, auto& s)
          {
              // Entry by entry: the huge number saturates and clamps to 9, the lowest int clamps
              // to 0, "+3" and "x" read as 0, " 4" reads as 4, and the last five slots take their
              // own index.
              EXPECT_EQ (s.vowelMap, (std::array<int, 10> { 9, 0, 0, 4, 0, 5, 6, 7, 8, 9 })); // the snapshot clamps
              // Formants are not clamped in the snapshot, so the saturated value itself shows.
              EXPECT_EQ (s.customFormants[0][1], std::numeric_limits<int>::min());
          } },
        { "flags default to off",
          {},
          [] (auto& p, auto&)
          {
              EXPECT_FALSE (p.isExtendRate());
              EXPECT_FALSE (p.isExtendSmooth());
              EXPECT_FALSE (p.getHiddenPanel());
          } },
        { "legacy bits keep only their lowest three bits",
          { { "LFOSyncRateVersion", "2" }, { "LegacyLFORates", "13" } },
          [] (auto& p, auto&) { EXPECT_EQ (p.getLegacyRateBits(), 5); } },
        { "without LFOSyncRateVersion every column is legacy",
          { { "LegacyLFORates", "0" } },
          [] (auto& p, auto&) { EXPECT_EQ (p.getLegacyRateBits(), 7); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TessaraAudioProcessor processor;
        // Starts from a processor with settings of its own, so a setting that wrongly kept its
        // current value can be told from one that took its default.
        makeEverythingDistinct (processor);

        const auto state = makeState (c.attributes);
        ASSERT_TRUE (processor.applyStateXml (state.get(), false));
        EXPECT_FALSE (processor.isSuspended());
        c.check (processor, snapshotOf (processor));
    }
}

TEST (StateXml, LegacySyncRatesAsChunkAndAsPreset)
{
    // Without LFOSyncRateVersion the stored rates count as legacy ones. The drift LFO is synced
    // and the emphasis LFO is not, so only the first has a rate to convert.
    const auto legacyState =
        makeState ({ { "DriftLFORate", "0.5" }, { "DriftLFOSync", "1" }, { "EmphasisLFORate", "0.5" } });

    {
        SCOPED_TRACE ("host chunk: the rates stay as stored, every column stays legacy");
        TessaraAudioProcessor processor;
        ASSERT_TRUE (processor.applyStateXml (legacyState.get(), false));
        EXPECT_EQ (processor.getLegacyRateBits(), 7);
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::driftLfoRate), 0.5f);
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::emphasisLfoRate), 0.5f);
    }

    {
        SCOPED_TRACE ("preset: a synced rate moves to the 20-rate scale, every bit clears");
        TessaraAudioProcessor processor;
        ASSERT_TRUE (processor.applyStateXml (legacyState.get(), true));
        EXPECT_EQ (processor.getLegacyRateBits(), 0);
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::driftLfoRate), 9.0f / 19.0f); // legacy row 6 is rate 9
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::emphasisLfoRate), 0.5f); // not synced: unchanged
        // The moved value names the same rate on the new scale as 0.5 does on the legacy one, so
        // only the number changes.
        EXPECT_STREQ (SyncRates::getSyncRateName (processor.getParameterValue (P::driftLfoRate), false),
                      SyncRates::getSyncRateName (0.5f, true));
    }

    {
        SCOPED_TRACE ("preset with the Sync parameter locked off: its current value decides");
        TessaraAudioProcessor processor;
        processor.setParameterLocks ({ "Drift LFO Sync" });
        ASSERT_TRUE (processor.applyStateXml (legacyState.get(), true));
        // The state asks for sync, but the lock keeps that parameter at 0, and a rate that is not
        // synced is left as stored.
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::driftLfoRate), 0.5f);
        EXPECT_EQ (processor.getParameterValue (P::driftLfoSync), 0.0f);
    }
}

// Applies one state to two processors prepared alike, once as a preset and once as a host chunk.
// The preset leaves Bypass alone even though only Mix is locked; the chunk overrides both. Gain is
// neither, so it changes either way.
TEST (StateXml, PresetLeavesBypassAndLockedParametersAloneChunkDoesNot)
{
    const auto state = makeState ({ { "Bypass", "0" }, { "Mix", "0.2" }, { "Gain", "0.3" } });

    for (const auto isPreset : { true, false })
    {
        SCOPED_TRACE (isPreset ? "preset" : "host chunk");
        TessaraAudioProcessor processor;
        processor.getParameterAt (P::bypass).setValueNotifyingHost (1.0f);
        processor.getParameterAt (P::mix).setValueNotifyingHost (0.9f);
        processor.setParameterLocks ({ "Mix" });

        ASSERT_TRUE (processor.applyStateXml (state.get(), isPreset));
        EXPECT_EQ (processor.getParameterValue (P::bypass), isPreset ? 1.0f : 0.0f);
        EXPECT_EQ (processor.isBypassRequested(), isPreset);
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), isPreset ? 0.9f : 0.2f);
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::gain), 0.3f);
    }
}

// Feeds damaged, foreign and oversized chunks to processors with distinct settings and compares a
// description of the state before and after, so a chunk that is refused only after part of it was
// applied fails too.
TEST (StateXml, BadChunksChangeNothing)
{
    // These attributes have names that a real chunk uses, so a reader that took them before
    // checking the tag would change the preset name, the counter or the locks.
    const juce::String foreign = "<Other Preset=\"x\" Parameter=\"7\" ParameterLock=\"Mix\" Mix=\"0.1\"/>";
    const juce::String deep =
        "<Tessara_SETTINGS Mix=\"0.1\">" + juce::String::repeatedString ("<a>", 100000) + "</Tessara_SETTINGS>";
    const juce::String entities = "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY a \"&a;&a;\">]>"
                                  "<Tessara_SETTINGS Mix=\"0.1\" VowelNames=\"&a;\"/>";
    const juce::String huge =
        "<Tessara_SETTINGS Mix=\"0.1\" VowelNames=\"" + juce::String::repeatedString ("&amp;", 100000) + "\"/>";

    auto withLength = [] (juce::MemoryBlock block, juce::uint32 length)
    {
        // Overwrites the length field in bytes 4 to 7, lowest byte first. The block is passed by
        // value, so the caller's chunk stays as it was.
        auto* bytes = static_cast<juce::uint8*> (block.getData());

        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));

        return block;
    };

    const auto valid = chunkForText ("<Tessara_SETTINGS Mix=\"0.1\" Preset=\"x\" Parameter=\"7\"/>");
    auto wrongMagic = valid;
    static_cast<juce::uint8*> (wrongMagic.getData())[0] ^= 0xff;
    auto invalidUtf8 = chunkForText ("<Tessara_SETTINGS Mix=\"0.1\" VowelNames=\"xx\"/>");
    // 8 skips the header and 40 is the offset of the first x in the text. The x that follows it is
    // not a continuation byte.
    static_cast<juce::uint8*> (invalidUtf8.getData())[8 + 40] = 0xc3; // a lead byte without its continuation

    struct Case
    {
        const char* name;
        juce::MemoryBlock chunk;
    };

    // The truncated chunk keeps 22 bytes of text while its header still gives the full length. The
    // random bytes begin with the right marker but claim 65535 bytes of text when only 9 follow.
    // 0x80000000 is negative when read as a signed 32-bit length.
    const Case cases[] = {
        { "empty", {} },
        { "header only", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "zero length", withLength (valid, 0) },
        { "negative length", withLength (valid, 0x80000000u) },
        { "truncated text", juce::MemoryBlock (valid.getData(), 30) },
        { "random bytes", juce::MemoryBlock ("\x56\x43\x32\x21\xff\xff\x00\x00garbage\x01\x02", 17) },
        { "not XML", chunkForText ("Tessara_SETTINGS Mix=0.1") },
        { "invalid UTF-8", invalidUtf8 },
        { "foreign tag with host attributes", chunkForText (foreign) },
        { "deeply nested", chunkForText (deep) },
        { "document type with entities", chunkForText (entities) },
        { "enormous text", chunkForText (huge) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TessaraAudioProcessor processor;
        makeEverythingDistinct (processor);
        // Saves once so that the counter stands at 1, not at its starting value, before the bad
        // chunk arrives.
        chunkOf (processor);
        const auto before = describeState (processor);

        processor.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());

        EXPECT_EQ (describeState (processor), before);
        EXPECT_FALSE (processor.isSuspended());
    }

    TessaraAudioProcessor processor;
    // A null pointer with a positive size and a valid pointer with a negative one are both
    // ignored, so Mix keeps its default of 0.5.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (valid.getData(), -5);
    EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), 0.5f);

    // The valid chunk does apply, and its preset name without a path is kept as a name.
    processor.setStateInformation (valid.getData(), (int) valid.getSize());
    EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), 0.1f);
    EXPECT_EQ (processor.getCurrentPresetName(), "x");
    // The counter comes from the attribute named Parameter.
    EXPECT_EQ (processor.getSaveCounter(), 7);
}

TEST (StateXml, ChunkPresetNameKeepsOnlyPresetPathsInsideThePresetsFolder)
{
    TessaraAudioProcessor probe;
    const auto presets = probe.getGlobalSettings().getPresetsFolder().getFullPathName();
    // A folder whose name ends like a preset, for the case that has the right place and ending but
    // is no file.
    ASSERT_TRUE (juce::File (presets + "/Factory.vlp").createDirectory());

    struct Case
    {
        juce::String stored, expected;
    };

    // A path inside the presets folder that ends in .vlp is kept whole; other paths shrink to
    // their last part. Dot segments cost a path its folders even where it would resolve to a place
    // inside, as Dot shows. The .vlp ending is dropped in upper or lower case, while Notes.txt
    // keeps its own. Backslashes separate parts too, and the presets folder itself comes out as
    // its own name.
    const Case cases[] = {
        { "(Init)", "(Init)" },
        { "", "" },
        { presets + "/Factory/Warm.vlp", presets + "/Factory/Warm.vlp" },
        { presets + "/Factory/Notes.txt", "Notes.txt" },
        { presets + "/../../../../etc/Escape.vlp", "Escape" },
        { presets + "/./Factory/Dot.vlp", "Dot" },
        { presets, "Tessara" },
        { presets + "/Factory.vlp", "Factory" }, // a folder, made below
        { "/etc/passwd", "passwd" },
        { "/home/someone/Other.VLP", "Other" },
        { "C:\\Users\\Public\\Documents\\Velmora\\Presets\\Tessara\\Factory\\Bright.vlp", "Bright" },
        { "relative/Dir/Name.vlp", "Name" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toStdString());
        const auto state = makeState ({ { "Preset", c.stored.toRawUTF8() } });
        const auto chunk = chunkForText (state->toString());

        TessaraAudioProcessor processor;
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (processor.getCurrentPresetName(), c.expected);
    }
}

// Copies from one processor and pastes into another through the fake clipboard. The paste carries
// only the element: the target keeps its own preset name and gets none of the source's locks.
TEST (StateXml, ClipboardCopyAndPasteCarryTheSound)
{
    FakeClipboard clipboard;

    TessaraAudioProcessor source;
    clipboard.install (source);
    makeEverythingDistinct (source);
    source.copyStateToClipboard();

    EXPECT_TRUE (clipboard.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << clipboard.text;
    EXPECT_TRUE (clipboard.text.contains ("\r\n\r\n<Tessara_SETTINGS "));
    EXPECT_FALSE (clipboard.text.contains ("ParameterLock"));

    // The default text format: declaration, attributes wrapped at 60 characters, CR LF.
    EXPECT_EQ (clipboard.text, source.createStateXml()->toString (juce::XmlElement::TextFormat()));
    EXPECT_GT (juce::StringArray::fromLines (clipboard.text).size(), 10);

    TessaraAudioProcessor target;
    clipboard.install (target);
    target.setCurrentPresetName ("Kept");
    ASSERT_TRUE (target.pasteStateFromClipboard());
    EXPECT_EQ (target.createStateXml()->toString(), source.createStateXml()->toString());
    EXPECT_EQ (target.getCurrentPresetName(), "Kept");
    EXPECT_TRUE (target.getParameterLocks().isEmpty());
    EXPECT_FALSE (target.isSuspended());

    // Text that is no state element changes nothing.
    for (const auto* text : { "", "hello", "<Other Mix=\"0.1\"/>", "<Tessara_SETTINGS Mix=" })
    {
        clipboard.text = text;
        const auto before = describeState (target);
        EXPECT_FALSE (target.pasteStateFromClipboard()) << text;
        EXPECT_EQ (describeState (target), before) << text;
    }
}

// No fake is installed here, so copy and paste go through the system clipboard. Running the test
// replaces what was there and needs a session that offers a clipboard.
TEST (StateXml, RealClipboardCarriesTheStateBetweenInstances)
{
    TessaraAudioProcessor source;
    makeEverythingDistinct (source);
    source.copyStateToClipboard();

    TessaraAudioProcessor target;
    ASSERT_TRUE (target.pasteStateFromClipboard()) << juce::SystemClipboard::getTextFromClipboard();
    EXPECT_EQ (target.createStateXml()->toString(), source.createStateXml()->toString());
}

TEST (StateXml, CustomVowelNamesNeverHoldTheSeparator)
{
    TessaraAudioProcessor processor;
    // The separator is dropped from the name, since "a|b" would split into two entries on reading
    // and shift the names after it.
    processor.setCustomVowel (2, "a|b", { 310, 2000, 2900 });
    // The slots run from 0 to 9, so 10 and -1 are just outside and change nothing.
    processor.setCustomVowel (10, "ignored", { 1, 2, 3 });
    processor.setCustomVowel (-1, "ignored", { 1, 2, 3 });

    const auto snapshot = snapshotOf (processor);
    EXPECT_EQ (snapshot.customVowelNames.joinIntoString ("|"), "ah|e|ab|u|o|i|ae|aw|a|er");
    EXPECT_EQ (snapshot.customFormants[2], (std::array<int, 3> { 310, 2000, 2900 }));

    const auto e = processor.createStateXml();
    EXPECT_EQ (e->getStringAttribute ("VowelNames"), "ah|e|ab|u|o|i|ae|aw|a|er");
    EXPECT_EQ (e->getStringAttribute ("VowelF1"), "700|530|310|400|350|375|620|610|500|400");

    // And the list survives its own round trip.
    TessaraAudioProcessor other;
    ASSERT_TRUE (other.applyStateXml (e.get(), false));
    EXPECT_EQ (snapshotOf (other).customVowelNames, snapshot.customVowelNames);
}

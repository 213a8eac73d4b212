// Preset files: the writer, the reader with its refusals, and the factory preset.

#include "services/ProductInfo.h"
#include "services/XmlFile.h"
#include "support/FileTestSupport.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;
namespace P = ParameterIndex;

namespace
{
// Asks a new GlobalSettings on each call, so the tests use the folder the settings name at that
// moment instead of a path kept here.
juce::File presetsFolder()
{
    return GlobalSettings().getPresetsFolder();
}

// The processor looks for this file while it is being constructed. A test has to write it before
// it creates the processor that it wants to examine.
juce::File factoryPreset()
{
    return presetsFolder().getChildFile (juce::String (ProductInfo::factoryBank) + "/" + ProductInfo::initPresetName
                                         + ProductInfo::presetExtension);
}

// Returns void because Google Test's ASSERT macros need that. A failed ASSERT leaves this helper
// only; the calling test goes on.
void writeBytes (const juce::File& file, const void* data, size_t size)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // appendData adds to the end of an existing file, so the old contents have to go first.
    file.deleteFile();
    ASSERT_TRUE (file.appendData (data, size));
}

// Writes the UTF-8 bytes without the closing zero, which getNumBytesAsUTF8 does not count. Bytes
// that are not valid UTF-8 have to go through writeBytes instead.
void writeText (const juce::File& file, const juce::String& text)
{
    writeBytes (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

TEST (PresetFiles, SaveAndLoadRoundTrip)
{
    TessaraAudioProcessor source;
    // Moves the parameters off their defaults, so that a value the target failed to load shows up
    // as a difference in the comparison below.
    setDistinctValues (source);
    source.setParameterLocks ({ "Gain" });
    source.setCurrentPresetName ("Before");

    const auto file = presetsFolder().getChildFile ("User/All Presets.vlp");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    EXPECT_EQ (source.savePresetFile (file), "");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // Line ends are CRLF throughout: once the pairs are removed, no single LF may be left.
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").contains ("\n"));
    EXPECT_EQ (text, source.createStateXml()->toString (juce::XmlElement::TextFormat()));
    // The reader looks for the marker within the first 4096 bytes, so the whole marker has to fit
    // there, not just its beginning. The loading test below refuses a file whose marker comes
    // later.
    EXPECT_LT (text.indexOf (ProductInfo::presetMarker), 4096 - juce::String (ProductInfo::presetMarker).length());

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Tessara_SETTINGS");

    // These attributes belong to the state a host keeps. The source has a preset name and a locked
    // parameter at this point, and neither may get into a file that other sessions load.
    for (const auto* hostOnly : { "Preset", "Parameter", "ParameterLock" })
        EXPECT_FALSE (root->hasAttribute (hostOnly)) << hostOnly;

    EXPECT_EQ (source.getCurrentPresetName(), "Before"); // saving names nothing

    // Loading skips "Bypass" and the locked parameters.
    TessaraAudioProcessor target;
    // Locks belong to the processor that loads. The source's lock on "Gain" has no effect here, so
    // Gain is taken from the file while Mix keeps its default.
    target.setParameterLocks ({ "Mix" });
    ASSERT_TRUE (target.loadPresetFile (file.getFullPathName()));
    EXPECT_EQ (target.getCurrentPresetName(), file.getFullPathName());
    EXPECT_FALSE (target.isSuspended());

    for (int i = 0; i < P::count; ++i)
    {
        const auto kept = i == P::bypass || i == P::mix;
        const auto expected = kept ? ParameterTable::getRow (i).defaultValue : source.getParameterValue (i);
        // Compared exactly, so writing a float as text and reading it back may not change even its
        // last bit.
        EXPECT_EQ (target.getParameterValue (i), expected) << ParameterTable::getRow (i).name;
    }

    // Saving over an existing preset replaces it.
    target.getParameterAt (P::gain).setValueNotifyingHost (0.9f);
    EXPECT_EQ (target.savePresetFile (file), "");
    // The nearest float to 0.9 is 0.899999976..., and the file carries enough digits to restore
    // that float rather than a rounded 0.9.
    EXPECT_TRUE (file.loadFileAsString().contains ("Gain=\"0.89999997615814"));
}

TEST (PresetFiles, LoadRefusesWhatIsNoPresetAndChangesNothing)
{
    const auto folder = presetsFolder().getChildFile ("Refused");
    ASSERT_TRUE (folder.createDirectory());

    const juce::String valid = "<Tessara_SETTINGS Mix=\"0.1\"/>";
    // Over 5000 bytes of comment, which is enough to push whatever follows beyond the first 4096
    // bytes.
    const juce::String padding = "<!--" + juce::String::repeatedString (" ", 5000) + "-->";

    struct Case
    {
        const char* name;
        // A function, so that a case creates its file when its turn comes and a failure there is
        // reported under the case's name.
        std::function<juce::String()> makePath;
    };

    auto fileWith = [folder] (const char* name, const juce::String& text)
    {
        const auto f = folder.getChildFile (name);
        writeText (f, text);
        return f.getFullPathName();
    };

    const Case cases[] = {
        { "empty path", [] { return juce::String(); } },
        { "relative path", [] { return juce::String ("Refused/missing.vlp"); } },
        { "missing file", [folder] { return folder.getChildFile ("missing.vlp").getFullPathName(); } },
        { "a folder", [folder] { return folder.getFullPathName(); } },
        { "empty file", [fileWith] { return fileWith ("empty.vlp", ""); } },
        { "no marker", [fileWith] { return fileWith ("nomarker.vlp", "<Other Mix=\"0.1\"/>"); } },
        { "marker only after 4096 bytes",
          [fileWith, padding, valid] { return fileWith ("late.vlp", padding + valid); } },
        { "another root tag with the marker",
          [fileWith] { return fileWith ("other.vlp", "<Other Mix=\"0.1\"><!-- <Tessara_SETTINGS --></Other>"); } },
        { "does not parse", [fileWith] { return fileWith ("broken.vlp", "<Tessara_SETTINGS Mix=\"0.1"); } },
        { "cut off", [fileWith] { return fileWith ("cut.vlp", "<Tessara_SETTINGS Mix=\"0.1\" Gain="); } },
        { "document type",
          [fileWith] {
              // The root tag and the marker are in order here, so it is the document type with its
              // reference to another file that the reader has to refuse.
              return fileWith ("dtd.vlp",
                               "<!DOCTYPE t SYSTEM \"/etc/hostname\"><Tessara_SETTINGS VowelNames=\"&e;\"/>");
          } },
        { "too large",
          [fileWith]
          {
              // Well-formed and marked at the very start; only the 200000 characters of padding
              // make it unacceptable.
              return fileWith ("large.vlp",
                               "<Tessara_SETTINGS Mix=\"0.1\" Pad=\"" + juce::String::repeatedString ("x", 200000)
                                   + "\"/>");
          } },
        { "bytes no text holds",
          [folder]
          {
              const auto f = folder.getChildFile ("binary.vlp");
              // The length is given by hand and leaves out the closing zero: 17 for the tag, 10
              // for Mix, 13 up to the opening quote, 3 raw bytes and 3 for the end make 46. The
              // first raw byte opens a UTF-8 sequence that the next one does not continue.
              writeBytes (f, "<Tessara_SETTINGS Mix=\"0.1\" VowelNames=\"\xc3\x01\x02\"/>", 46);
              return f.getFullPathName();
          } },
        { "a named pipe",
          [folder]
          {
              const filetest::NamedPipe pipe (folder.getChildFile ("pipe.vlp"));
              return pipe.getFile().getFullPathName();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto path = c.makePath();

        // A new processor for each case, so a change that slipped through in one case cannot hide
        // or cause a failure in the next.
        TessaraAudioProcessor processor;
        setDistinctValues (processor);
        processor.setCurrentPresetName ("Current");
        // Taken after the values and the name are set, so the comparison would also catch a load
        // that applies part of a file before giving up.
        const auto before = describeState (processor);

        EXPECT_FALSE (processor.loadPresetFile (path));
        EXPECT_EQ (describeState (processor), before);
        EXPECT_EQ (processor.getCurrentPresetName(), "Current");
        // JUCE's plug-in wrappers output silence while a processor is suspended, so a refused load
        // has to leave it running as well.
        EXPECT_FALSE (processor.isSuspended());
    }

    // The same text within the first 4096 bytes does load.
    TessaraAudioProcessor processor;
    // The same two pieces in the other order. The file is as long as the refused one, which shows
    // that the position of the marker decides and not the length.
    EXPECT_TRUE (processor.loadPresetFile (fileWith ("early.vlp", valid + padding)));
    EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), 0.1f);
}

TEST (PresetFiles, AStrayLatin1ByteIsReadAsLatin1)
{
    // "José" as an editor on another system saved it.
    const auto file = presetsFolder().getChildFile ("Latin/Jose.vlp");
    const char text[] = "<Tessara_SETTINGS Mix=\"0.25\" VowelNames=\"Jos\xe9\"><PresetMetadata author=\"Jos\xe9\"/>"
                        "</Tessara_SETTINGS>";
    // Written as raw bytes because 0xe9 followed by a quote is not valid UTF-8. The minus one
    // drops the array's closing zero. Unlike the refused binary file, this one holds no control
    // characters, so it can still be read as Latin-1.
    writeBytes (file, text, sizeof (text) - 1);

    TessaraAudioProcessor processor;
    EXPECT_TRUE (processor.loadPresetFile (file.getFullPathName()));
    EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), 0.25f);
}

TEST (PresetFiles, SaveReportsAFailedWrite)
{
    const auto file = presetsFolder().getChildFile ("User/Keep.vlp");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    TessaraAudioProcessor processor;
    ASSERT_EQ (processor.savePresetFile (file), "");
    const auto saved = file.loadFileAsString();

    struct Case
    {
        const char* name;
        std::function<bool (const juce::XmlElement&, const juce::File&)> writer;
    };

    // The second and third writers replace the file and report success. The error can then come
    // only from looking at the file again after the write.
    const Case cases[] = {
        { "the writer fails (a full disk)", [] (const juce::XmlElement&, const juce::File&) { return false; } },
        { "the written file lacks the marker",
          [] (const juce::XmlElement&, const juce::File& f) { return f.replaceWithText ("<Other/>"); } },
        { "the written file is empty",
          [] (const juce::XmlElement&, const juce::File& f) { return f.replaceWithText (""); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Two of the writers overwrite the preset, so each case starts from the saved text again.
        file.replaceWithText (saved);
        // Makes the state differ from the saved file. If a write did go through, the later
        // comparisons with the saved text would show it.
        processor.getParameterAt (P::mix).setValueNotifyingHost (0.8f);

        // Starts from the real functions and swaps just the writer, so the rest of the saving path
        // runs as usual.
        auto io = TessaraAudioProcessor::StateIo::system();
        io.writePresetFile = c.writer;
        processor.setStateIo (io);

        EXPECT_EQ (processor.savePresetFile (file), ProductInfo::presetWriteError);
    }

    // A failed write leaves the previous preset as it was.
    file.replaceWithText (saved);
    auto io = TessaraAudioProcessor::StateIo::system();
    io.writePresetFile = [] (const juce::XmlElement&, const juce::File&) { return false; };
    processor.setStateIo (io);
    EXPECT_NE (processor.savePresetFile (file), "");
    EXPECT_EQ (file.loadFileAsString(), saved);

    // The real writer on a disk that fills up part of the way through the file: the
    // write comes back short, and the previous preset stays.
    processor.setStateIo (TessaraAudioProcessor::StateIo::system());
    file.replaceWithText (saved);

    {
        // Far less than a preset needs, so the write breaks off part of the way. The inner block
        // lifts the limit before the folder is examined below.
        const ScopedFileSizeLimit diskFull (100);
        EXPECT_EQ (processor.savePresetFile (file), ProductInfo::presetWriteError);
    }

    EXPECT_EQ (file.loadFileAsString(), saved);
    // A write that fails may not leave its unfinished staging file in the folder beside the
    // presets.
    EXPECT_TRUE (filetest::stagingLeftovers (file.getParentDirectory()).isEmpty());

    // The real writer fails where there is no folder to write into.
    const auto blocker = presetsFolder().getChildFile ("Blocked");
    // An ordinary file sits where the folder would have to be, so nothing can be created beneath
    // it.
    ASSERT_TRUE (blocker.replaceWithText ("a file"));
    EXPECT_EQ (processor.savePresetFile (blocker.getChildFile ("Name.vlp")), ProductInfo::presetWriteError);
}

TEST (PresetFiles, FactoryPresetSetsTheDefaults)
{
    {
        // Created before the factory file exists, so it starts from the built-in values. The file
        // it saves is then picked up by the next processor.
        TessaraAudioProcessor writer;
        writer.getParameterAt (P::mix).setValueNotifyingHost (0.3f);
        writer.getParameterAt (P::bypass).setValueNotifyingHost (1.0f);
        writer.getParameterAt (P::vowelAmount).setValueNotifyingHost (1.0f);
        ASSERT_TRUE (factoryPreset().getParentDirectory().createDirectory());
        ASSERT_EQ (writer.savePresetFile (factoryPreset()), "");
    }

    TessaraAudioProcessor processor;
    EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), 0.3f);
    // The preset moves the default as well as the value, so a host that resets Mix goes to 0.3 and
    // not to the built-in 0.5.
    EXPECT_FLOAT_EQ (processor.getParameterAt (P::mix).getDefaultValue(), 0.3f);
    EXPECT_EQ (processor.getParameterValue (P::bypass), 0.0f); // a preset never bypasses
    // A Vowel Amount of 1.0 means ten vowels, so the preset has also reached the state derived
    // from the parameter.
    EXPECT_EQ (processor.getVowelCount(), 10);
    EXPECT_EQ (processor.getCurrentPresetName(), factoryPreset().getFullPathName());
    EXPECT_FALSE (processor.isSuspended());

    // Held for both reads below; the snapshot has to agree with the getters above on what the
    // preset set.
    const juce::ScopedLock sl (processor.getCallbackLock());
    EXPECT_EQ (processor.getEditorSnapshot().presetName, factoryPreset().getFullPathName());
    EXPECT_EQ (processor.getEditorSnapshot().vowelCount, 10);
}

TEST (PresetFiles, RejectedFactoryPresetLeavesTheBuiltInDefaults)
{
    // The first text contains the marker but has another root tag, and the second breaks off
    // inside an attribute. Both carry Mix at 0.3, so a partial load would show up against the
    // built-in 0.5.
    for (const auto* text :
         { "<Other Mix=\"0.3\"><!-- <Tessara_SETTINGS --></Other>", "<Tessara_SETTINGS Mix=\"0.3", "" })
    {
        SCOPED_TRACE (text);
        writeText (factoryPreset(), text);

        TessaraAudioProcessor processor;
        EXPECT_FLOAT_EQ (processor.getParameterValue (P::mix), 0.5f);
        EXPECT_FLOAT_EQ (processor.getParameterAt (P::mix).getDefaultValue(), 0.5f);
        EXPECT_EQ (processor.getVowelCount(), 6);
        EXPECT_EQ (processor.getCurrentPresetName(), "(Init)");
        EXPECT_FALSE (processor.isSuspended());
    }
}

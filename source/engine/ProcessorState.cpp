/*
 * Gathers the parameters and the settings beside them into one XML element, and applies such an
 * element back to the processor. The host's chunks, preset files and the clipboard all use
 * createStateXml for writing and applyStateXml for loading. A chunk adds the preset name, a save
 * counter and the parameter locks, which are read apart from the state itself through
 * getChunkInfo. readChunk only parses and checks; applying its element is a separate call. Loading
 * suspends processing and holds the callback lock, so the audio callback does not run on a
 * half-loaded state.
 */
#include "engine/ProcessorState.h"

#include "engine/PresetFile.h"
#include "engine/StateXml.h"
#include "engine/SyncRates.h"
#include "services/ProductInfo.h"

#include <cstring>

namespace P = ParameterIndex;

namespace
{
/** Suspends processing for a scope, then gives back the suspension the processor had
    before, so that nested whole-state loads never leave processing stopped. */
class ScopedSuspension
{
public:
    explicit ScopedSuspension (juce::AudioProcessor& p)
        : processor (p)
    {
        // Reading the old flag and setting the new one under one lock keeps the audio callback
        // from coming in between.
        const juce::ScopedLock sl (processor.getCallbackLock());
        wasSuspended = processor.isSuspended();
        processor.suspendProcessing (true);
    }

    ~ScopedSuspension()
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        // Restores the saved flag instead of clearing it: when loadInitialPreset calls
        // applyStateXml, the inner scope saved "suspended" and leaves it so until the outer scope
        // ends.
        processor.suspendProcessing (wasSuspended);
    }

private:
    juce::AudioProcessor& processor;
    bool wasSuspended = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedSuspension)
};

constexpr auto numVowels = FormantModel::numVowels;
constexpr auto numFormants = FormantModel::numFormants;
constexpr auto customVoice = FormantModel::customVoice;

const juce::String defaultVowelMapText { "0|1|2|3|4|5|6|7|8|9" };
const juce::String defaultVowelNamesText { "ah|e|ee|u|o|i|ae|aw|a|er" };
// One text per formant, with the vowels in the same order in each: the first vowel is 700, 1200
// and 2600.
const juce::String defaultFormantTexts[] { "700|530|300|400|350|375|620|610|500|400",
                                           "1200|1500|1950|720|640|1810|1490|1000|1200|1150",
                                           "2600|2500|2750|2500|2550|2500|2250|2600|2675|2500" };
// The lock list is joined and split with this same text, so both sides must keep using it.
const juce::String separator = juce::String::charToString (StateXml::listSeparator);

// Formants count from 0 in code and from 1 in the file, so 0 gives "VowelF1". Writer and reader
// both take the name from here.
juce::String formantAttribute (int formant)
{
    return "VowelF" + juce::String (formant + 1);
}
} // namespace

ProcessorState::StateIo ProcessorState::StateIo::system()
{
    return { PresetFile::write,
             [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); },
             [] { return juce::SystemClipboard::getTextFromClipboard(); } };
}

ProcessorState::ProcessorState (CorvelProcessor& p, const Parameters& ps, FormantModel& formantModel)
    : processor (p)
    , parameters (ps)
    , model (formantModel)
{
}

// The tag follows the processor's name, and a state whose root has another tag is refused on
// loading.
juce::String ProcessorState::getStateTag() const
{
    return StateXml::tagFor (processor.getName());
}

//==============================================================================
std::unique_ptr<juce::XmlElement> ProcessorState::createStateXml() const
{
    // Holds off the audio callback while the values are collected, so that they belong to one
    // moment.
    const juce::ScopedLock sl (processor.getCallbackLock());
    auto element = std::make_unique<juce::XmlElement> (getStateTag());

    for (auto* parameter : parameters)
        element->setAttribute (parameter->getAttributeName(), static_cast<double> (parameter->getValue()));

    element->setAttribute ("Version", ProductInfo::version);
    // Tells the reader that LegacyLFORates can be relied on; below 2, applyStateXml takes all
    // three columns as legacy.
    element->setAttribute ("LFOSyncRateVersion", 2);
    element->setAttribute ("LegacyLFORates", getLegacyRateBits());
    element->setAttribute ("ExtendRateHz", isExtendRate() ? 1 : 0);
    element->setAttribute ("ExtendSmooth", isExtendSmooth() ? 1 : 0);
    // Repeats the soft clip parameter as a flag, which applyStateXml uses when the parameter's own
    // attribute is missing.
    element->setAttribute ("Limiter", parameters[P::softClip]->getCurrentValue() >= 0.5f ? 1 : 0);
    element->setAttribute ("HiddenPanel", getHiddenPanel() ? 1 : 0);
    element->setAttribute ("VowelMap", StateXml::joinInts (model.getVowelMap()));

    const auto& customNames = model.getVowelNames (customVoice);
    juce::StringArray names;

    for (int i = 0; i < numVowels; ++i)
        names.add (customNames[i]);

    element->setAttribute ("VowelNames", names.joinIntoString (separator));

    const auto& table = model.getFormantTable();

    for (int n = 0; n < numFormants; ++n)
    {
        // The table is ordered voice, vowel, formant, but each attribute holds one formant across
        // all vowels, so a column is copied out first.
        std::array<int, numVowels> column {};

        for (size_t i = 0; i < column.size(); ++i)
            column[i] = table[customVoice][i][(size_t) n];

        element->setAttribute (formantAttribute (n), StateXml::joinInts (column));
    }

    return element;
}

// A preset leaves bypass and locked parameters alone and moves old synced rates to the new scale,
// whereas a whole state restores everything, including the scale bits. The element may be null.
// False means that nothing was changed.
bool ProcessorState::applyStateXml (const juce::XmlElement* element, bool isPreset)
{
    // Refused input does not even pause the audio.
    if (element == nullptr || element->getTagName() != getStateTag())
        return false;

    // Declared before the lock, so on leaving, the lock is released first and the suspension is
    // given back last.
    const ScopedSuspension suspension (processor);
    const auto& e = *element;
    const juce::ScopedLock sl (processor.getCallbackLock());

    // A missing version counts as 1 and marks all three columns (7). Otherwise only the low three
    // bits count: 2 means the emphasis column alone.
    const auto legacy =
        StateXml::readInt (e, "LFOSyncRateVersion", 1) < 2 ? 7 : (StateXml::readInt (e, "LegacyLFORates", 0) & 7);

    // Missing flags read as false, so a load also resets them. They are stored before the
    // parameter loop, so listeners called from there already find the new settings.
    extendRate.store (e.getBoolAttribute ("ExtendRateHz", false));
    extendSmooth.store (e.getBoolAttribute ("ExtendSmooth", false));
    setHiddenPanel (e.getBoolAttribute ("HiddenPanel", false));

    // Short lists are completed: the map with each slot's own vowel, the Custom
    // vowels with the Male voice's.
    const auto mapPieces = StateXml::readList (e, "VowelMap", defaultVowelMapText, numVowels);
    std::array<int, numVowels> vowelMap {};

    // A stored "3|1" gives 3, 1, 2, 3 and so on up to 9.
    for (int i = 0; i < numVowels; ++i)
        vowelMap[(size_t) i] = i < mapPieces.size() ? StateXml::toInt (mapPieces[i]) : i;

    model.setVowelMap (vowelMap);

    auto names = StateXml::readList (e, "VowelNames", defaultVowelNamesText, numVowels);

    // The current size is also the index of the next missing name, so four stored names are
    // followed by names 4 to 9 of voice 0.
    while (names.size() < numVowels)
        names.add (model.getVowelNames (0)[names.size()]);

    const auto& male = model.getFormantTable()[0];
    std::array<std::array<int, numFormants>, numVowels> customFormants {};

    for (int n = 0; n < numFormants; ++n)
    {
        const auto pieces = StateXml::readList (e, formantAttribute (n), defaultFormantTexts[n], numVowels);

        for (int i = 0; i < numVowels; ++i)
        {
            auto& hz = customFormants[(size_t) i][(size_t) n];
            // Turns the file's layout of one list per formant back into one entry per vowel,
            // filling each gap with the same vowel and formant of voice 0.
            hz = i < pieces.size() ? StateXml::toInt (pieces[i]) : male[(size_t) i][(size_t) n];
        }
    }

    model.setCustomVoice (names, customFormants);

    const auto limiter = e.getBoolAttribute ("Limiter", true);
    const auto locks = processor.getParameterLocks();
    // Locks are matched by parameter name, so renaming a parameter would detach it from locks
    // already stored.
    const auto isLocked = [&locks] (const FloatParameter& p) { return locks.contains (p.getName (1024)); };

    // A value that is missing or not a finite number gives the default.
    const auto storedValue = [&e] (const FloatParameter& p, float fallback)
    {
        const auto stored = StateXml::readNumber (e, p.getAttributeName());
        return stored.has_value() ? static_cast<float> (juce::jlimit (0.0, 1.0, *stored)) : fallback;
    };

    for (auto* parameter : parameters)
    {
        const auto index = parameter->getIndex();

        // Skipped before the rate handling below, so a locked rate keeps its legacy bit along with
        // its value.
        if (isPreset && (index == P::bypass || isLocked (*parameter)))
            continue;

        // Each begun gesture must reach its end call at the bottom of the loop; the inner loop's
        // continue does not leave this one.
        parameter->beginChangeGesture();

        const auto fallback = index == P::softClip ? (limiter ? 1.0f : 0.0f) : parameter->getDefaultValue();
        auto v = storedValue (*parameter, fallback);

        // Finds the LFO column whose rate this parameter is, if there is one; other parameters
        // pass through with v unchanged.
        for (int c = 0; c < (int) ParameterIndex::columns.size(); ++c)
        {
            if (ParameterIndex::columns[(size_t) c].rate != index)
                continue;

            const auto bit = 1 << c;

            // A preset of the older 14-rate scale keeps its synced rate on the 20-rate scale.
            if (isPreset && (legacy & bit) != 0)
            {
                const auto& sync = *parameters[(size_t) ParameterIndex::columns[(size_t) c].sync];
                // The sync parameter has a higher index than its rate, so it has not been loaded
                // yet. Its coming value is read from the element, or its present one is kept when
                // it is locked.
                const auto syncValue = isLocked (sync) ? sync.getValue() : storedValue (sync, sync.getDefaultValue());

                // Finds the row that the old scale chose and places it on the new one: row 10 of
                // 20 becomes 10 / 19, about 0.526. A free-running rate needs no conversion.
                if (syncValue >= 0.5f)
                    v = static_cast<float> (SyncRates::rowForValue (v, true))
                        / static_cast<float> (SyncRates::numRows - 1);
            }

            // The bit is cleared first and set again only for a whole state, whose value stays on
            // the old scale. After a preset the column is on the new scale.
            auto bits = getLegacyRateBits() & ~bit;

            if (! isPreset && (legacy & bit) != 0)
                bits |= bit;

            // Stored before the value is set, so listeners that read the rate find the scale it
            // belongs to.
            legacyRateBits.store (bits);
        }

        parameter->setValue (v);
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
        parameter->endChangeGesture();
    }

    return true;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> ProcessorState::createChunkXml (const ChunkInfo& info) const
{
    // The three extra attributes are not read by applyStateXml; they come back through
    // getChunkInfo.
    auto element = createStateXml();
    element->setAttribute ("Preset", info.presetName);
    element->setAttribute ("Parameter", info.saveCounter);
    element->setAttribute ("ParameterLock", info.parameterLocks.joinIntoString (separator));
    return element;
}

// Returns null for data that does not parse or whose root tag differs. A negative size is passed
// as 0, because the cast to size_t would turn it into a huge one.
std::unique_ptr<juce::XmlElement> ProcessorState::readChunk (const void* data, int sizeInBytes) const
{
    // A chunk that is not a state element changes nothing at all.
    auto element = StateXml::fromBinary (data, sizeInBytes > 0 ? (size_t) sizeInBytes : 0);

    if (element == nullptr || element->getTagName() != getStateTag())
        return {};

    return element;
}

ProcessorState::ChunkInfo ProcessorState::getChunkInfo (const juce::XmlElement& chunk) const
{
    return { presetNameFromChunk (chunk.getStringAttribute ("Preset")),
             StateXml::readInt (chunk, "Parameter", 0),
             juce::StringArray::fromTokens (chunk.getStringAttribute ("ParameterLock"), separator, "") };
}

// Keeps a full path only for an absolute path with the preset extension, inside the presets folder
// and not naming a directory. Other text is cut down to its last part.
juce::String ProcessorState::presetNameFromChunk (const juce::String& text) const
{
    if (juce::File::isAbsolutePath (text))
    {
        const juce::File file (text);
        // Split into whole segments, so "." and ".." are refused as segments while a name such as
        // "a..b" still passes.
        const auto pieces = juce::StringArray::fromTokens (text, "/", "");

        if (file.hasFileExtension (ProductInfo::presetExtension) && ! pieces.contains ("..") && ! pieces.contains (".")
            && ! file.isDirectory() && file.isAChildOf (processor.getGlobalSettings().getPresetsFolder()))
            return file.getFullPathName();
    }

    // Anything else keeps only its name, with no path that a later delete or save could act on.
    auto name = text.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);

    // The extension is matched in either case, so "Bass.VLP" becomes "Bass".
    if (name.endsWithIgnoreCase (ProductInfo::presetExtension))
        name = name.dropLastCharacters ((int) std::strlen (ProductInfo::presetExtension));

    return name;
}

//==============================================================================
void ProcessorState::copyStateToClipboard()
{
    // Uses the plain state, so the preset name, the save counter and the locks do not travel with
    // the text.
    stateIo.copyText (createStateXml()->toString());
}

bool ProcessorState::pasteStateFromClipboard()
{
    const auto element = StateXml::parse (stateIo.pasteText());
    // Applied as a whole state, so bypass and locked parameters are overwritten too. Text that
    // does not parse gives null, which is refused.
    return applyStateXml (element.get(), false);
}

// Returns an empty text on success and the error message otherwise. The marker is looked for in
// the written file, because PresetFile::read would refuse a file without it.
juce::String ProcessorState::savePresetFile (const juce::File& file)
{
    const auto element = createStateXml();

    if (! stateIo.writePresetFile (*element, file) || ! PresetFile::hasMarker (file))
        return ProductInfo::presetWriteError;

    return {};
}

bool ProcessorState::loadPresetFile (const juce::String& path)
{
    const auto element = PresetFile::read (path);
    return applyStateXml (element.get(), true);
}

// Returns the path of the loaded preset, or an empty text when the built-in defaults were used.
// The outer suspension covers both ways, so processing does not resume between the steps.
juce::String ProcessorState::loadInitialPreset()
{
    const ScopedSuspension suspension (processor);

    const auto factoryPreset = processor.getGlobalSettings().getPresetsFolder().getChildFile (
        juce::String (ProductInfo::factoryBank) + "/" + ProductInfo::initPresetName + ProductInfo::presetExtension);

    if (factoryPreset.existsAsFile() && loadPresetFile (factoryPreset.getFullPathName()))
    {
        // The loaded values become the defaults, so a later state that lacks an attribute falls
        // back to them.
        for (auto* parameter : parameters)
            parameter->setDefaultValue (parameter->getValue());

        return factoryPreset.getFullPathName();
    }

    // No usable factory preset: the built-in defaults, applied to the engine.
    for (auto* parameter : parameters)
    {
        const auto v = parameter->getDefaultValue();
        parameter->setValue (v);
        parameter->sendValueChangedMessageToListeners (v);
    }

    return {};
}

#pragma once

#include "engine/CorvelProcessor.h"
#include "engine/FloatParameter.h"
#include "engine/FormantModel.h"
#include "engine/ParameterIndex.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

/**
    The processor's state as text and files: the state element (every parameter, the flags,
    the vowel map and the Custom vowels), the host chunk around it, the clipboard, preset
    files and the initial preset. It also keeps the state's flags, which any thread may read.
*/
class ProcessorState
{
public:
    using Parameters = std::array<FloatParameter*, ParameterIndex::count>;

    /** The outside services the state code uses: the preset file writer and the
        clipboard. Tests replace them to make writes fail or to keep off the desktop. */
    struct StateIo
    {
        std::function<bool (const juce::XmlElement&, const juce::File&)> writePresetFile;
        std::function<void (const juce::String&)> copyText;
        std::function<juce::String()> pasteText;

        static StateIo system();
    };

    /** What a host chunk holds besides the state element's own attributes. */
    struct ChunkInfo
    {
        juce::String presetName;
        int saveCounter = 0;
        juce::StringArray parameterLocks;
    };

    /** The state of a processor, its parameters (filled in once they exist) and its vowels. */
    ProcessorState (CorvelProcessor& processor, const Parameters& parameters, FormantModel& formantModel);

    /** The state element's tag, "Tessara_SETTINGS". */
    juce::String getStateTag() const;

    /** The state element: every parameter, the flags, the vowel map and the Custom vowels. */
    std::unique_ptr<juce::XmlElement> createStateXml() const;

    /**
        Applies a state element with processing suspended. Anything but a state element
        changes nothing and gives false. A preset (isPreset) leaves "Bypass" and the
        locked parameters alone and converts rates of the older synced scale.
    */
    bool applyStateXml (const juce::XmlElement* element, bool isPreset);

    /** The host chunk's element: the state element with what the chunk holds besides. */
    std::unique_ptr<juce::XmlElement> createChunkXml (const ChunkInfo& info) const;

    /** The state element of a host chunk, or nullptr for anything that is not one. */
    std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes) const;

    /** What a chunk's state element holds besides the state; the caller holds the callback lock. */
    ChunkInfo getChunkInfo (const juce::XmlElement& chunk) const;

    void copyStateToClipboard();

    /** Applies the clipboard's text when it is a state element; false otherwise. */
    bool pasteStateFromClipboard();

    /** Writes the state as a preset file; "" on success, else the error text to show. */
    juce::String savePresetFile (const juce::File& file);

    /** Applies a preset file; false, changing nothing, when it does not load. */
    bool loadPresetFile (const juce::String& path);

    /** Applies the factory bank's initial preset, which then gives every parameter its
        default, and gives its path; without a usable one, applies the built-in defaults
        and gives "". */
    juce::String loadInitialPreset();

    void setStateIo (StateIo newIo) { stateIo = std::move (newIo); }

    //==============================================================================
    int getLegacyRateBits() const noexcept { return legacyRateBits.load (std::memory_order_relaxed); }
    bool isExtendRate() const noexcept { return extendRate.load (std::memory_order_relaxed); }
    bool isExtendSmooth() const noexcept { return extendSmooth.load (std::memory_order_relaxed); }
    bool getHiddenPanel() const noexcept { return hiddenPanel.load (std::memory_order_relaxed); }
    void setExtendRate (bool shouldExtend) noexcept { extendRate.store (shouldExtend); }
    void setExtendSmooth (bool shouldExtend) noexcept { extendSmooth.store (shouldExtend); }
    void setHiddenPanel (bool shouldHide) noexcept { hiddenPanel.store (shouldHide); }

private:
    /** A chunk's "Preset" text as the current preset: a path only when it names a
        preset file inside the presets folder, otherwise just the preset's name. */
    juce::String presetNameFromChunk (const juce::String& text) const;

    CorvelProcessor& processor;
    const Parameters& parameters;
    FormantModel& model;

    std::atomic<bool> hiddenPanel { false };
    std::atomic<int> legacyRateBits { 0 };
    std::atomic<bool> extendRate { false }, extendSmooth { false };

    StateIo stateIo = StateIo::system();

    JUCE_DECLARE_NON_COPYABLE (ProcessorState)
};

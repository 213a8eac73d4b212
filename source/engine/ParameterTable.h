#pragma once

#include "engine/ChoiceTables.h"
#include "engine/ParameterIndex.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/**
    One row per parameter, by index: its name, default, kind, and how its values read as
    text and typed texts as values. Changing how a parameter is shown changes its row.
*/
namespace ParameterTable
{
/** How the host sees a parameter: only the boolean one is discrete, with two steps. */
enum class Kind
{
    continuous,
    choice,
    toggle,
    boolean
};

/** What the texts depend on besides the parameter's own value. */
struct Context
{
    int vowelCount = 6;
    int legacyRateBits = 0; // the LFO columns on the older 14-rate scale (drift 1, emphasis 2, vowel 4)
    bool extendRate = false;
    int syncBits = 0; // the LFO columns whose Sync parameter reads 0.5 or more
};

/** A typed text, read once for every row that reads it. */
struct TypedText
{
    explicit TypedText (const juce::String& text);

    juce::String text, trimmed, lower;
    float number; // the leading number, 0 when there is none
    bool hasNumber; // whether the text begins with a number (after spaces and a sign)
};

/** A typed text's value, or nothing when the text leaves the value as it is. */
using TypedValue = std::optional<float>;

struct Row
{
    const char* name;
    float defaultValue;
    Kind kind;
    juce::String (*text) (int index, float value, const Context&);
    TypedValue (*valueForText) (int index, const TypedText&, const Context&);
    const ChoiceTables::Table* choices = nullptr; // the bands of a choice parameter
};

const Row& getRow (int index) noexcept;

juce::String getText (int index, float value, const Context& context);
TypedValue getValueForText (int index, const juce::String& text, const Context& context);
} // namespace ParameterTable

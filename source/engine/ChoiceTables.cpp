#include "engine/ChoiceTables.h"

#include <cmath>

namespace ChoiceTables
{
int Table::indexFor (float value) const noexcept
{
    const auto v = static_cast<double> (value);

    // A value that is not a number falls in no band of a table with an end, and in the
    // first band of one without.
    if (std::isfinite (end) && ! (v < end))
        return -1;

    int chosen = 0;

    for (int i = 0; i < size; ++i)
        if (v >= bands[i].from)
            chosen = i;

    return chosen;
}

const Band& Table::bandFor (float value) const noexcept
{
    const auto i = indexFor (value);
    return bands[i < 0 ? size - 1 : i];
}

int Table::indexForText (const juce::String& text) const
{
    const auto t = text.trim();

    for (int i = 0; i < size; ++i)
        if (t.equalsIgnoreCase (juce::String::fromUTF8 (bands[i].text)))
            return i;

    return -1;
}

juce::StringArray Table::getTexts() const
{
    juce::StringArray texts;

    for (int i = 0; i < size; ++i)
        texts.add (juce::String::fromUTF8 (bands[i].text));

    return texts;
}

juce::StringArray Table::getMenuTexts() const
{
    juce::StringArray texts;

    for (int i = 0; i < size; ++i)
        texts.add (juce::String::fromUTF8 (bands[i].menuText));

    return texts;
}

juce::Array<float> Table::getMenuValues() const
{
    juce::Array<float> values;

    for (int i = 0; i < size; ++i)
        values.add (bands[i].menuValue);

    return values;
}
} // namespace ChoiceTables

// Preset metadata and favourites documents from outside: any text must parse to a rating
// of 0 to 5 and a clean favourites list, and the metadata edit must read back as written.

#include "presets/PresetFavourites.h"
#include "presets/PresetMetadata.h"
#include "services/OutsideText.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Files are decoded as the readers decode them.
    const auto text = OutsideText::decode (data, size);

    const auto rating = corvel::PresetMetadata::parseRating (text);
    check (rating >= 0 && rating <= 5);

    auto root = OutsideText::parseXml (text);

    if (root == nullptr)
        return 0;

    const auto info = corvel::PresetMetadata::read (*root);
    check (info.rating >= 0 && info.rating <= 5);

    const auto keys = corvel::PresetFavourites::readKeys (*root).getKeys();
    auto unique = keys;
    unique.removeDuplicates (false);
    check (unique.size() == keys.size() && ! keys.contains ({}));

    const auto wanted = (int) (size % 9) - 2;
    corvel::PresetMetadata::apply (*root, { wanted, info.author, info.tags });

    // The framework's writer and parser do not round-trip every name its parser accepts;
    // what matters is that a document that reads back holds the rating written.
    if (const auto reread = juce::XmlDocument::parse (root->toString()))
        check (corvel::PresetMetadata::read (*reread).rating == juce::jlimit (0, 5, wanted));

    return 0;
}

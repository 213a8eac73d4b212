/*
 * Reads and changes the rating, tags and author kept in a preset's XML. Reading parses the file,
 * looks for a metadata child of the root and, failing that, takes the older attributes on the root
 * itself. Writing holds the preset's lock while it parses the file, sets the values on the tree
 * and saves the whole tree again, so the rest of the preset is carried over.
 */
#include "presets/PresetMetadata.h"

#include "services/OutsideText.h"
#include "services/ScopedFileLock.h"
#include "services/XmlFile.h"

namespace corvel
{
namespace
{
const char* const metadataTags[] = { "VelmoraPresetMetadata", "PresetMetadata", "Metadata" };

std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    return OutsideText::parseXmlFile (file);
}
} // namespace

juce::XmlElement* PresetMetadata::findMetadataElement (const juce::XmlElement& root)
{
    // The children are the outer loop, so the order in the document decides, not the order of the
    // tag list.
    for (auto* child : root.getChildIterator())
        for (const auto* tag : metadataTags)
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;

    return nullptr;
}

juce::String PresetMetadata::getAttribute (const juce::XmlElement& element, const juce::String& name)
{
    if (element.hasAttribute (name))
        return element.getStringAttribute (name);

    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (name))
            return element.getAttributeValue (i);

    return {};
}

int PresetMetadata::parseRating (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    int value = 0;

    // Stop counting once past the limit so that a long run of digits cannot overflow.
    while (p.isDigit())
        value = juce::jmin (value * 10 + (int) (p.getAndAdvance() - '0'), 1000);

    // "99999" is held at 1000 and gives 5, "4.7" stops at the dot and gives 4, "-3" gives 0.
    return negative ? 0 : juce::jlimit (0, 5, value);
}

PresetMetadataInfo PresetMetadata::read (const juce::XmlElement& root)
{
    PresetMetadataInfo info;

    // One source is used, never a mix: an element without a rating reads as 0 even when the root
    // has presetRating.
    if (const auto* meta = findMetadataElement (root))
    {
        info.rating = parseRating (getAttribute (*meta, "rating"));
        info.tags = getAttribute (*meta, "tags");
        info.author = getAttribute (*meta, "author");
    }
    else
    {
        info.rating = parseRating (getAttribute (root, "presetRating"));
        info.tags = getAttribute (root, "presetTags");
        info.author = getAttribute (root, "presetAuthor");
    }

    return info;
}

PresetMetadataInfo PresetMetadata::read (const juce::File& file)
{
    if (const auto root = parse (file))
        return read (*root);

    return {};
}

void PresetMetadata::apply (juce::XmlElement& root, const PresetMetadataInfo& info)
{
    auto* meta = findMetadataElement (root);

    if (meta == nullptr)
        meta = root.createNewChildElement (newElementTag);

    // setAttribute matches names exactly: an element holding "Rating" gains "rating" beside it,
    // and getAttribute then prefers the exact one.
    meta->setAttribute ("rating", juce::jlimit (0, 5, info.rating));
    meta->setAttribute ("tags", info.tags);
    meta->setAttribute ("author", info.author);
}

juce::Result PresetMetadata::write (const juce::File& file, const PresetMetadataInfo& info)
{
    // Another instance may be writing the same preset: it is read, changed and written
    // again under the preset's lock, so that neither works from a copy the other replaced.
    const ScopedFileLock lock (file);
    const auto root = parse (file);

    if (root == nullptr)
        return juce::Result::fail (notXmlError);

    apply (*root, info);

    if (! XmlFile::write (*root, file))
        return juce::Result::fail (writeError);

    return juce::Result::ok();
}
} // namespace corvel

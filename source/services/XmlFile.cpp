/*
 * Saves an XML element, or bytes that are already a document, through the same
 * FileAccess::replaceWithData call and passes its success on.
 */
#include "services/XmlFile.h"

#include "services/FileAccess.h"

namespace XmlFile
{
bool write (const juce::XmlElement& element, const juce::File& file)
{
    const auto text = element.toString (juce::XmlElement::TextFormat());
    return writeBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), file);
}

bool writeBytes (const void* data, size_t numBytes, const juce::File& file)
{
    return FileAccess::replaceWithData (file, data, numBytes);
}
} // namespace XmlFile

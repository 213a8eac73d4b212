#include "uikit/CorvelTypefaces.h"

#include <BinaryData.h>

namespace corvel
{
namespace
{
/**
    Holds the two faces from their first use until JUCE shuts down (the last plug-in
    instance of the process closing), so that they go before the framework's own
    bookkeeping of the glyphs they cache.
*/
class EmbeddedFaces : private juce::DeletedAtShutdown
{
public:
    EmbeddedFaces()
        : regular (juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansRegular_ttf,
                                                            (size_t) BinaryData::OpenSansRegular_ttfSize))
        , bold (juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansBold_ttf,
                                                         (size_t) BinaryData::OpenSansBold_ttfSize))
    {
        jassert (regular != nullptr && bold != nullptr);
    }

    ~EmbeddedFaces() override { clearSingletonInstance(); }

    // The singleton's creation is guarded by a lock: concurrent first calls make one.
    JUCE_DECLARE_SINGLETON (EmbeddedFaces, false)

    const juce::Typeface::Ptr regular, bold;
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedFaces)
} // namespace

juce::Typeface::Ptr CorvelTypefaces::getRegular()
{
    return EmbeddedFaces::getInstance()->regular;
}

juce::Typeface::Ptr CorvelTypefaces::getBold()
{
    return EmbeddedFaces::getInstance()->bold;
}

juce::Font CorvelTypefaces::regular (float height)
{
    return juce::Font (getRegular()).withHeight (height);
}

juce::Font CorvelTypefaces::bold (float height)
{
    return juce::Font (getBold()).withHeight (height);
}

bool CorvelTypefaces::isEmbeddedName (const juce::String& typefaceName)
{
    // The family's own name is routed too, so that restyling a font made from an
    // embedded face (say, making it bold) stays on the embedded faces instead of
    // falling back to whatever the system has under that name.
    return typefaceName == juce::Font::getDefaultSansSerifFontName() || typefaceName == knobFontName
           || typefaceName == getRegular()->getName();
}

juce::Typeface::Ptr CorvelTypefaces::findEmbeddedFaceFor (const juce::Font& font)
{
    if (! isEmbeddedName (font.getTypefaceName()))
        return nullptr;

    const auto exactlyBold = font.getStyleFlags() == juce::Font::bold;
    return exactlyBold ? getBold() : getRegular();
}
} // namespace corvel

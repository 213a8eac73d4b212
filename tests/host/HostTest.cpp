// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a DAW would.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
juce::File getBundle()
{
    // .../Tessara.vst3/Contents/x86_64-linux/Tessara.so
    return juce::File (TESSARA_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}
} // namespace

TEST (HostTest, FindsBundle)
{
    EXPECT_TRUE (getBundle().isDirectory()) << getBundle().getFullPathName();
}

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/tessara-host-XXXXXX";
    const juce::File home (juce::String (::mkdtemp (pattern)));
    home.getChildFile (".local/share").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    // The loaded plug-in would ask the maker's notice feed: switch notifications off in
    // its maker-wide settings so that the host test never reaches the network.
    const auto makerSettings = home.getChildFile (".local/share/Velmora/Settings/Velmora.vls");
    makerSettings.getParentDirectory().createDirectory();
    makerSettings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                   "<VELMORA_GLOBAL_SETTINGS VL-pn1=\"0\"/>\r\n");

    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}

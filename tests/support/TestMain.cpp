// Entry point of every unit-test binary: each run gets a fresh HOME and XDG_DATA_HOME
// so that no test reads or writes real user data, and JUCE's message manager exists
// for the whole run.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <cstdlib>

namespace
{
juce::File makeFreshHome()
{
    char pattern[] = "/tmp/tessara-test-XXXXXX";
    const auto* dir = ::mkdtemp (pattern);
    return juce::File (juce::String (dir != nullptr ? dir : "/tmp/tessara-test"));
}

int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto home = makeFreshHome();
    const auto dataHome = home.getChildFile (".local/share");
    dataHome.createDirectory();

    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    // As a JUCE application does: an X error (say, no window manager) must not end the run.
    ::XSetErrorHandler (ignoreXErrors);

    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    home.deleteRecursively();
    return result;
}

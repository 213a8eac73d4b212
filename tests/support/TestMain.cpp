// Entry point of every unit-test binary: each run gets a fresh HOME and XDG_DATA_HOME
// so that no test reads or writes real user data, JUCE's message manager exists for
// the whole run, and no processor reaches the network. Every test starts on an empty
// HOME, whether CTest runs it in a process of its own or the whole binary runs at once.

#include "services/PluginNotifications.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <X11/Xlib.h>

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

/** Empties HOME before each test, so that no test sees the settings or presets an
    earlier test of the same process wrote. */
class FreshHomeForEachTest : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshHomeForEachTest (juce::File homeFolder)
        : home (std::move (homeFolder))
    {
    }

    void OnTestStart (const ::testing::TestInfo&) override
    {
        for (const auto& entry : home.findChildFiles (juce::File::findFilesAndDirectories, false))
            entry.deleteRecursively();

        home.getChildFile (".local/share").createDirectory();
    }

private:
    juce::File home;
};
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

    // Every processor checks the notice feed when it is built: in tests it asks a closed
    // local port, never the network (nor a proxy). Tests of the download start servers of
    // their own.
    corvel::PluginNotifications::setDefaultFeedAddress ("http://127.0.0.1:9/");
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshHomeForEachTest (home));

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    home.deleteRecursively();
    return result;
}

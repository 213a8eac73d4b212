// Entry point of every unit-test binary: each test gets a fresh HOME and XDG_DATA_HOME
// of its own, so that no test reads or writes real user data or sees another test's
// files (also when the whole binary runs in one process), JUCE's message manager exists
// for the whole run, and no processor reaches the network.

#include "services/PluginNotifications.h"
#include "support/ChildTestProcess.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <X11/Xlib.h>

namespace
{
juce::File makeFreshFolder()
{
    char pattern[] = "/tmp/tessara-test-XXXXXX";
    const auto* dir = ::mkdtemp (pattern);
    return juce::File (juce::String (dir != nullptr ? dir : "/tmp/tessara-test"));
}

void useHome (const juce::File& home)
{
    const auto dataHome = home.getChildFile (".local/share");
    dataHome.createDirectory();

    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
}

/** Points HOME and XDG_DATA_HOME at a new folder below the run's folder for every test. */
class FreshHomePerTest : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshHomePerTest (juce::File runFolder)
        : base (std::move (runFolder))
    {
    }

    void OnTestStart (const ::testing::TestInfo&) override
    {
        home = base.getNonexistentChildFile ("test", {}, false);
        home.createDirectory();
        useHome (home);
    }

    void OnTestEnd (const ::testing::TestInfo&) override { home.deleteRecursively(); }

private:
    juce::File base, home;
};

int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // A test run again as a child process (ChildTestProcess) shares its parent's folders.
    const auto isChild = testsupport::childTestRole() != nullptr;
    const auto runFolder = isChild ? juce::File() : makeFreshFolder();

    if (! isChild)
        useHome (runFolder);

    // As a JUCE application does: an X error (say, no window manager) must not end the run.
    ::XSetErrorHandler (ignoreXErrors);

    // Every processor checks the notice feed when it is built: in tests it asks a closed
    // local port, never the network (nor a proxy). Tests of the download start servers of
    // their own.
    corvel::PluginNotifications::setDefaultFeedAddress ("http://127.0.0.1:9/");
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    ::testing::InitGoogleTest (&argc, argv);

    if (! isChild)
        ::testing::UnitTest::GetInstance()->listeners().Append (new FreshHomePerTest (runFolder));

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    if (! isChild)
        runFolder.deleteRecursively();

    return result;
}

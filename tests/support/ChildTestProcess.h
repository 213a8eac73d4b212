#pragma once

// Two instances of the plug-in in two processes: a test runs itself again in child
// processes (the same binary, filtered to that one test), each with a role that the
// test's body asks for. The children share the test's HOME and data folder.
//
//     if (const auto* role = testsupport::childTestRole())
//         return writeAsChild (role);             // in a child
//
//     testsupport::ChildTestProcess a ("a"), b ("b");
//     EXPECT_TRUE (a.succeeded()) << a.getOutput();

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport
{
inline constexpr const char* childRoleVariable = "TESSARA_TEST_CHILD";

/** The role given to this process by ChildTestProcess, or nullptr in a test's own process. */
inline const char* childTestRole()
{
    const auto* role = std::getenv (childRoleVariable);
    return role != nullptr && *role != 0 ? role : nullptr;
}

/** The file the children wait for before they start, so that they run at the same time. */
inline juce::File childStartSignal()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("children-go");
}

/** In a child: waits until the parent says go (at most 20 s). */
inline void waitForChildStartSignal()
{
    for (int i = 0; i < 4000 && ! childStartSignal().exists(); ++i)
        juce::Thread::sleep (5);
}

/** In the parent: lets every child started so far go. */
inline void startChildren()
{
    childStartSignal().create();
}

/** The current test, run again in a child process with a role. */
class ChildTestProcess
{
public:
    explicit ChildTestProcess (const juce::String& role)
        : output (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getNonexistentChildFile ("child-" + role, ".log", false))
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        const std::string roleSetting = std::string (childRoleVariable) + "=" + role.toStdString();

        std::vector<std::string> environment;

        for (auto** e = environ; *e != nullptr; ++e)
            if (std::string (*e).rfind (std::string (childRoleVariable) + "=", 0) != 0)
                environment.emplace_back (*e);

        environment.push_back (roleSetting);

        std::vector<char*> envp, argv;

        for (auto& e : environment)
            envp.push_back (e.data());

        envp.push_back (nullptr);

        std::string program = "/proc/self/exe";
        auto filterArgument = filter;
        argv = { program.data(), filterArgument.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions,
                                          STDOUT_FILENO,
                                          output.getFullPathName().toRawUTF8(),
                                          O_WRONLY | O_CREAT | O_TRUNC,
                                          0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

        if (::posix_spawn (&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~ChildTestProcess() { wait(); }

    ChildTestProcess (const ChildTestProcess&) = delete;
    ChildTestProcess& operator= (const ChildTestProcess&) = delete;

    /** Waits for the child to end; true when its test passed. */
    bool succeeded()
    {
        wait();
        return status == 0;
    }

    /** What the child printed. */
    juce::String getOutput() const { return output.loadFileAsString(); }

private:
    void wait()
    {
        if (pid <= 0)
            return;

        int raw = 0;

        while (::waitpid (pid, &raw, 0) < 0 && errno == EINTR)
        {
        }

        status = WIFEXITED (raw) ? WEXITSTATUS (raw) : 128 + (WIFSIGNALED (raw) ? WTERMSIG (raw) : 0);
        pid = 0;
    }

    juce::File output;
    pid_t pid = -1;
    int status = -1;
};
} // namespace testsupport

// storytool play around the chapter: a script played with a content folder's assets,
// and a run that is interrupted or timed out leaving nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::RunCommand;

class StorytoolPlayRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tool = fs::path(std::getenv("STORYGAME_BUILD")) / "app/storytool/storytool";
        content = fs::path(std::getenv("STORYGAME_BUILD")) / "content";
        ASSERT_TRUE(fs::exists(tool)) << tool;
        // The folder has to exist before a run, and is_empty throws for a path that does not.
        fs::create_directories(temp);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }
    // The play command line; its temporary folders go to `temp`.
    std::string Play(const fs::path& script, const std::string& extra) {
        // env sets the variable as a command of its own, so the line also works behind the exec
        // that Start puts before it, where a bare assignment would be taken for the program's
        // name.
        return "env TMPDIR=" + Quote(temp.string()) + " " + Quote(tool.string()) +
               " play --script " + Quote(script.string()) + " --data " +
               Quote((folder.Path() / "data").string()) + " --book 7 --chapter 1 " + extra;
    }
    bool TempIsEmpty() { return fs::is_empty(temp); }

    enginetest::TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    fs::path temp = folder.Path() / "tmp";
    fs::path tool, content;
};

const char* kFigures = R"([
{"command":"characterspawn","commandValue":"Mia","content":"4"},
{"command":"character","commandValue":"Mia","content":"Hi."},
{"command":"completechapter"}])";

TEST_F(StorytoolPlayRunTest, AScriptPlaysWithTheFiguresOfAContentFolder) {
    fs::path script = Write("figures.json", kFigures);
    auto withContent =
        RunCommand(Play(script, "--state --content " + Quote(content.string())) + " 2>&1");
    EXPECT_EQ(withContent.status, 0) << withContent.output;
    EXPECT_NE(withContent.output.find("state\tfigure\tmia\toutfit1\t"), std::string::npos)
        << withContent.output;
    EXPECT_EQ(withContent.output.find("warning"), std::string::npos) << withContent.output;
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_TRUE(fs::exists(content / "catalogue.json") && !fs::is_empty(content / "Characters"))
        << "removing the run's folder leaves the linked content alone";

    // The first run completed the chapter in this data folder; the second has to start as a new
    // player.
    fs::remove_all(folder.Path() / "data");
    auto alone = RunCommand(Play(script, "--state") + " 2>&1");
    EXPECT_EQ(alone.status, 0) << alone.output;
    EXPECT_NE(alone.output.find("storytool play: warning: \"mia\" stands in as an empty figure: "
                                "its skeleton did not load from the asset catalogue\n"),
              std::string::npos)
        << alone.output;
    EXPECT_TRUE(TempIsEmpty());
}

// Starts `command` with stdout and stderr on a pipe; the caller reads and waits.
struct Child {
    // These defaults are what Start returns when no pipe could be made, so the caller checks both
    // before using them.
    pid_t pid = -1;
    FILE* out = nullptr;
};
Child Start(const std::string& command) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // exec replaces the shell with the command, so the pid returned is that of the tool and a
        // signal sent to it does not stop at the shell.
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit leaves without flushing the output
        // buffers copied from the test process or running its exit handlers.
        _exit(127);
    }
    // The parent must give up its own write end, or reading would never reach the end of the pipe
    // after the child has exited.
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

TEST_F(StorytoolPlayRunTest, AnInterruptedRunCleansUpAndExits) {
    fs::path loop = Write("loop.json", R"([
{"command":"tag","content":"a"},
{"command":"narrator","content":"again"},
{"command":"jump","content":"a"}])");
    struct Case {
        int signal;
        int status;
        const char* name;
    };
    // The expected statuses are 128 plus the signal number: 128 + 15 = 143 and 128 + 2 = 130.
    for (const Case& c : {Case{SIGTERM, 143, "SIGTERM"}, Case{SIGINT, 130, "SIGINT"}}) {
        SCOPED_TRACE(c.name);
        // The limit is set so high that the signal, not the line count, ends the loop.
        Child child = Start(Play(loop, "--max-lines 100000000"));
        ASSERT_GT(child.pid, 0);
        ASSERT_NE(child.out, nullptr);
        char line[256];
        // The first line shows the run is under way; the signal comes while it loops.
        // (The second run resumes, and the resume logs what it cannot find.)
        do ASSERT_NE(fgets(line, sizeof line, child.out), nullptr);
        while (testsupport::IsLogLine(line));
        EXPECT_STREQ(line, "1\tsay\t\tagain\n");
        kill(child.pid, c.signal);
        // Reads until the child closes the pipe, so that it cannot block on a full one while the
        // test waits for it. What remains in rest is the last line, the tool's own message.
        std::string rest;
        while (fgets(line, sizeof line, child.out)) rest = line;
        fclose(child.out);
        int raw = 0;
        ASSERT_EQ(waitpid(child.pid, &raw, 0), child.pid);
        // A process ended by the signal itself has no exit status; a normal exit shows that the
        // tool caught the signal and had the chance to clean up.
        ASSERT_TRUE(WIFEXITED(raw)) << "killed by the signal instead of stopping";
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        EXPECT_EQ(rest.rfind(std::string("storytool play: interrupted by ") + c.name, 0), 0u)
            << rest;
        EXPECT_TRUE(TempIsEmpty()) << "the temporary content folder is removed";
    }
}

}  // namespace

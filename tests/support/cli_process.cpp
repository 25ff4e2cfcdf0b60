/*
 * Launches the command-line tool as a child process and gathers its exit status and output. Start
 * builds the environment and argument list, points the child's standard streams at files and
 * returns the pid; Finish waits for that pid and reads the files back. Runs share the same error
 * file and, by default, the same output file, which the next Start truncates, so one run has to be
 * finished before another begins.
 */
#include "tests/support/cli_process.h"

#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char **environ;

namespace vexlor::test {

CliProcess::CliProcess(const ScratchDir &dir) : dir_(dir) {
    env_["XDG_STATE_HOME"] = dir.File("state");
    // The shell's own defaults of the line and of the help's width do not reach a test's runs (an
    // empty variable counts as unset); a test that wants one sets it.
    for (const char *name : {"VEXLOR_PORT", "VEXLOR_BAUD", "VEXLOR_SLAVE", "COLUMNS"})
        env_[name] = "";
}

std::string CliProcess::ExecutablePath() {
    if (const char *env = std::getenv("VEXLORCTL"); env && *env)
        return env;
    return std::string(VEXLOR_BUILD_DIR) + "/cli/vexlorctl";
}

pid_t CliProcess::Start(const std::vector<std::string> &args, const std::string &stdinPath) {
    std::vector<std::string> envText;
    for (char **e = environ; *e; ++e) {
        const char *eq = std::strchr(*e, '=');
        // An inherited variable is dropped when env_ has the same name, so the child sees one
        // value for it. An entry without "=" is passed on unchanged.
        if (!eq || env_.count(std::string(*e, static_cast<std::size_t>(eq - *e))) == 0)
            envText.emplace_back(*e);
    }
    for (const auto &[name, value] : env_)
        envText.push_back(name + "=" + value);
    // These pointers refer to the strings in envText, which must not change or go away before
    // posix_spawn returns.
    std::vector<char *> envp;
    for (auto &e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argvText = runner_;
    // With a runner, argv[0] is the runner. posix_spawn does not search PATH, so its first element
    // has to be a path.
    argvText.push_back(ExecutablePath());
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
    const std::string out = stdoutPath_.empty() ? outPath() : stdoutPath_;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

CliRun CliProcess::Finish(pid_t pid) {
    CliRun run;
    int status = 0;
    // A failed Start gives -1, which waitpid would take as "any child"; the pid check prevents
    // that. A run ended by a signal also keeps exitCode at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.out = stdoutPath_.empty() ? ReadWholeFile(outPath()) : std::string();
    run.err = ReadWholeFile(errPath());
    return run;
}

std::string ReadWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> WithPlaceholders(const std::vector<std::string> &args,
                                          const std::map<std::string, std::string> &values) {
    std::vector<std::string> out;
    for (const std::string &a : args) {
        // Only a whole argument matches: with the key "@LINE", "--port=@LINE" stays as it is.
        const auto value = values.find(a);
        out.push_back(value == values.end() ? a : value->second);
    }
    return out;
}

std::string FreshSimParameterFile() {
    ScratchDir dir;
    CliProcess cli{dir};
    SimProcess sim;
    const CliRun run = cli.Run({"--port", sim.devicePath(), "read", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? run.out : std::string();
}

} // namespace vexlor::test

// Replays the fuzz targets' seed corpora and every input that once broke
// one of them (kept in fuzz/regressions by scripts/fuzz). Each input runs in
// a child process of its own: one that breaks a property, or crashes the
// target, fails the test under its file's name while the others still run.
#include "targets.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using morvo::fuzz::Target;

// Writes the whole text to the descriptor, as far as it is taken.
void write_all(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Runs the target on the input in a child process, so that an input which
// crashes it or aborts ends only its own replay. Gives what went wrong, or
// an empty text when the target returned 0.
std::string verdict_of(Target target, const std::vector<char>& bytes)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return std::string("cannot start a replay: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(pipe_ends[0]);
        int status = 0;
        try {
            const int result = target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            if (result != 0) {
                write_all(pipe_ends[1], "the target returned " + std::to_string(result));
                status = 1;
            }
        } catch (const morvo::fuzz::PropertyBroken& broken) {
            write_all(pipe_ends[1], std::string("property broken: ") + broken.what());
            status = 1;
        } catch (const std::exception& e) {
            write_all(pipe_ends[1], std::string("unexpected exception: ") + e.what());
            status = 1;
        }
        ::_exit(status);
    }
    ::close(pipe_ends[1]);
    std::string told;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = ::read(pipe_ends[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        told.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return std::string("the target was killed by signal ") + ::strsignal(WTERMSIG(status)) + (told.empty() ? "" : ": " + told);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return told.empty() ? "the replay ended with status " + std::to_string(WEXITSTATUS(status)) : told;
    return {};
}

void replay(const std::string& name, Target target)
{
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(MORVO_FUZZ_DIR) / kind / name;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with("."))
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            ASSERT_TRUE(file.is_open()) << entry.path().string() << ": cannot be opened";
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const std::string verdict = verdict_of(target, bytes);
            EXPECT_EQ(verdict, "") << entry.path().string();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs for " << name;
}

}  // namespace

TEST(FuzzReplay, StepText) { replay("step_text", morvo::fuzz::step_text); }
TEST(FuzzReplay, RadiusText) { replay("radius_text", morvo::fuzz::radius_text); }
TEST(FuzzReplay, Construction) { replay("construction", morvo::fuzz::construction); }
TEST(FuzzReplay, MeasurementRows) { replay("measurement_rows", morvo::fuzz::measurement_rows); }

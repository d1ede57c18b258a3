// Where morvo-net writes: every kind of output a user points it at gets the
// bytes, and nothing but a regular file is ever replaced.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool is_root() { return ::geteuid() == 0; }

// Uses lstat rather than stat, so a link is reported as S_IFLNK and not as the kind of its target.
// A path that cannot be examined gives 0, which equals none of the S_IF kinds the tests expect.
mode_t kind_of(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper but not the
// test that called it. The bytes are flushed when `file` goes out of scope, so a tool started
// afterwards sees them.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The files left in a folder, so that no temporary file goes unnoticed.
QStringList entries(const QString& folder)
{
    // Hidden is needed because the tool's temporary names begin with a dot, and System because
    // FIFOs, sockets and device nodes are left out without it. Sorting by name lets the tests
    // compare against a fixed list.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

// Reads whatever arrives on a FIFO or a listening socket, on a thread of
// its own, until the writer closes it.
class Reader {
public:
    // The descriptor is opened on the new thread because both opening a FIFO and accepting a
    // connection block until the other side turns up. Done here, the constructor would hang before
    // the test could start the tool.
    explicit Reader(std::function<int()> open_for_reading)
        : thread_([this, open_for_reading] {
              const int fd = open_for_reading();
              if (fd < 0)
                  return;
              char buffer[65536];
              // Ends on 0, when the writer has closed, and on -1 alike. The second matters for a
              // pseudo-terminal, whose controlling end fails with EIO once the last user of the
              // terminal side is gone.
              for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                  bytes_.append(buffer, n);
              ::close(fd);
          })
    {
    }
    // Joining first makes it sound to read `bytes_` without a lock, and means the call waits until
    // the writer closes. Call it once: a second join would throw.
    QByteArray take()
    {
        thread_.join();
        return bytes_;
    }
    // Covers a test that leaves before take(), since destroying a thread that is still joinable
    // ends the whole process. It waits for the writer just as take() does.
    ~Reader()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    // Must stay declared before `thread_`: members are built in this order, and the thread starts
    // appending here as soon as it is constructed.
    QByteArray bytes_;
    std::thread thread_;
};

// What the trace of the default net looks like, written to standard output.
const QByteArray& default_trace()
{
    // A static local, so the tool is run for it on the first call and the later tests compare
    // against the same bytes.
    static const QByteArray trace = morvo_net({}).out;
    return trace;
}

class Output : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Other users (the in-place case below) must reach the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // An empty reference would let a test pass when the tool had written nothing, so the test
        // body is not run in that case.
        ASSERT_FALSE(default_trace().isEmpty());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // googletest builds a new fixture for each test, so each starts with an empty folder, removed
    // with its contents afterwards.
    QTemporaryDir dir;
};

TEST_F(Output, ANewFileIsWrittenWholeWithNothingLeftBeside)
{
    const ToolRun run = morvo_net({"-o", path("net.trace")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(read_file(path("net.trace")), default_trace());
    EXPECT_EQ(entries(dir.path()), QStringList{"net.trace"});
}

TEST_F(Output, AnExistingFileIsReplacedKeepingItsModeAndTheLinksToIt)
{
    write_file(path("net.trace"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path("net.trace")).constData(), 0640), 0);
    // The target is relative, so it is resolved from the folder the link is in, not from the
    // tool's working directory.
    ASSERT_EQ(::symlink("net.trace", QFile::encodeName(path("link.trace")).constData()), 0);

    const ToolRun run = morvo_net({"-o", path("link.trace")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Replacing the name as given would have put a regular file where the link was; the new bytes
    // must land in its target instead.
    EXPECT_EQ(kind_of(path("link.trace")), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(read_file(path("net.trace")), default_trace());
    struct stat replaced {};
    ASSERT_EQ(::stat(QFile::encodeName(path("net.trace")).constData(), &replaced), 0);
    // The mask drops the bits for the kind of file and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), (QStringList{"link.trace", "net.trace"}));
}

// Written in place, a file would be lost to a full disk or a signal
// halfway: one that cannot be replaced whole is left as it was.
TEST_F(Output, AWritableFileInAFolderTheUserCannotWriteIsLeftAsItWas)
{
    QDir(dir.path()).mkdir("locked");
    const QString file = path("locked/net.trace");
    write_file(file, "old");
    // The file itself is writable by others, so the refusal can come only from the folder, whose
    // write bits are taken away next.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    // The superuser may write any folder: the tool runs as nobody then.
    const ToolRun run = morvo_net_as_ordinary_user({"-o", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), "morvo-net: cannot write " + file.toStdString()
                                         + ": no new file can be made in its folder " + path("locked").toStdString()
                                         + " to replace it whole (Permission denied); it is left as it was\n");
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(entries(path("locked")), QStringList{"net.trace"});
    // Without write permission on the folder, an ordinary user running the tests could not delete
    // the file in it, and the temporary folder would be left behind.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Output, AFifoIsWrittenToItsReaderAndStaysAFifo)
{
    const QByteArray fifo = QFile::encodeName(path("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The name is captured by value because the lambda runs on another thread. The reader is
    // started before the tool, as opening a FIFO to write normally waits for a reader.
    Reader reader([fifo] { return ::open(fifo.constData(), O_RDONLY); });
    const ToolRun run = morvo_net({"-o", path("pipe")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(reader.take(), default_trace());
    EXPECT_EQ(kind_of(path("pipe")), static_cast<mode_t>(S_IFIFO));
}

TEST_F(Output, ACharacterDeviceIsWrittenAndStaysADevice)
{
    // A node of the null device, made here: never a system one.
    if (::mknod(QFile::encodeName(path("null")).constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs CAP_MKNOD): " << std::strerror(errno);
    const ToolRun run = morvo_net({"--format", "png", "-o", path("null")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(kind_of(path("null")), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(entries(dir.path()), QStringList{"null"});
}

TEST_F(Output, AListeningSocketGetsTheBytesAndStaysASocket)
{
    const QByteArray name = QFile::encodeName(path("socket"));
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that the terminating zero fits too; the copy below takes size() + 1 bytes
    // to include it.
    ASSERT_LT(name.size(), static_cast<qsizetype>(sizeof address.sun_path));
    std::memcpy(address.sun_path, name.constData(), name.size() + 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the tool does, so its connection is queued even if the reader's
    // thread has not reached accept yet. The reader closes the accepted connection; the listening
    // descriptor stays the test's to close.
    ASSERT_EQ(::listen(server, 1), 0);
    Reader reader([server] { return ::accept(server, nullptr, nullptr); });
    const ToolRun run = morvo_net({"-o", path("socket")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(reader.take(), default_trace());
    ::close(server);
    EXPECT_EQ(kind_of(path("socket")), static_cast<mode_t>(S_IFSOCK));
}

TEST_F(Output, StandardOutputTakesDashAndItsDeviceName)
{
    for (const char* name : {"-", "/dev/stdout"}) {
        const ToolRun run = morvo_net({"-o", name});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, default_trace()) << name;
    }
    const ToolRun png = morvo_net({"--format", "png", "-o", "/dev/stdout"});
    EXPECT_EQ(png.status, 0);
    EXPECT_TRUE(png.out.startsWith("\x89PNG"));
}

TEST_F(Output, BinaryFormatsAreNotWrittenToATerminal)
{
    // `terminal` stays open across all the runs. Were it closed, the first run to exit would be
    // the terminal's last user, and the reader would stop before the SVG came. Closing it at the
    // end is what lets take() return.
    int terminal = -1, other_end = -1;
    char name[256];
    ASSERT_EQ(::openpty(&other_end, &terminal, name, nullptr, nullptr), 0);
    // What reaches the terminal is read off its other end.
    Reader screen([other_end] { return other_end; });
    for (const char* format : {"png", "pdf"}) {
        const ToolRun run = morvo_net({"--format", format}, {}, name);
        EXPECT_EQ(run.status, 2) << format;
        EXPECT_TRUE(run.err.contains("not writing " + QString(format).toUpper() + " to a terminal"))
            << run.err.toStdString();
    }
    EXPECT_EQ(morvo_net({"--format", "svg"}, {}, name).status, 0);
    ::close(terminal);
    // Searches for a tag instead of comparing whole documents, because a terminal by default turns
    // each line feed into a carriage return and a line feed.
    EXPECT_TRUE(screen.take().contains("<svg"));
}

TEST_F(Output, AFullDiskIsReportedAndTheOldFileKept)
{
    if (!is_root())
        GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
    QDir(dir.path()).mkdir("small");
    const QByteArray small = QFile::encodeName(path("small"));
    // Even the superuser may be denied a mount, in a container for instance, so a failure here
    // skips the test instead of failing it.
    if (::mount("tmpfs", small.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    write_file(path("small/net.png"), "good");
    const ToolRun run = morvo_net({"--target", "paper", "--format", "png", "-o", path("small/net.png")});
    // The folder and the file are read before the unmount, since the contents of a tmpfs go with
    // it. The expectations come after, so the mount is gone whatever they find.
    const QStringList left = entries(path("small"));
    const QByteArray kept = read_file(path("small/net.png"));
    ::umount(small.constData());

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("net.png")) << run.err.toStdString();
    EXPECT_EQ(kept, "good");
    EXPECT_EQ(left, QStringList{"net.png"});
}

// Planes enough for an SVG of several megabytes and a PDF of several
// deflated pieces, which are written to a file as they are made.
QString many_planes(const QTemporaryDir& dir)
{
    QByteArray csv = "dip_direction,dip\n";
    // Row 100 is "340,55": 700 % 360 = 340 and 1 + 1300 % 89 = 55. Directions stay within 0 to 359
    // and dips within 1 to 89. As 7 shares no factor with 360, nor 13 with 89, pairs would repeat
    // only after 360 * 89 = 32040 rows, so all 3000 differ.
    for (int i = 0; i < 3000; ++i)
        csv += QByteArray::number(i * 7 % 360) + "," + QByteArray::number(1 + i * 13 % 89) + "\n";
    const QString name = dir.filePath("planes.csv");
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(csv);
    return name;
}

TEST_F(Output, ALargeDocumentWrittenAsItIsMadeIsTheDocumentAPipeGets)
{
    const QString planes = many_planes(dir);
    for (const QString format : {"svg", "pdf"}) {
        const QStringList figure{"--planes", planes, "--format", format};
        const ToolRun piped = morvo_net(figure + QStringList{"-o", "-"});
        ASSERT_EQ(piped.status, 0) << piped.err.toStdString();
        // More than 1 MiB, which also shows that these documents cannot fit the 1 MiB tmpfs of the
        // disk-full test that uses the same planes.
        ASSERT_GT(piped.out.size(), 1 << 20) << format.toStdString();
        const QString name = path("net." + format);
        const ToolRun filed = morvo_net(figure + QStringList{"-o", name});
        EXPECT_EQ(filed.status, 0) << filed.err.toStdString();
        // Compared inside EXPECT_TRUE so that a mismatch does not print both documents, each over
        // a megabyte.
        EXPECT_TRUE(read_file(name) == piped.out) << format.toStdString();
        QFile::remove(name);
        EXPECT_EQ(entries(dir.path()), QStringList{"planes.csv"});
    }
}

TEST_F(Output, ADiskThatFillsWhileTheDocumentIsMadeLeavesTheOldFile)
{
    if (!is_root())
        GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
    // Made outside the small file system, so the measurements take none of its space.
    const QString planes = many_planes(dir);
    QDir(dir.path()).mkdir("small");
    const QByteArray small = QFile::encodeName(path("small"));
    if (::mount("tmpfs", small.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    for (const QString format : {"svg", "pdf"}) {
        const QString name = path("small/net." + format);
        write_file(name, "good");
        const ToolRun run = morvo_net({"--planes", planes, "-o", name});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "morvo-net: cannot write " + name + ": No space left on device\n");
        EXPECT_EQ(read_file(name), "good");
        EXPECT_EQ(entries(path("small")), QStringList{"net." + format});
        // Gives the space back, and leaves the folder empty for the listing expected in the next
        // round.
        QFile::remove(name);
    }
    ::umount(small.constData());
}

TEST_F(Output, APictureTooLargeToMakeIsReportedAndTheOldFileKept)
{
    write_file(path("net.png"), "good");
    const ToolRun run = morvo_net({"--target", "paper", "--paper", "10000x10000mm", "-o", path("net.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("morvo-net: cannot write " + path("net.png") + ": ")) << run.err.toStdString();
    // 10000 mm at 300 pixels per inch is 10000 / 25.4 * 300 = 118110.2, hence 118110 on each side,
    // or nearly 14 thousand million pixels.
    EXPECT_TRUE(run.err.contains("118110 x 118110 pixels")) << run.err.toStdString();
    EXPECT_EQ(read_file(path("net.png")), "good");
    EXPECT_EQ(entries(dir.path()), QStringList{"net.png"});
}

// A descriptor named as a file is written through, never reopened: what
// the shell opened to append is appended to.
TEST_F(Output, ADescriptorNamedAsAFileIsAppendedToAsTheShellOpenedIt)
{
    // `output` is the name given to -o, and `redirection` the shell operator that opens the
    // matching descriptor for appending.
    struct Case {
        const char* output;
        const char* redirection;
    };
    for (const Case& c : {Case{"/dev/stdout", ">>"}, Case{"/dev/stderr", "2>>"}, Case{"/dev/fd/5", "5>>"},
                          Case{"/proc/self/fd/5", "5>>"}}) {
        write_file(path("log"), "old\n");
        // With sh -c, the first word after the script becomes $0, here the tool, and the rest
        // become "$@". The third case thus runs the tool with 5>>'...log' added. The exec puts the
        // tool in the shell's place, so the status seen is its own.
        const QString script = QString("exec \"$0\" \"$@\" %1'%2'").arg(c.redirection, path("log"));
        const ToolRun run = morvo_net({"-o", c.output}, {"sh", "-c", script});
        EXPECT_EQ(run.status, 0) << c.output << ": " << run.err.toStdString();
        // Truncating or replacing the log would lose "old". In the /dev/stderr case the log also
        // holds whatever the tool says there, so equality shows that it said nothing.
        EXPECT_EQ(read_file(path("log")), "old\n" + default_trace()) << c.output;
    }
    // 9>&- closes descriptor 9 explicitly, so the result does not depend on what the test process
    // happens to have open.
    const ToolRun closed = morvo_net({"-o", "/dev/fd/9"}, {"sh", "-c", "exec \"$0\" \"$@\" 9>&-"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_TRUE(closed.err.contains("cannot write /dev/fd/9: Bad file descriptor")) << closed.err.toStdString();
}

TEST_F(Output, AFileTheUserMayNotWriteIsRefusedAsTheShellRefusesIt)
{
    // The folder lets anyone replace the file; the file's mode does not.
    QDir(dir.path()).mkdir("open");
    ASSERT_EQ(::chmod(QFile::encodeName(path("open")).constData(), 0777), 0);
    const QString file = path("open/net.trace");
    write_file(file, "old");
    // Done after writing, as write_file could not open a read-only file again unless run by the
    // superuser.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);

    const ToolRun run = morvo_net_as_ordinary_user({"-o", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("cannot write " + file + ": Permission denied")) << run.err.toStdString();
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(entries(path("open")), QStringList{"net.trace"});
}

TEST_F(Output, ADanglingLinkMakesTheFileItPointsTo)
{
    QDir(dir.path()).mkdir("nets");
    ASSERT_EQ(::symlink("nets/made.trace", QFile::encodeName(path("link.trace")).constData()), 0);
    const ToolRun run = morvo_net({"-o", path("link.trace")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(kind_of(path("link.trace")), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(read_file(path("nets/made.trace")), default_trace());
    // The link's own folder is not where the new file goes, so leftovers are looked for beside the
    // target.
    EXPECT_EQ(entries(path("nets")), QStringList{"made.trace"});
}

// Starts morvo-net with the signals it handles at their defaults, its
// standard output on /dev/null and its standard error on `error_fd`.
pid_t start_morvo_net(const QStringList& arguments, int error_fd)
{
    // Owns the argument bytes for as long as `argv` points into them. The pointers are taken once
    // the vector is complete, and by reference: those of a loop copy would dangle.
    std::vector<QByteArray> storage{QFile::encodeName(MORVO_NET)};
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The duplicate does not inherit close-on-exec, so standard error survives in the child while
    // the pipe's own two descriptors are closed there.
    posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t handled, none;
    sigemptyset(&handled);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&handled, signal);
    sigemptyset(&none);
    // An ignored signal stays ignored across exec. Under nohup, for instance, SIGHUP would reach
    // the program ignored, and the test of signals would depend on how it was started.
    posix_spawnattr_setsigdefault(&attributes, &handled);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags posix_spawn disregards the default set and the mask given above.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno. Any failure is passed on as
    // -1, which the caller checks for.
    if (posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// A pipe whose buffer is full: whoever writes to it waits.
std::array<int, 2> full_pipe()
{
    // Both ends stay -1 if the pipe cannot be made, and the caller checks the first.
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return ends;
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const char block[4096] = {};
    // Runs while the end is non-blocking, so a full buffer fails the write instead of hanging the
    // test: a 65536-byte pipe takes 16 blocks and refuses the 17th. Blocking mode is then
    // restored, because the flag belongs to the open pipe, which the child shares, and its write
    // has to wait.
    while (::write(ends[1], block, sizeof block) > 0) {
    }
    ::fcntl(ends[1], F_SETFL, 0);
    return ends;
}

// A signal that ends the program while its files are half made removes
// the files beside the outputs (the figure's and the statistics'), keeps
// the old ones, and ends it as the signal would: the shell tells 128 + the
// signal's number. The program is held on its standard error, a full pipe,
// where it tells the step's error before it writes the files.
TEST_F(Output, ASignalRemovesTheTemporaryFileAndEndsTheProgramAsTheSignalWould)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        write_file(path("net.png"), "good");
        write_file(path("stats.json"), "kept");
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // The watch is set before the program starts, so no creation can be missed.
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE), 0);
        const std::array<int, 2> error = full_pipe();
        ASSERT_GE(error[0], 0);

        const pid_t pid = start_morvo_net(
            {"--plane", "120/45", "--stats", path("stats.json"), "--step", "0", "-o", path("net.png")}, error[1]);
        ASSERT_GT(pid, 0);
        // The temporary files beside the outputs appear.
        int created = 0;
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char events[4096];
        pollfd ready{watch, POLLIN, 0};
        // A timeout of 60 seconds or a failed poll also ends the loop, with `created` short of 2.
        while (created < 2 && ::poll(&ready, 1, 60000) == 1) {
            const ssize_t length = ::read(watch, events, sizeof events);
            // One read may return several events. Each is a fixed header followed by `len` bytes
            // of zero-padded name, so a 16-byte header with a 32-byte name moves `at` on by 48. A
            // failed read gives -1 and skips the loop.
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && QByteArray(event->name).startsWith(".morvo-net-"))
                    ++created;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        // Not an ASSERT: the program must still be killed and waited for when the files did not
        // appear.
        EXPECT_EQ(created, 2) << "the temporary files did not appear";
        ::kill(pid, signal);
        int status = 0;
        // The pipe is closed only after the program has ended. With its reading end gone, the
        // blocked write would raise SIGPIPE, and the program could end by that signal instead.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(watch);
        ::close(error[0]);
        ::close(error[1]);

        // The direct parent sees the signal itself, not an exit status: for SIGTERM, 15, where a
        // shell would report 143.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
        EXPECT_EQ(read_file(path("net.png")), "good");
        EXPECT_EQ(read_file(path("stats.json")), "kept");
        EXPECT_EQ(entries(dir.path()), (QStringList{"net.png", "stats.json"})) << "signal " << signal;
    }
}

}  // namespace

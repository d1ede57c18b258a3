// The files one run of morvo-net reads and writes: no output replaces
// another or a file that is read, standard input and output are never
// mistaken for other descriptors, and no output is left half-written.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

class Paths : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Outputs that name another output, or a file that is read, however they
// spell it: refused as a usage error naming both options, before anything
// is read or written.
TEST_F(Paths, AnOutputThatIsAnotherOutputOrAnInputIsRefusedBeforeAnythingIsWritten)
{
    const QByteArray measurements = "120,45\n130,40\n";
    const QString data = written(dir, "data.csv", measurements);
    QDir(dir.path()).mkdir("nets");
    ASSERT_EQ(::symlink("nets/made.png", QFile::encodeName(path("link.png")).constData()), 0);
    // Relative names are the test folder's.
    struct InFolder {
        explicit InFolder(const QString& folder) { QDir::setCurrent(folder); }
        ~InFolder() { QDir::setCurrent(before); }
        QString before = QDir::currentPath();
    } in_folder(dir.path());
    const struct {
        const char* what;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"a new file named twice", {"--plane", "1/2", "-o", "new.png", "--stats", "./new.png"},
         "--stats and -o both name \"./new.png\": the statistics would replace the figure"},
        {"a new file, once by its absolute path", {"--plane", "1/2", "-o", "new.png", "--stats", path("new.png")},
         "--stats and -o both name"},
        {"a dangling link and the file it makes", {"--plane", "1/2", "-o", "link.png", "--stats", "nets/made.png"},
         "--stats and -o both name \"nets/made.png\""},
        {"the statistics over the measurements", {"--planes", data, "--stats", data, "-o", "/dev/null"},
         "--planes reads and --stats writes the same file, \"" + data
             + "\": the statistics would replace the measurements"},
        {"the figure over the measurements", {"--planes", "data.csv", "--contours", "kamb", "-o", data},
         "--planes reads and -o writes the same file, \"" + data + "\": the figure would replace the measurements"},
        {"standard output named twice", {"--plane", "1/2", "--stats", "/dev/stdout", "-o", "-"},
         "--stats and -o both name standard output: the statistics would be mixed into the figure"},
        {"standard output by its descriptor", {"--plane", "1/2", "--stats", "/proc/self/fd/1"},
         "--stats and -o both name standard output"},
        {"standard input read twice", {"--planes", "-", "--lines", "-"},
         "standard input is read once, but --planes - and --lines - both name it"},
        {"an empty output name", {"-o", ""}, "-o takes a file name, or '-' for standard output"},
    };
    for (const auto& c : cases) {
        // Standard output is a pipe of the test's, standard input empty.
        const ToolRun run = morvo_net(c.arguments);
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("morvo-net: " + c.message)) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
        EXPECT_EQ(contents_of(data), measurements) << c.what;
        EXPECT_EQ(entries(dir.path()), (QStringList{"data.csv", "link.png", "nets"})) << c.what;
        EXPECT_TRUE(entries(path("nets")).isEmpty()) << c.what;
    }

    // Told apart, they are written: the null device takes both outputs, and
    // one file may be read as two data sets.
    const ToolRun both = morvo_net({"--planes", data, "--lines", data, "--stats", "/dev/null", "-o", "/dev/null"});
    EXPECT_EQ(both.status, 0) << both.err.toStdString();
    // Standard input from the very file the figure would replace.
    QProcess process;
    process.setStandardInputFile(data);
    process.start(MORVO_NET, {"--planes", "-", "--format", "trace", "-o", data});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("--planes reads and -o writes the same file"));
    EXPECT_EQ(contents_of(data), measurements);
}

struct Spawned {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs morvo-net with some of its standard descriptors closed, or standard
// input on a file; what it writes to the others is kept in files.
// The arguments are passed as the bytes given, whether UTF-8 or not.
Spawned spawn_morvo_net(const QTemporaryDir& dir, const QList<QByteArray>& arguments, bool close_input,
                        bool close_output, const QString& input = {}, bool close_error = false)
{
    std::vector<QByteArray> storage{QFile::encodeName(MORVO_NET)};
    for (const QByteArray& argument : arguments)
        storage.push_back(argument);
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QByteArray out = QFile::encodeName(dir.filePath("spawned.out"));
    const QByteArray err = QFile::encodeName(dir.filePath("spawned.err"));
    const QByteArray in = QFile::encodeName(input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (close_input)
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    else if (!input.isEmpty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.constData(), O_RDONLY, 0);
    if (close_output)
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (close_error)
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<QByteArray> environment_storage;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment_storage.emplace_back(*variable);
    environment_storage.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> environment;
    for (QByteArray& variable : environment_storage)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    Spawned spawned;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environment.data()) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            spawned.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    spawned.out = contents_of(dir.filePath("spawned.out"));
    spawned.err = contents_of(dir.filePath("spawned.err"));
    return spawned;
}

// A closed standard descriptor is never stood in for by a file some library
// opens: standard input closed reads nothing and says so, standard output
// closed is an output that cannot be written; a read error on standard
// input is told with the system's reason, as a file's is.
TEST_F(Paths, StandardInputAndOutputAreReadAndWrittenOnlyWhereTheShellPutThem)
{
    const Spawned no_input = spawn_morvo_net(dir, {"--planes", "-"}, true, false);
    EXPECT_EQ(no_input.status, 2) << no_input.err.toStdString();
    EXPECT_EQ(no_input.err, "morvo-net: cannot read standard input: Bad file descriptor\n");
    EXPECT_TRUE(no_input.out.isEmpty());

    const Spawned no_output = spawn_morvo_net(dir, {"--plane", "120/45", "-o", "-"}, false, true);
    EXPECT_EQ(no_output.status, 1) << no_output.err.toStdString();
    EXPECT_EQ(no_output.err, "morvo-net: cannot write standard output: Bad file descriptor\n");

    // The statistics' table to a closed standard error: not lost unseen,
    // and nothing else written either.
    const Spawned no_error = spawn_morvo_net(dir, {"--plane", "120/45", "--stats", "-"}, false, false, {}, true);
    EXPECT_EQ(no_error.status, 1);
    EXPECT_TRUE(no_error.out.isEmpty());

    const Spawned folder = spawn_morvo_net(dir, {"--planes", "-"}, false, false, dir.path());
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "morvo-net: cannot read standard input: Is a directory\n");
    EXPECT_TRUE(folder.out.isEmpty());

    // The test's own memory at address 0, which no process has mapped:
    // every read of it fails.
    QProcess failing;
    failing.setStandardInputFile("/proc/self/mem");
    failing.start(MORVO_NET, {"--planes", "-"});
    ASSERT_TRUE(failing.waitForFinished(60000));
    EXPECT_EQ(failing.exitCode(), 2);
    EXPECT_EQ(failing.readAllStandardError(), "morvo-net: cannot read standard input: Input/output error\n");
    EXPECT_TRUE(failing.readAllStandardOutput().isEmpty());

    // A folder named as a file is told alike.
    const ToolRun named_folder = morvo_net({"--lines", dir.path()});
    EXPECT_EQ(named_folder.status, 2);
    EXPECT_EQ(named_folder.err, "morvo-net: cannot read " + dir.path() + ": Is a directory\n");
}

// Statistics that cannot be written stop the tool before the figure
// replaces its file.
TEST_F(Paths, StatisticsThatCannotBeWrittenLeaveTheFigureAsItWas)
{
    const QString figure = written(dir, "figure.png", "good");
    const ToolRun run = morvo_net({"--plane", "120/45", "--stats", "/dev/full", "-o", figure});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "morvo-net: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(contents_of(figure), "good");
    EXPECT_EQ(entries(dir.path()), QStringList{"figure.png"});

    // Into a pipe, the figure is not written either.
    const ToolRun piped = morvo_net({"--plane", "120/45", "--stats", "/dev/full"});
    EXPECT_EQ(piped.status, 1);
    EXPECT_TRUE(piped.out.isEmpty());
}

// A data set's name, from its file or from --name, holding bytes that are
// not UTF-8 and control characters: every format that holds text gets valid
// UTF-8 without the controls, read back by a real parser.
TEST_F(Paths, NamesAreValidTextInEveryFormat)
{
    // A file whose name is not UTF-8, made with the bytes themselves.
    const QByteArray data = QFile::encodeName(dir.path()) + "/bed\xff\x01" "ding.csv";
    const int fd = ::open(data.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "120,45\n", 7), 7);
    ::close(fd);
    const QString file_shown = QString::fromUtf8("bed\xEF\xBF\xBD" "ding.csv (1)");
    const QByteArray bad_name = "S0 \xff\xfe" "a\x1b[31m\x7f";
    const QString shown = QString::fromUtf8("S0 \xEF\xBF\xBD\xEF\xBF\xBD" "a[31m (1)");

    for (const QString& format : {QString("svg"), QString("trace"), QString("pdf")}) {
        const QString out = path("figure." + format);
        const Spawned run = spawn_morvo_net(dir, {"--target", "paper", "--planes", data, "--plane", "10/20", "--name",
                                                  bad_name, "--legend", "-o", QFile::encodeName(out)},
                                            false, false);
        ASSERT_EQ(run.status, 0) << format.toStdString() << ": " << run.err.toStdString();
        QByteArray text = contents_of(out);
        if (format == "svg") {
            QXmlStreamReader xml(text);
            QString all;
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::Characters)
                    all += xml.text();
            }
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            EXPECT_TRUE(all.contains(shown)) << all.toStdString();
            EXPECT_TRUE(all.contains(file_shown)) << all.toStdString();
            continue;
        }
        if (format == "pdf") {
            QProcess words;
            words.start("pdftotext", {out, "-"});
            ASSERT_TRUE(words.waitForFinished(60000));
            EXPECT_EQ(words.exitCode(), 0);
            EXPECT_TRUE(words.readAllStandardError().isEmpty());
            text = words.readAllStandardOutput();
        }
        const QString decoded = QString::fromUtf8(text);
        EXPECT_EQ(decoded.toUtf8(), text) << format.toStdString() << ": not valid UTF-8";
        EXPECT_TRUE(decoded.contains(shown)) << format.toStdString();
        EXPECT_TRUE(decoded.contains(file_shown)) << format.toStdString();
        for (const QChar c : decoded)
            EXPECT_TRUE(c == '\n' || c == '\f' || c.unicode() >= 0x20) << format.toStdString() << ": control "
                                                                        << static_cast<int>(c.unicode());
    }
}

}  // namespace

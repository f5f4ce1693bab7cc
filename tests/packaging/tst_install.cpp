/*
 * Installs the build once into a temporary prefix and then tests the resulting tree by reading its
 * files and by running outside tools and the installed command-line program on it. initTestCase
 * has to succeed first: it fills m_prefix with the installed tree and m_files with a merged MIME
 * database, and points XDG_DATA_DIRS at the latter. The later tests take their paths from share()
 * and cli(), and two of them also write sample files into m_files. Each function ending in _data
 * supplies the rows for the test of the same name.
 */
#include "core/db/DatabaseFile.h"
#include "support/RunProgram.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The desktop entry, metainfo, MIME package and icons all carry this id in their file names, and
// the entry's Icon line repeats it, so it can only change together with them.
const QString kAppId = u"com.morrowell.Ventarel"_s;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// content check in the caller.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives an empty string when gzip fails, which the caller has to check before it searches the
// text.
QString unpacked(const QString& gzipPath)
{
    const ProgramRun r = runProgram(u"gzip"_s, {u"-dc"_s, gzipPath});
    return r.exitCode == 0 ? r.out : QString();
}

// Width and height from a PNG's IHDR chunk.
QSize pngSize(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each of width and height. That puts the width at offset 16 and the height at 20, both
    // big-endian.
    const QByteArray head = f.read(24);
    // A short or foreign file yields the default QSize, which is -1 by -1 and so equals no
    // expected icon size.
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    return QSize(int(qFromBigEndian<quint32>(head.constData() + 16)),
                 int(qFromBigEndian<quint32>(head.constData() + 20)));
}

} // namespace

// Installs the build into a temporary prefix, as a package would, and checks what a desktop
// reads from it: every file in place, accepted by the desktop's own validators, and working.
class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedTreeHolds_data();
    void installedTreeHolds();
    void iconsHaveTheirSizes_data();
    void iconsHaveTheirSizes();
    void validatorsAccept_data();
    void validatorsAccept();
    void desktopEntryOpensDatabases();
    void mimeTypeByContent_data();
    void mimeTypeByContent();
    void manPageCoversEveryCommandAndOption();
    void bashCompletion_data();
    void bashCompletion();

private:
    // Takes a path below share/ without a leading slash. It is usable in the _data functions too,
    // because initTestCase runs before them.
    QString share(const QString& rest) const { return m_prefix.path() + u"/share/"_s + rest; }
    QString cli() const { return m_prefix.path() + u"/bin/ventarel-cli"_s; }
    QTemporaryDir m_prefix;
    // Apart from the MIME database under share/mime, this holds the databases of mimeTypeByContent
    // and the report file of bashCompletion.
    QTemporaryDir m_files;
};

// When a check in here fails, Qt Test runs none of the test functions, so they may rely on a
// complete prefix.
void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const ProgramRun r =
        runProgram(QStringLiteral(VENTAREL_CMAKE),
            {u"--install"_s, QStringLiteral(VENTAREL_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    // The merged database is built outside the prefix, so the installed tree keeps only what the
    // install step put there. The system's definitions are needed beside ours because one row
    // expects the general SQLite type.
    const QString mime = m_files.path() + u"/share/mime"_s;
    QVERIFY(QDir().mkpath(mime + u"/packages"_s));
    const QDir system(u"/usr/share/mime/packages"_s);
    for (const QString& xml : system.entryList({u"*.xml"_s}, QDir::Files))
        QVERIFY(QFile::copy(system.filePath(xml), mime + u"/packages/"_s + xml));
    QVERIFY(QFile::copy(share(u"mime/packages/%1.xml"_s.arg(kAppId)),
                        mime + u"/packages/%1.xml"_s.arg(kAppId)));
    // Reads the packages folder and writes the look-up files beside it, so it has to come after
    // both copies.
    QVERIFY(runProgram(u"update-mime-database"_s, {mime}).exitCode == 0);
    // Qt reads the MIME folders at its first look-up, which comes after this.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_files.path() + u"/share"_s));
}

// Paths are relative to the prefix itself, since the programs lie outside share/. The second
// column says whether the file must be executable.
void TestInstall::installedTreeHolds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("program");

    QTest::newRow("window program") << u"bin/ventarel"_s << true;
    QTest::newRow("command-line program") << u"bin/ventarel-cli"_s << true;
    QTest::newRow("desktop entry") << u"share/applications/%1.desktop"_s.arg(kAppId) << false;
    QTest::newRow("metainfo") << u"share/metainfo/%1.metainfo.xml"_s.arg(kAppId) << false;
    QTest::newRow("mime type") << u"share/mime/packages/%1.xml"_s.arg(kAppId) << false;
    QTest::newRow("scalable icon")
        << u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(kAppId) << false;
    QTest::newRow("man page of the window") << u"share/man/man1/ventarel.1.gz"_s << false;
    QTest::newRow("man page of the cli") << u"share/man/man1/ventarel-cli.1.gz"_s << false;
    QTest::newRow("copyright") << u"share/doc/ventarel/copyright"_s << false;
    QTest::newRow("changelog") << u"share/doc/ventarel/changelog.gz"_s << false;
    QTest::newRow("bash completion")
        << u"share/bash-completion/completions/ventarel-cli"_s << false;
}

void TestInstall::installedTreeHolds()
{
    QFETCH(QString, path);
    QFETCH(bool, program);
    const QFileInfo info(m_prefix.path() + u'/' + path);
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
    // Works in both directions: a program without its execute bit fails, and so does a data file
    // that has one.
    QCOMPARE(info.isExecutable(), program);
}

void TestInstall::iconsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void TestInstall::iconsHaveTheirSizes()
{
    QFETCH(int, size);
    // The first arg() fills both places marked %1 and the second fills %2, so 48 gives
    // icons/hicolor/48x48/apps/com.morrowell.Ventarel.png.
    const QString path = share(u"icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(kAppId));
    QCOMPARE(pngSize(path), QSize(size, size));
}

void TestInstall::validatorsAccept_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("desktop-file-validate")
        << u"desktop-file-validate"_s
        << QStringList{share(u"applications/%1.desktop"_s.arg(kAppId))};
    // The --no-net option keeps the result independent of a network connection.
    QTest::newRow("appstreamcli validate")
        << u"appstreamcli"_s
        << QStringList{u"validate"_s, u"--no-net"_s, u"--explain"_s,
                       share(u"metainfo/%1.metainfo.xml"_s.arg(kAppId))};
    // update-mime-database warns on stderr about a type it cannot read.
    QTest::newRow("update-mime-database")
        << u"update-mime-database"_s << QStringList{u"-V"_s, share(u"mime"_s)};
    // groff reads plain text: the page is unpacked on its way in, as man does.
    for (const char* page : {"ventarel.1.gz", "ventarel-cli.1.gz"}) {
        // The word after the script becomes $0 and the page's path $1, quoted so that blanks in it
        // survive. The pipe's exit status is that of groff, so a failing gzip is noticed through
        // stderr. With -z groff prints no formatted page, and -ww turns on all its warnings.
        QTest::newRow(page) << u"sh"_s
                            << QStringList{u"-c"_s, u"gzip -dc \"$1\" | groff -man -ww -z"_s,
                                           u"sh"_s,
                                           share(u"man/man1/"_s + QLatin1StringView(page))};
    }
}

void TestInstall::validatorsAccept()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    // A missing tool is a failure and not a skip, so a machine without it cannot report success.
    if (QStandardPaths::findExecutable(program).isEmpty())
        QFAIL(qPrintable(program + u" is missing: scripts/packages-test.txt lists its package"_s));
    const ProgramRun r = runProgram(program, args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // A tool may warn and still exit with 0, so stderr counts as well. It must be blank for every
    // program but update-mime-database, whose output is only searched for the word "warning" in
    // any letter case.
    const QString complaints = r.err.trimmed();
    QVERIFY2(program == u"update-mime-database"_s
                 ? !complaints.contains(u"warning"_s, Qt::CaseInsensitive)
                 : complaints.isEmpty(),
             qPrintable(complaints));
}

// Checks that separately installed files agree: the entry must offer exactly the type that the
// MIME package declares, and the metainfo must list a release with the version of this build.
void TestInstall::desktopEntryOpensDatabases()
{
    const QString entry = readText(share(u"applications/%1.desktop"_s.arg(kAppId)));
    // The newlines on both sides tie the match to a whole line, so a commented-out key or a longer
    // value does not pass. The same holds for the checks of the other keys.
    QVERIFY(entry.contains(u"\nExec=ventarel %f\n"_s));
    QVERIFY(entry.contains(u"\nIcon=%1\n"_s.arg(kAppId)));
    QVERIFY(entry.contains(u"\nCategories=Office;Finance;\n"_s));
    const QString mime = readText(share(u"mime/packages/%1.xml"_s.arg(kAppId)));
    // Only the first mime-type element is taken. Without a match captured(1) is empty, which the
    // next check catches before the empty text is used.
    const QRegularExpression type(u"<mime-type type=\"([^\"]+)\""_s);
    const QString declared = type.match(mime).captured(1);
    QVERIFY(!declared.isEmpty());
    QVERIFY2(entry.contains(u"\nMimeType=%1;\n"_s.arg(declared)), qPrintable(entry));
    const QString metainfo = readText(share(u"metainfo/%1.metainfo.xml"_s.arg(kAppId)));
    // The macro has to expand to a plain string literal, because the compiler joins it with its
    // neighbours into one UTF-16 literal.
    QVERIFY(metainfo.contains(u"<release version=\"" VENTAREL_VERSION "\""_s));
}

// The content column selects how the file is made: "ventarel" goes through createDatabaseFile, and
// the other value makes an ordinary SQLite file.
void TestInstall::mimeTypeByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("type");

    const QString ours = u"application/x-ventarel-database"_s;
    // With no ending to go by, only the file's content can give the type away.
    QTest::newRow("ventarel database without a name ending")
        << u"clients"_s << u"ventarel"_s << ours;
    QTest::newRow("ventarel database named .vtr") << u"clients.vtr"_s << u"ventarel"_s << ours;
    // Guards the opposite case: a SQLite file of another origin must keep the general type and not
    // be claimed by ours.
    QTest::newRow("other sqlite file") << u"other"_s << u"sqlite"_s << u"application/vnd.sqlite3"_s;
}

// What a file manager sees once the package is in: the system's MIME types and ours in one
// database, as update-mime-database builds it in /usr/share/mime.
void TestInstall::mimeTypeByContent()
{
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QString, type);
    const QString path = m_files.path() + u'/' + name;
    if (content == u"ventarel"_s) {
        QVERIFY(createDatabaseFile(path).ok());
    } else {
        // The connection is local to this block, so the file is closed before its type is looked
        // up.
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // SQLite leaves a new file empty until the first write, so a table is needed to get a
        // header onto the disk.
        other.exec("CREATE TABLE t (x)");
    }
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
}

// Takes the commands and options from the program's own help, so a new one fails here until the
// man page describes it.
void TestInstall::manPageCoversEveryCommandAndOption()
{
    const QString page = unpacked(share(u"man/man1/ventarel-cli.1.gz"_s));
    QVERIFY(!page.isEmpty());
    const ProgramRun usage = runProgram(cli(), {u"--help"_s});
    QCOMPARE(usage.exitCode, 0);
    // Keeps the text between the "Commands:" heading and the next blank line. The first word of
    // each line in it is a command name.
    const QString commandsPart = usage.out.section(u"Commands:\n"_s, 1).section(u"\n\n"_s, 0, 0);
    QStringList commands;
    for (const QString& line : commandsPart.split(u'\n', Qt::SkipEmptyParts))
        commands << line.trimmed().section(u' ', 0, 0);
    // If the help layout changed and nothing were parsed, the loop below would check nothing and
    // pass. This lower bound prevents that.
    QVERIFY(commands.size() >= 4);
    // Matches an option only where a line starts with two blanks and then the long form. Without
    // MultilineOption the ^ would match only at the start of the whole text.
    const QRegularExpression option(u"^  (--[a-z-]+)"_s, QRegularExpression::MultilineOption);
    for (const QString& command : std::as_const(commands)) {
        QVERIFY2(page.contains(u"\n.B "_s + command + u' '), qPrintable(command));
        const ProgramRun help = runProgram(cli(), {command, u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        for (const auto& m : option.globalMatch(help.out)) {
            // The man page writes the two leading hyphens escaped and the inner ones plain:
            // --no-date is searched for as \-\-no-date.
            const QString inPage = u"\\-\\-"_s + m.captured(1).mid(2);
            QVERIFY2(page.contains(inPage), qPrintable(command + u' ' + m.captured(1)));
        }
    }
}

// In each row the last of the words is the one being completed, and an empty one stands for a
// cursor after a blank. The offered words must be listed in sorted order, because the test sorts
// what it gets. "@files" stands for the path of m_files.
void TestInstall::bashCompletion_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("commands") << QStringList{u""_s}
                              << QStringList{u"import"_s, u"stats"_s, u"chart"_s, u"export"_s,
                                             u"check"_s};
    QTest::newRow("a command's start")
        << QStringList{u"ch"_s} << QStringList{u"chart"_s, u"check"_s};
    QTest::newRow("options of the command")
        << QStringList{u"export"_s, u"--no-"_s}
        << QStringList{u"--no-date"_s, u"--no-details"_s, u"--no-footer"_s, u"--no-graph"_s};
    QTest::newRow("ranges") << QStringList{u"stats"_s, u"--range"_s, u"last-"_s}
                            << QStringList{u"last-30-days"_s, u"last-7-days"_s, u"last-month"_s,
                                           u"last-week"_s, u"last-year"_s};
    QTest::newRow("groups") << QStringList{u"chart"_s, u"--group"_s, u""_s}
                            << QStringList{u"days"_s, u"months"_s, u"weeks"_s};
    QTest::newRow("report file with a blank")
        << QStringList{u"import"_s, u"--db"_s, u"a.vtr"_s, u"@files/june r"_s}
        << QStringList{u"@files/june report.xml"_s};
    // Blanks in a metric come back escaped with a backslash. The longer name sorts first because a
    // backslash precedes "s" in character order.
    QTest::newRow("metric with blanks") << QStringList{u"chart"_s, u"--metric"_s, u"Cost"_s}
                                        << QStringList{u"Cost\\ Per\\ Conversion"_s, u"Costs"_s};
}

// The installed completion, sourced by bash as bash-completion would, against the installed
// program.
void TestInstall::bashCompletion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    // The file must exist before bash runs, since the completion is expected to offer it by name.
    // Its content does not matter.
    QFile report(m_files.path() + u"/june report.xml"_s);
    QVERIFY(report.open(QIODevice::WriteOnly));
    for (QStringList* list : {&words, &offered})
        list->replaceInStrings(u"@files"_s, m_files.path());
    // extglob is set before the source command because bash needs it while parsing extended
    // patterns. After the shift, $@ holds just the typed words, so COMP_CWORD=$# points at the
    // last: for stats, --range, last- it is 3, and COMP_WORDS[3] is "last-".
    const QString script =
        u"shopt -s extglob; source \"$1\"; shift; COMP_WORDS=(ventarel-cli \"$@\"); "
        "COMP_CWORD=$#; _ventarel_cli; printf '%s\\n' \"${COMPREPLY[@]}\""_s;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Placed in front so that the name ventarel-cli finds the installed program before any other
    // on the PATH.
    env.insert(u"PATH"_s, m_prefix.path() + u"/bin:"_s + env.value(u"PATH"_s));
    const ProgramRun r = runProgram(u"bash"_s,
                      QStringList{u"-c"_s, script, u"bash"_s,
                                  share(u"bash-completion/completions/ventarel-cli"_s)} +
                          words,
                      env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // printf writes one blank line when nothing is offered. Skipping empty parts turns that into
    // an empty list.
    QStringList got = r.out.split(u'\n', Qt::SkipEmptyParts);
    got.sort();
    // This row only requires the listed commands to be among those offered, so further ones are
    // allowed. The other rows must match exactly. The choice hangs on the row's name, which must
    // stay the same in both places.
    if (QTest::currentDataTag() == QByteArray("commands")) {
        for (const QString& c : std::as_const(offered))
            QVERIFY2(got.contains(c), qPrintable(got.join(u' ')));
        return;
    }
    QCOMPARE(got, offered);
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it.
VENTAREL_TEST_MAIN(TestInstall, QCoreApplication)
#include "tst_install.moc"

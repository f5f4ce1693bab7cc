/*
 * Has cpack build one .deb from the existing build tree, then checks it with lintian and by
 * reading its fields and members through dpkg-deb. initTestCase stores the package's path and its
 * list of members, on which the package tests depend. Two tests look at the source tree instead:
 * one compares the flags in CMakePresets.json with those dpkg-buildflags asks for, the other runs
 * the reuse linter.
 */
#include "support/RunProgram.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Splits at blanks only, not at line ends, so output of a command has to be trimmed first.
// Repeated blanks give no empty entries.
QStringList words(const QString& text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

// The flags a preset of CMakePresets.json sets in one cache variable.
QStringList presetFlags(const QString& preset, const QString& variable)
{
    // An unreadable or malformed file ends up as an empty object, so the caller gets an empty list
    // and reports its flags as missing.
    const QJsonObject root =
        QJsonDocument::fromJson(
            readText(QStringLiteral(VENTAREL_SOURCE_DIR "/CMakePresets.json")).toUtf8())
            .object();
    for (const QJsonValue& p : root.value(u"configurePresets"_s).toArray()) {
        // Reads only what the preset itself sets as a plain string. A value inherited from another
        // preset is not followed and gives an empty list.
        if (p[u"name"_s].toString() == preset)
            return words(p[u"cacheVariables"_s][variable].toString());
    }
    return {};
}

// Debian's hardening flags for one kind (CPPFLAGS, CXXFLAGS, LDFLAGS), without the flags of
// optimisation, debugging and file names that every build type chooses for itself.
QStringList debianHardening(const QString& kind)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Asks for every hardening feature, including those that dpkg leaves off by default.
    env.insert(u"DEB_BUILD_MAINT_OPTIONS"_s, u"hardening=+all"_s);
    const ProgramRun r = runProgram(u"dpkg-buildflags"_s, {u"--get"_s, kind}, env);
    QStringList flags;
    // For example, "-g -O2 -fstack-protector-strong" leaves just -fstack-protector-strong.
    for (const QString& flag : words(r.out.trimmed())) {
        if (flag != u"-g"_s && !flag.startsWith(u"-O"_s) &&
            !flag.startsWith(u"-ffile-prefix-map"_s))
            flags << flag;
    }
    return flags;
}

} // namespace

// Builds the Debian package from this build, as cpack --preset package does from its own, and
// reads it as a Debian reviewer would.
class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lintianFindsNoErrorOrWarning();
    void packageHolds_data();
    void packageHolds();
    void changelogNamesThisVersion();
    void copyrightNamesEveryLinkedLibrary();
    void packagePresetHardens_data();
    void packagePresetHardens();
    void sourcesSayTheirLicence();

private:
    QString field(const QString& name) const;
    QString member(const QString& path) const;
    QTemporaryDir m_out;
    QString m_deb;
    // Paths as they follow the first " ./" of each listing line, so without a leading slash or
    // dot: usr/share/doc/ventarel/changelog.gz.
    QStringList m_members;
};

// Must succeed before anything else runs, because field(), member() and the lintian test all work
// on m_deb.
void TestPackage::initTestCase()
{
    QVERIFY(m_out.isValid());
    const ProgramRun r =
        runProgram(QStringLiteral(VENTAREL_CPACK),
                   {u"--config"_s, QStringLiteral(VENTAREL_BUILD_DIR "/CPackConfig.cmake"), u"-G"_s,
                    u"DEB"_s, u"-B"_s, m_out.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList debs = QDir(m_out.path()).entryList({u"ventarel_*.deb"_s}, QDir::Files);
    // Exactly one package may match, which also makes first() valid below. The underscore in the
    // pattern ends the package name, so a package called ventarel-something would not be counted.
    QCOMPARE(debs.size(), 1);
    m_deb = m_out.filePath(debs.first());
    const ProgramRun list = runProgram(u"dpkg-deb"_s, {u"--contents"_s, m_deb});
    QCOMPARE(list.exitCode, 0);
    // "-rw-r--r-- root/root 519 2027-01-02 09:17 ./usr/share/doc/ventarel/changelog.gz"
    for (const QString& line : list.out.split(u'\n', Qt::SkipEmptyParts))
        m_members << line.section(u" ./"_s, 1);
}

// The exit code is not looked at, so a field that the package lacks comes back as an empty string.
QString TestPackage::field(const QString& name) const
{
    return runProgram(u"dpkg-deb"_s, {u"--field"_s, m_deb, name}).out.trimmed();
}

// Streams one member to stdout without unpacking the package to disk, and decompresses it if its
// name ends in .gz. The path is given as in m_members, and the script adds the "./" that the
// archive's names begin with.
QString TestPackage::member(const QString& path) const
{
    const QString script =
        path.endsWith(u".gz"_s)
            ? u"dpkg-deb --fsys-tarfile \"$1\" | tar -xOf - \"./$2\" | gzip -dc"_s
            : u"dpkg-deb --fsys-tarfile \"$1\" | tar -xOf - \"./$2\""_s;
    return runProgram(u"sh"_s, {u"-c"_s, script, u"sh"_s, m_deb, path}).out;
}

void TestPackage::lintianFindsNoErrorOrWarning()
{
    if (QStandardPaths::findExecutable(u"lintian"_s).isEmpty())
        QFAIL("lintian is missing: scripts/packages-test.txt lists its package");
    const ProgramRun r = runProgram(
        u"lintian"_s, {u"--pedantic"_s, u"--info"_s, u"--fail-on"_s, u"error,warning"_s, m_deb});
    // Only error and warning lines are collected, so a failure names them without the longer
    // explanations that --info adds.
    QStringList faults;
    for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"E: "_s) || line.startsWith(u"W: "_s))
            faults << line;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // Comes second so that the short list is shown first. It still catches a run in which lintian
    // failed without printing such a line.
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestPackage::packageHolds_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("copyright") << u"usr/share/doc/ventarel/copyright"_s;
    QTest::newRow("changelog, compressed") << u"usr/share/doc/ventarel/changelog.gz"_s;
    QTest::newRow("man page of the window, compressed") << u"usr/share/man/man1/ventarel.1.gz"_s;
    QTest::newRow("man page of the cli, compressed") << u"usr/share/man/man1/ventarel-cli.1.gz"_s;
}

void TestPackage::packageHolds()
{
    QFETCH(QString, path);
    // The list is searched for a whole entry, so an uncompressed changelog would not satisfy the
    // row for changelog.gz.
    QVERIFY2(m_members.contains(path), qPrintable(m_members.join(u'\n')));
}

void TestPackage::changelogNamesThisVersion()
{
    const QString version = field(u"Version"_s);
    // The two must be identical, so a package version with a Debian revision, such as 1.2.0-1
    // against 1.2.0, fails.
    QCOMPARE(version, QStringLiteral(VENTAREL_VERSION));
    const QString changelog = member(u"usr/share/doc/ventarel/changelog.gz"_s);
    // Compares the whole first line, which for version 1.2.0 is "ventarel (1.2.0) unstable;
    // urgency=medium".
    QCOMPARE(changelog.section(u'\n', 0, 0),
             u"ventarel (%1) unstable; urgency=medium"_s.arg(version));
}

// A library linked later has to join the notices: the package's dependencies are what
// dpkg-shlibdeps found in the programs.
void TestPackage::copyrightNamesEveryLinkedLibrary()
{
    const QString copyright = member(u"usr/share/doc/ventarel/copyright"_s);
    QVERIFY(copyright.startsWith(u"Format: https://www.debian.org/doc/packaging-manuals/"_s
                                 "copyright-format/1.0/\n"_s));
    QVERIFY(copyright.contains(u"\nLicense: GPL-3+\n"_s));
    const QStringList depends = field(u"Depends"_s).split(u", "_s);
    // Splitting an empty field still gives one empty entry, and a pattern made from that would
    // match almost any text. The minimum rules this out.
    QVERIFY2(depends.size() >= 5, qPrintable(depends.join(u' ')));
    for (const QString& dependency : depends) {
        // Drops the version condition: "libc6 (>= 2.38)" becomes "libc6".
        const QString package = dependency.section(u' ', 0, 0);
        // Names such as libstdc++6 contain characters with a meaning in patterns, hence the
        // escaping. The word boundaries stop a name from matching inside a longer number, as
        // libfoo1 would in libfoo12.
        QVERIFY2(copyright.contains(
                     QRegularExpression(u"\\b"_s + QRegularExpression::escape(package) + u"\\b"_s)),
                 qPrintable(package));
    }
}

void TestPackage::packagePresetHardens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("variable");
    // Preprocessor and compiler flags are both looked up in CMAKE_CXX_FLAGS, so that one variable
    // has to hold the two sets.
    QTest::newRow("preprocessor") << u"CPPFLAGS"_s << u"CMAKE_CXX_FLAGS"_s;
    QTest::newRow("compiler") << u"CXXFLAGS"_s << u"CMAKE_CXX_FLAGS"_s;
    QTest::newRow("linker of programs") << u"LDFLAGS"_s << u"CMAKE_EXE_LINKER_FLAGS"_s;
}

void TestPackage::packagePresetHardens()
{
    QFETCH(QString, kind);
    QFETCH(QString, variable);
    const QStringList wanted = debianHardening(kind);
    // Without this an empty answer from dpkg-buildflags would leave the loop nothing to check, and
    // the test would pass.
    QVERIFY2(!wanted.isEmpty(), qPrintable(kind));
    const QStringList preset = presetFlags(u"package"_s, variable);
    // The preset may hold more flags than these. Each wanted one must appear with exactly the same
    // text, value included.
    for (const QString& flag : wanted)
        QVERIFY2(preset.contains(flag), qPrintable(flag + u" missing from "_s + preset.join(u' ')));
}

// Every file of the source names its rights holder and licence (the REUSE rules, read from
// .reuse/dep5), and every licence named has its text under LICENSES/.
void TestPackage::sourcesSayTheirLicence()
{
    if (QStandardPaths::findExecutable(u"reuse"_s).isEmpty())
        QFAIL("reuse is missing: scripts/packages-test.txt lists its package");
    const ProgramRun r =
        runProgram(u"reuse"_s, {u"--root"_s, QStringLiteral(VENTAREL_SOURCE_DIR), u"lint"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The text must match as it stands, so a licence that reuse lists before or between these two
    // means changing it here as well.
    QVERIFY2(r.out.contains(u"Used licenses: Bitstream-Vera, GPL-3.0-or-later"_s),
             qPrintable(r.out));
}

VENTAREL_TEST_MAIN(TestPackage, QCoreApplication)
#include "tst_package.moc"

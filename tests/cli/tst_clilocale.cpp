/*
 * Runs the real command line program as a child process under several language settings and
 * compares what it prints byte for byte. One report is imported once into a temporary database,
 * which the chart runs then share. For each grouping the output under C.UTF-8 is first checked for
 * an English label and then serves as the measure for the German and French runs.
 */
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

// ventarel-cli answers scripts: its chart labels and dates are the same English text whatever
// language the user's desktop speaks.
class TestCliLocale : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chartIsTheSameInAnyLanguage_data();
    void chartIsTheSameInAnyLanguage();

private:
    QByteArray run(const QStringList& args, const QString& language) const;
    QTemporaryDir m_dir;
    QString m_db;
};

// Gives back standard output, or a text starting with "failed" and holding standard error when the
// program takes over a minute or exits with another status than 0.
QByteArray TestCliLocale::run(const QStringList& args, const QString& language) const
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LC_TIME and LANG, and LANGUAGE may be set on its own, so all four are
    // replaced. One left over from the machine running the test could otherwise decide the
    // language.
    for (const char* name : {"LANG", "LC_ALL", "LC_TIME", "LANGUAGE"})
        env.insert(QLatin1StringView(name), language);
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VENTAREL_CLI), args);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return "failed: " + cli.readAllStandardError();
    return cli.readAllStandardOutput();
}

void TestCliLocale::initTestCase()
{
    m_db = m_dir.filePath(u"locale.vtr"_s);
    const QByteArray out =
        run({u"import"_s, u"--db"_s, m_db,
             QStringLiteral(VENTAREL_FIXTURES "/report-with-conversion-value.xml")},
            u"C.UTF-8"_s);
    QVERIFY2(!out.startsWith("failed"), out.constData());
}

void TestCliLocale::chartIsTheSameInAnyLanguage_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("label"); // of the bar holding 5 March 2007
    QTest::newRow("days") << u"days"_s << u"Mar 05"_s;
    // The bar's date is clipped to the chosen range: the month bar is looked up below as "2007
    // Mar", a tab and 2007-03-05, not 2007-03-01.
    QTest::newRow("months") << u"months"_s << u"2007 Mar"_s;
}

void TestCliLocale::chartIsTheSameInAnyLanguage()
{
    QFETCH(QString, group);
    QFETCH(QString, label);
    const QStringList args{u"chart"_s,      u"--db"_s,    m_db,           u"--metric"_s,
                           u"Clicks"_s,     u"--group"_s, group,          u"--from"_s,
                           u"2007-03-05"_s, u"--to"_s,    u"2007-03-07"_s};
    const QByteArray english = run(args, u"C.UTF-8"_s);
    // Without this check, runs that all failed with the same message would count as equal below.
    QVERIFY2(english.contains(label.toUtf8() + "\t2007-03-05"), english.constData());
    // German names the month otherwise ("März"), so a German answer would differ.
    QVERIFY(QLocale(QLocale::German).monthName(3, QLocale::ShortFormat) != u"Mar"_s);
    for (const QString& language : {u"de_DE.UTF-8"_s, u"fr_FR.UTF-8"_s})
        QCOMPARE(run(args, language), english);
}

VENTAREL_TEST_MAIN(TestCliLocale, QCoreApplication)
#include "tst_clilocale.moc"

/*
 * Checks the German window from three sides: texts of menus and dialogs with the translation
 * installed, dates and chart labels under a German locale, and the .ts file against the texts
 * lupdate finds in the sources. Words come from the installed translators and the date order from
 * the locale, so a test sets up whichever it needs, or both. The translation is installed before
 * the widgets under test are constructed. Translators and default locale belong to the whole
 * process, so cleanup() takes them back after each test.
 */
#include "core/chart/ChartPeriods.h"
#include "core/chart/EmptyRangeHint.h"
#include "core/settings/Preferences.h"
#include "gui/app/MainWindow.h"
#include "gui/app/OptionsDialog.h"
#include "gui/app/Translations.h"
#include "gui/ui/DateEdit.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// The window in German: its own texts and Qt's dialogs translated, dates in German order.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void everyMenuEntryIsTranslated();
    void dialogsAreTranslated();
    void translationHasNoUnfinishedEntry();
    void translationHoldsEveryTextOfTheSources();
    void chartLabelsFollowTheLocale_data();
    void chartLabelsFollowTheLocale();
    void dateFieldsAreInGermanOrder();
    void impossibleDateIsRefusedInGerman_data();
    void impossibleDateIsRefusedInGerman();
    void englishStaysWithoutTranslation();

private:
    void installGerman();
};

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

// The texts of every menu and of each entry in it, in the order they are shown.
QStringList menuTexts(const QMainWindow& window)
{
    // Goes one level deep: a submenu counts with its own text, not with its entries. Each action
    // of the menu bar must have a menu. Separators are skipped because their empty text would be
    // equal in both languages and fail the comparison.
    QStringList texts;
    for (QAction* menu : window.menuBar()->actions()) {
        texts << menu->text();
        for (QAction* entry : menu->menu()->actions()) {
            if (!entry->isSeparator())
                texts << entry->text();
        }
    }
    return texts;
}

// Every (context, source text) pair of a .ts file.
QSet<QString> messagesOf(const QString& path)
{
    // Remembers the latest context name and joins it to each source text that follows, as in
    // "MainWindow | &File". The same text in two contexts thus stays two messages, while repeats
    // within one context fall together. A file that cannot be opened gives an empty set.
    QSet<QString> messages;
    QFile ts(path);
    if (!ts.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&ts);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            messages.insert(context + u" | "_s + xml.readElementText());
    }
    return messages;
}

} // namespace

void TestTranslations::installGerman()
{
    QVERIFY(Translations::install(*qApp, kGerman));
}

void TestTranslations::cleanup()
{
    // findChildren() returns a list of its own, so the translators can be deleted while looping
    // over it.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    // Undoes the German default some tests set; the C locale writes dates in English.
    QLocale::setDefault(QLocale::c());
}

void TestTranslations::everyMenuEntryIsTranslated()
{
    QStringList english;
    {
        // The English texts are collected before the translation is installed, and this window is
        // gone by then.
        MainWindow w;
        english = menuTexts(w);
    }
    // Shows that the list was really filled; with two empty lists the loop below would pass
    // without comparing anything.
    QVERIFY(english.contains(u"&File"_s));
    installGerman();
    MainWindow w;
    const QStringList german = menuTexts(w);
    // The texts are compared position by position, which needs the same entries in both languages.
    QCOMPARE(german.size(), english.size());
    // "&OK"-like words that stay the same in German have no place in the menus.
    for (qsizetype i = 0; i < german.size(); ++i)
        QVERIFY2(german[i] != english[i], qPrintable(english[i]));
    QVERIFY(german.contains(u"&Datei"_s));
    QVERIFY(german.contains(u"Bericht &importieren"_s));
    QVERIFY(german.contains(u"&Hilfe"_s));
}

void TestTranslations::dialogsAreTranslated()
{
    installGerman();
    Preferences preferences;
    OptionsDialog options(preferences);
    QCOMPARE(options.windowTitle(), u"Optionen bearbeiten"_s);
    const auto buttons = options.findChildren<QPushButton*>();
    // The ampersand tells the dialog's own button from Qt's, whose text below is plain
    // "Abbrechen".
    QVERIFY(std::any_of(buttons.begin(), buttons.end(),
                        [](QPushButton* b) { return b->text() == u"&Abbrechen"_s; }));
    // Qt's own buttons come from Qt's translation.
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), u"Abbrechen"_s);
    QCOMPARE(box.button(QDialogButtonBox::Save)->text(), u"Speichern"_s);
}

void TestTranslations::translationHasNoUnfinishedEntry()
{
    QFile ts(QStringLiteral(VENTAREL_TRANSLATIONS "/ventarel_de.ts"));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    int messages = 0;
    QStringList unfinished;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            // In a .ts file the source comes before its translation, so this still names the right
            // entry when the translation turns out to be unfinished.
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            ++messages;
            // The attribute has to be read first, since readElementText() moves the reader on to
            // the closing tag. A finished entry has no type, so any type counts against it, as
            // does an empty text.
            const QString type = xml.attributes().value(u"type"_s).toString();
            if (!type.isEmpty() || xml.readElementText().isEmpty())
                unfinished << source;
        }
    }
    // The loop also ends on malformed XML, so without this check the entries after the error would
    // go unnoticed.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // A file with few or no messages would have no unfinished ones either, so a minimum count is
    // required.
    QVERIFY2(messages > 150, qPrintable(QString::number(messages)));
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u" | "_s)));
}

void TestTranslations::translationHoldsEveryTextOfTheSources()
{
    // lupdate reads the sources afresh into a file of its own; the checked-in one must hold
    // the same texts, so none of the window's is left untranslated.
    QTemporaryDir dir;
    const QString fresh = dir.filePath(u"fresh_de.ts"_s);
    const QString src = QStringLiteral(VENTAREL_SOURCES);
    QProcess lupdate;
    lupdate.start(QStringLiteral(VENTAREL_LUPDATE),
                  {u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s, u"none"_s, u"-I"_s, src,
                   src + u"/gui"_s, src + u"/core"_s, u"-ts"_s, fresh});
    // Allows two minutes. The result is also false when lupdate could not be started.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QSet<QString> inSources = messagesOf(fresh);
    const QSet<QString> translated = messagesOf(QStringLiteral(VENTAREL_TRANSLATIONS "/ventarel_de.ts"));
    // An empty set is contained in any other, so this makes sure the fresh file was read before
    // the comparison below means something.
    QVERIFY(inSources.contains(u"MainWindow | &File"_s));
    // The two checks together demand equal sets: this one lists source texts the translation
    // lacks, the next one lists entries whose text is no longer in the sources.
    QVERIFY2(translated.contains(inSources),
             qPrintable(QStringList((inSources - translated).values()).join(u"\n"_s)));
    QVERIFY2(inSources.contains(translated),
             qPrintable(QStringList((translated - inSources).values()).join(u"\n"_s)));
}

void TestTranslations::chartLabelsFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    // Carried as a plain int and turned back into a ChartUnit by the test.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("label");
    // The fifth shows how single digits are written: "5. Dez." in German, but "Dec 05" with a
    // leading zero in the C locale.
    const QDate d20(2026, 12, 20), d5(2026, 12, 5);
    const QLocale c = QLocale::c(), us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German day") << kGerman << int(ChartUnit::Day) << d20 << u"20. Dez."_s;
    QTest::newRow("German early day") << kGerman << int(ChartUnit::Day) << d5 << u"5. Dez."_s;
    QTest::newRow("German month") << kGerman << int(ChartUnit::Month) << d20 << u"Dez. 2026"_s;
    QTest::newRow("C day, as the command line writes it")
        << c << int(ChartUnit::Day) << d20 << u"Dec 20"_s;
    QTest::newRow("C early day") << c << int(ChartUnit::Day) << d5 << u"Dec 05"_s;
    QTest::newRow("C month") << c << int(ChartUnit::Month) << d20 << u"2026 Dec"_s;
    QTest::newRow("US day") << us << int(ChartUnit::Day) << d20 << u"Dec 20"_s;
}

void TestTranslations::chartLabelsFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(int, unit);
    QFETCH(QDate, day);
    QFETCH(QString, label);
    QCOMPARE(chartBarLabel(ChartUnit(unit), day, locale), label);
    // The chart's bars of a range take the locale too.
    const ChartData bars = chartPeriods(day, day, ChartGrouping::Days, locale);
    QCOMPARE(bars.bars.size(), size_t(1));
    QCOMPARE(bars.bars.front().label, chartBarLabel(ChartUnit::Day, day, locale));
}

void TestTranslations::dateFieldsAreInGermanOrder()
{
    // Set before the field is constructed, since a widget takes the default locale when it is
    // created. No translation is installed yet: the order of the dates depends on the locale
    // alone.
    QLocale::setDefault(kGerman);
    DateEdit field;
    field.setDate(QDate(2026, 12, 20));
    QCOMPARE(field.text(), u"20.12.2026"_s);
    // A typed German date is read in German order.
    QCOMPARE(field.dateFromTyped(u"3.1.2027"_s), QDate(2027, 1, 3));
    QCOMPARE(field.dateFromTyped(u"03.01.2027"_s), QDate(2027, 1, 3));
    // The range texts the window shows use the same order.
    QCOMPARE(emptyRangeHint(DateSpan{QDate(2006, 12, 31), QDate(2007, 3, 14)}, kGerman),
             u"No line falls in the chosen range. This database holds lines from 31.12.2006 to "
             "14.03.2007."_s);
    installGerman();
    QCOMPARE(emptyRangeHint(DateSpan{QDate(2006, 12, 31), QDate(2007, 3, 14)}, kGerman),
             u"Im gewählten Zeitraum liegt keine Zeile. Diese Datenbank enthält Zeilen vom "
             "31.12.2006 bis 14.03.2007."_s);
}

void TestTranslations::impossibleDateIsRefusedInGerman_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    // 2007 is no leap year, so the reason names 28 days. A word such as "Montag" has no month to
    // explain, and the reason shows an example of a date instead.
    QTest::newRow("31.02.") << u"31.02.2007"_s << u"Februar 2007 hat 28 Tage"_s;
    QTest::newRow("31.04.") << u"31.04.2007"_s << u"April 2007 hat 30 Tage"_s;
    QTest::newRow("no date") << u"Montag"_s << u"kein Datum; geben Sie es als 15. Feb. 2008"_s;
}

void TestTranslations::impossibleDateIsRefusedInGerman()
{
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    installGerman();
    // Both are needed: the translation for the words of the refusal, the locale for reading the
    // typed date and for writing 10.03.2007.
    QLocale::setDefault(kGerman);
    QWidget window;
    auto* field = new DateEdit(&window);
    // Gives the field a valid date to fall back on, which the refusal must keep and name.
    field->setDate(QDate(2007, 3, 10));
    window.show();
    field->setFocus();
    // The field holds the keyboard focus only once its window is active, so the typing waits for
    // that.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // With the old text selected, the typed one replaces it instead of being inserted into it.
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->date(), QDate(2007, 3, 10));
    QVERIFY(field->isRefusing());
    const QString tip = field->toolTip();
    // The tip opens with the refused text in German quotation marks, gives the reason in the
    // middle and ends with the date that stays.
    QVERIFY2(tip.startsWith(u"\u201E%1\u201C wird abgelehnt: "_s.arg(typed)), qPrintable(tip));
    QVERIFY2(tip.contains(reason), qPrintable(tip));
    QVERIFY2(tip.endsWith(u"Das Datum bleibt 10.03.2007."_s), qPrintable(tip));
}

void TestTranslations::englishStaysWithoutTranslation()
{
    // No translation for the language: the window keeps its English texts.
    QVERIFY(!Translations::install(*qApp, QLocale(QLocale::Japanese, QLocale::Japan)));
    // This relies on cleanup() having removed the German translator of the tests before; otherwise
    // the menu would still read "&Datei".
    MainWindow w;
    QCOMPARE(w.menuBar()->actions().first()->text(), u"&File"_s);
}

VENTAREL_TEST_MAIN(TestTranslations, QApplication)
#include "tst_translations.moc"

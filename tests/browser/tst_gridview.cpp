#include "core/import/ReportFile.h"
#include "core/settings/Settings.h"
#include "gui/app/MainWindow.h"
#include "gui/ui/DateEdit.h"
#include "gui/ui/Dialogs.h"
#include "gui/ui/ElidedLabel.h"
#include "support/Contrast.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include "core/chart/Clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The statistics grid as the window shows it: its rows after another database is opened, its
// colours as the options set them, its heading, a typed date and the cells' alignment.
class TestGridView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noRowOfAnEarlierGridStays();
    void colourSwitchesShowAtOnceAndAfterARestart();
    void figuresNoReportCarriedShowAsUnknown();
    void impressionsNoReportCarriedSortLast();
    void headingIsPlainTextAsWideAsItIs();
    void typedDateCountsOnceWhenComplete();
    void typedDateReads_data();
    void typedDateReads();
    void everyCellCentredVertically();

private:
    QString makeDatabase(const QString& name, const QList<QVariantMap>& campaigns);
    static QList<QVariantMap> numberedCampaigns(int n);
    // Shared by all the tests here, so each database needs a file name of its own.
    QTemporaryDir m_dir;
};

namespace {

QTableView* statsView(const MainWindow& w)
{
    return child<QTableView>(w, "statsView");
}

QStringList modelRow(const MainWindow& w, int row)
{
    // The header is not a row of the model: its row 0 is row 1 of the StatGrid behind it.
    const QAbstractItemModel* m = statsView(w)->model();
    QStringList cells;
    for (int c = 0; c < 13; ++c)
        cells << m->index(row, c).data().toString();
    return cells;
}

QString rowColour(const MainWindow& w, int row)
{
    return colourFamily(statsView(w)->model()->index(row, 0).data(Qt::ForegroundRole));
}

// Sets the grid's switch in Tools > Options and presses OK, as a user does.
void setGridColoursInOptions(MainWindow& w, bool on)
{
    // The options dialog is modal and trigger() does not return until it closes. The clicks are
    // therefore queued first and run inside the dialog's own event loop.
    QTimer::singleShot(0, &w, [on] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* box = child<QCheckBox>(*dialog, "gridColorBox");
        // A click toggles the box, so it is made only when the box is not yet as wanted.
        if (box->isChecked() != on)
            box->click();
        child<QPushButton>(*dialog, "okButton")->click();
    });
    trigger(w, "optionsAction");
}

// Colour families as a reader tells them; "none" is the palette's own text colour.
const QString kRed = u"red"_s, kGreen = u"green"_s, kBlack = u"none"_s;

} // namespace

void TestGridView::init()
{
    Dialogs::setScripted(true);
    // Messages of an earlier test would otherwise count in the checks that Dialogs::shown() is
    // empty.
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    // Has to come before a window is made, or options saved by the previous test would show in it.
    s.clear();
    // A Wednesday: "Last week" is 4 to 10 March 2007.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
}

void TestGridView::cleanup()
{
    // Replaces the fixed time with an invalid one, so that it does not outlast the test. This also
    // runs after a failed test.
    Clock::setNow(QDateTime());
}

// A database of one line per campaign on 5 March 2007, each map naming its figures.
QString TestGridView::makeDatabase(const QString& name, const QList<QVariantMap>& campaigns)
{
    const QString file = m_dir.filePath(name + u".vtr"_s);
    // The caller gets an empty path when the file cannot be created.
    if (!createDatabaseFile(file).ok())
        return {};
    auto db = openDatabaseFile(file).take();
    for (const QVariantMap& figures : campaigns) {
        QVariantMap line{{u"Adgroup"_s, u"A"_s},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"KeyWord"_s, u"k"_s},
                         {u"kwType"_s, u"Broad"_s},
                         {u"GoogleDate"_s, u"2007-03-05"_s}};
        // Inserting a map replaces keys that are already there, so a campaign can override these
        // defaults, as the heading test does with KeyWord.
        line.insert(figures);
        insertLine(*db, line);
    }
    return file;
}

// Campaign k of n: k clicks of 100 impressions, k currency units spent, 2k earned.
QList<QVariantMap> TestGridView::numberedCampaigns(int n)
{
    // The cost is in millionths. Campaign 3 has 3 clicks of 100 impressions, so a CTR of 3%, and
    // spends 3 to earn 6, which is an average CPC of 1 and an ROI of 100%.
    QList<QVariantMap> campaigns;
    for (int k = 1; k <= n; ++k)
        campaigns << QVariantMap{{u"Campaign"_s, u"campaign %1"_s.arg(k)},
                                 {u"Clicks"_s, k},
                                 {u"Impressions"_s, 100},
                                 {u"cost"_s, k * 1'000'000LL},
                                 {u"ConvValue"_s, 2.0 * k}};
    return campaigns;
}

void TestGridView::noRowOfAnEarlierGridStays()
{
    // n campaigns, and the summary's texts of those campaigns.
    const struct
    {
        int n;
        // Six campaigns have 1 + 2 + ... + 6 = 21 clicks of 600 impressions, hence 3.5%; they cost
        // 21 and earn 42.
        QStringList summary;
    } grids[] = {
        {5,
         {u"Summary"_s, u"15"_s, u"500"_s, u"3%"_s, u"1"_s, u"15"_s, u"0"_s, u"0%"_s, u"0"_s,
          u"0"_s, u"30"_s, u"100%"_s, u"0"_s}},
        {6,
         {u"Summary"_s, u"21"_s, u"600"_s, u"3.5%"_s, u"1"_s, u"21"_s, u"0"_s, u"0%"_s, u"0"_s,
          u"0"_s, u"42"_s, u"100%"_s, u"0"_s}},
        {2,
         {u"Summary"_s, u"3"_s, u"200"_s, u"1.5%"_s, u"1"_s, u"3"_s, u"0"_s, u"0%"_s, u"0"_s,
          u"0"_s, u"6"_s, u"100%"_s, u"0"_s}},
    };
    Settings::setKeyValue(u"dbfname"_s, makeDatabase(u"first"_s, numberedCampaigns(grids[0].n)));
    MainWindow w;
    // The grid grows from 5 to 6 campaigns and then shrinks to 2, where rows left over from the
    // larger grid would show.
    for (const auto& g : grids) {
        // The first database came in through the settings. The others are opened by the menu
        // action, whose file name has to be queued before it is triggered.
        if (g.n != grids[0].n) {
            Dialogs::setNextFileName(makeDatabase(u"grid%1"_s.arg(g.n), numberedCampaigns(g.n)));
            trigger(w, "openAction");
        }
        // The blank row and the summary come on top of the campaigns.
        QCOMPARE(statsView(w)->model()->rowCount(), g.n + 2);
        for (int k = 1; k <= g.n; ++k) {
            const QString s = QString::number(k);
            QCOMPARE(modelRow(w, k - 1), (QStringList{u"campaign "_s + s, s, u"100"_s, s + u"%"_s,
                                                      u"1"_s, s, u"0"_s, u"0%"_s, u"0"_s, u"0"_s,
                                                      QString::number(2 * k), u"100%"_s, u"0"_s}));
        }
        QCOMPARE(modelRow(w, g.n), QStringList(13)); // the blank row
        QCOMPARE(modelRow(w, g.n + 1), g.summary);
        // The report is written from the same cells.
        QCOMPARE(w.reportInput().grid.rows(), g.n + 3);
        // In the StatGrid the header is row 0 and the campaigns are rows 1 to n, so n + 1 is the
        // blank row and n + 2 the summary.
        QCOMPARE(w.reportInput().grid.text(g.n + 1, 0), QString());
    }
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestGridView::colourSwitchesShowAtOnceAndAfterARestart()
{
    Settings::setKeyValue(
        u"dbfname"_s,
        makeDatabase(
            u"colours"_s,
            {{{u"Campaign"_s, u"Gain"_s}, {u"cost"_s, 1'000'000}, {u"ConvValue"_s, 5.0}},
             {{u"Campaign"_s, u"Loss"_s}, {u"cost"_s, 2'000'000}, {u"ConvValue"_s, 1.0}}}));
    // Rows: Gain, Loss, blank, Summary (which gains overall).
    const QStringList coloured{kGreen, kRed, kGreen, kGreen};
    const auto colours = [](const MainWindow& w) {
        QStringList c;
        for (int r = 0; r < 4; ++r)
            c << rowColour(w, r);
        return c;
    };
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(colours(w), QStringList(4, kBlack));
        QSignalSpy repainted(statsView(w)->model(), &QAbstractItemModel::dataChanged);
        setGridColoursInOptions(w, true);
        QVERIFY(repainted.size() >= 1);
        QCOMPARE(colours(w), coloured);
        // The next export and print write the colours the grid shows.
        QCOMPARE(w.reportInput().grid.effectiveColor(2, 5), kRgbRed);
        QCOMPARE(w.reportInput().grid.effectiveColor(1, 5), kRgbGreen);
    }
    {
        MainWindow restarted;
        QCOMPARE(colours(restarted), coloured);
        setGridColoursInOptions(restarted, false);
        QCOMPARE(colours(restarted), QStringList(4, kBlack));
        QCOMPARE(restarted.reportInput().grid.effectiveColor(2, 5), kRgbBlack);
    }
    MainWindow offAfterRestart;
    QCOMPARE(colours(offAfterRestart), QStringList(4, kBlack));
}

void TestGridView::figuresNoReportCarriedShowAsUnknown()
{
    // Socks comes from a report without conversions, value, position and transactions alone.
    const QString file = m_dir.filePath(u"unknown.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        auto db = openDatabaseFile(file).take();
        for (const char* name :
             {"report-without-conversion-value.xml", "report-with-conversion-value.xml"}) {
            ReportFile report(QStringLiteral(VENTAREL_FIXTURES) + u'/' + QLatin1StringView(name));
            QVERIFY(report.open().ok());
            QVERIFY(report.importRows(*db).ok());
        }
    }
    Settings::setKeyValue(u"dbfname"_s, file);
    MainWindow w;
    setGridColoursInOptions(w, true);
    const QString dash = u"\u2013"_s;
    // Last week, 4 to 10 March 2007, holds every line. Socks: 4 clicks, 40 impressions, 1 spent.
    QCOMPARE(modelRow(w, 2), (QStringList{u"Socks"_s, u"4"_s, u"40"_s, u"10%"_s, u"0.25"_s, u"1"_s,
                                          dash, dash, dash, dash, dash, dash, dash}));
    QCOMPARE(rowColour(w, 0), kGreen); // Hats: 10 earned for 2.5 spent
    QCOMPARE(rowColour(w, 2), kBlack);
    // Sorted by conversion value either way, the unknown value stays below the known ones.
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        statsView(w)->sortByColumn(10, order);
        QCOMPARE(modelRow(w, 2).first(), u"Socks"_s);
        QCOMPARE(modelRow(w, 4).first(), u"Summary"_s);
    }
    QCOMPARE(modelRow(w, 0).first(), u"Shoes"_s); // 15.5 before 10
}

// Two overview cards' downloads of 5 to 10 February 2026, Cleaning's without Impr.
void TestGridView::impressionsNoReportCarriedSortLast()
{
    const QString file = m_dir.filePath(u"cards.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        auto db = openDatabaseFile(file).take();
        for (const auto& [campaign, card] :
             {std::pair{u"Cleaning"_s, u"no"_s}, {u"Carpets"_s, u"with"_s}}) {
            ReportFile report(QStringLiteral(VENTAREL_FIXTURES) + u"/csv/csv-overview-card-"_s +
                              card + u"-impressions(2026.02.05-2026.02.10).csv"_s);
            report.setDefaults({campaign, u"Search"_s});
            QVERIFY(report.open().ok());
            QVERIFY(report.importRows(*db).ok());
        }
    }
    Clock::setNow(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    Settings::setKeyValue(u"dbfname"_s, file);
    MainWindow w;
    auto* range = child<QComboBox>(w, "rangeCombo");
    range->setCurrentIndex(range->findText(u"Last month"_s));
    const QString dash = u"\u2013"_s;
    // Cleaning: 17 + 18 + 56 clicks, 34.15 + 1034.10 + 33.37 cost, 1101.62 / 91 a click.
    const QStringList cleaning{u"Cleaning"_s, u"91"_s, dash, dash, u"12.11"_s, u"1101.62"_s, dash,
                               dash,          dash,    dash, dash, dash,       dash};
    QCOMPARE(modelRow(w, 1), cleaning);
    // Sorted by impressions or CTR either way, the unknown ones stay below Carpets' 400 and 4%.
    for (const int column : {2, 3}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            statsView(w)->sortByColumn(column, order);
            QCOMPARE(modelRow(w, 0).first(), u"Carpets"_s);
            QCOMPARE(modelRow(w, 1), cleaning);
        }
    }
}

void TestGridView::headingIsPlainTextAsWideAsItIs()
{
    const QString markup = u"<b>bold</b> campaign"_s;
    const QString longKeyword = u"very long keyword "_s.repeated(8).trimmed();
    Settings::setKeyValue(
        u"dbfname"_s,
        makeDatabase(u"heading"_s, {{{u"Campaign"_s, markup}, {u"KeyWord"_s, longKeyword}}}));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* heading = child<ElidedLabel>(w, "summaryLabel");
    QCOMPARE(heading->textFormat(), Qt::PlainText);
    QTreeView* tree = child<QTreeView>(w, "tree");
    const auto fitsWhole = [&](const QString& text) {
        QCOMPARE(heading->text(), text);
        QCOMPARE(heading->shownText(), text);
        QVERIFY(heading->width() >= heading->fontMetrics().horizontalAdvance(text));
        QVERIFY(heading->toolTip().isEmpty());
    };

    QModelIndex node = tree->model()->index(0, 0, tree->model()->index(0, 0));
    tree->setCurrentIndex(node);
    QCoreApplication::processEvents();
    fitsWhole(u"Campain: '<b>bold</b> campaign'"_s);

    // Down to the match type: the heading grows with its text.
    for (int level = 2; level <= 5; ++level) {
        tree->expand(node); // the tree reads the children as it opens the node
        node = tree->model()->index(0, 0, node);
        tree->setCurrentIndex(node);
    }
    QCoreApplication::processEvents();
    const QString path = u"Campain: '<b>bold</b> campaign' > Adgroup: 'A' > Search keywords > "
                         u"Keyword: '"_s +
                         longKeyword + u"' > KeywordType: 'Broad'"_s;
    w.resize(2600, 900);
    QCoreApplication::processEvents();
    fitsWhole(path);

    // Too long for the smallest window: elided in the middle, whole as the tool tip.
    w.resize(w.minimumSize());
    QCoreApplication::processEvents();
    QCOMPARE(heading->text(), path);
    const QString shown = heading->shownText();
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith(u"Campain: '<b>"_s));
    QVERIFY(shown.endsWith(u"'Broad'"_s));
    QTextDocument toolTip; // as the tool tip shows it
    toolTip.setHtml(heading->toolTip());
    QCOMPARE(toolTip.toPlainText(), path);
    QVERIFY(heading->width() <= statsView(w)->width());
}

void TestGridView::typedDateCountsOnceWhenComplete()
{
    Settings::setKeyValue(u"dbfname"_s, makeDatabase(u"typed"_s, numberedCampaigns(1)));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* end = child<QDateEdit>(w, "endEdit");
    // Set up after the window is shown, so the statistics of the start are not counted.
    QSignalSpy shown(&w, &MainWindow::nodeStatisticsShown);

    const QDate typed(2008, 2, 15);
    end->setFocus();
    end->selectAll();
    QTest::keyClicks(end, typed.toString(end->displayFormat()));
    QCOMPARE(shown.size(), 0); // nothing recomputed while typing
    QTest::keyClick(end, Qt::Key_Return);
    QCOMPARE(end->date(), typed);
    QCOMPARE(shown.size(), 1);
    // A date entered by hand no longer matches a preset range.
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"Custom"_s);

    // Leaving the field after another typed date counts once as well.
    end->selectAll();
    QTest::keyClicks(end, typed.addDays(-9).toString(end->displayFormat()));
    // Moving the focus away completes the entry, just as Return does.
    child<QTreeView>(w, "tree")->setFocus();
    QCOMPARE(end->date(), typed.addDays(-9));
    QCOMPARE(shown.size(), 2);

    // A year typed over the year alone (as a double click selects it) changes the year.
    end->setFocus();
    end->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(end, u"2009"_s);
    QTest::keyClick(end, Qt::Key_Return);
    // 15 February 2008 less 9 days is 6 February 2008; the typed year makes it 6 February 2009.
    QCOMPARE(end->date(), typed.addDays(-9).addYears(1));
    QCOMPARE(shown.size(), 3);

    // Escape drops what was typed; a calendar pick counts at once.
    end->selectAll();
    QTest::keyClicks(end, u"1 Jan 2009"_s);
    QTest::keyClick(end, Qt::Key_Escape);
    QCOMPARE(end->date(), typed.addDays(-9).addYears(1));
    QCOMPARE(end->text(), typed.addDays(-9).addYears(1).toString(end->displayFormat()));
    end->calendarWidget()->setSelectedDate(QDate(2008, 1, 31));
    QCOMPARE(end->date(), QDate(2008, 1, 31));
    // One more than before: the calendar pick counted, the text dropped by Escape did not.
    QCOMPARE(shown.size(), 4);
    QVERIFY(Dialogs::shown().isEmpty());

    // Closing the window while a date is being typed.
    end->selectAll();
    // Nothing is checked after this. The window is destroyed at the end of the function with the
    // text still incomplete, and that has to pass without a crash.
    QTest::keyClicks(end, u"2 Jan 2008"_s);
}

void TestGridView::typedDateReads_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: the text is no date of the field
    QTest::newRow("as shown") << u"15 Feb 2008"_s << QDate(2008, 2, 15);
    QTest::newRow("blanks around and between") << u"  3  Mar   2007 "_s << QDate(2007, 3, 3);
    QTest::newRow("ISO") << u"2008-02-29"_s << QDate(2008, 2, 29);
    // Missing parts come from the date the field shows, 10 March 2007: "15 Feb" takes its year,
    // and "31" below takes its month and year.
    QTest::newRow("a day and month of the year shown") << u"15 Feb"_s << QDate(2007, 2, 15);
    QTest::newRow("a day of the month shown") << u"31"_s << QDate(2007, 3, 31);
    // A day that does not exist is refused, not moved to the end of the month.
    QTest::newRow("no such day") << u"30 Feb 2008"_s << QDate();
    QTest::newRow("no such day of the month shown") << u"32"_s << QDate();
    QTest::newRow("not a date") << u"soon"_s << QDate();
    // By default a QDateEdit begins at 14 September 1752.
    QTest::newRow("before the field's first day") << u"1 Jan 1700"_s << QDate();
}

void TestGridView::typedDateReads()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    DateEdit edit;
    edit.setDisplayFormat(u"d MMM yyyy"_s);
    // Supplies the month and year for texts that leave them out.
    edit.setDate(QDate(2007, 3, 10));
    QCOMPARE(edit.dateFromTyped(typed), date);
}

void TestGridView::everyCellCentredVertically()
{
    Settings::setKeyValue(u"dbfname"_s, makeDatabase(u"aligned"_s, numberedCampaigns(2)));
    MainWindow w;
    const QAbstractItemModel* m = statsView(w)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            // The role holds both directions in one number, which the masks below take apart. A
            // cell without the role would give 0 and fail. The blank row is checked as well.
            const auto align = Qt::Alignment(m->index(r, c).data(Qt::TextAlignmentRole).toInt());
            QCOMPARE(align & Qt::AlignVertical_Mask, Qt::AlignVCenter);
            QCOMPARE(align & Qt::AlignHorizontal_Mask, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
}

// Widgets need a QApplication; a QCoreApplication would not do here.
VENTAREL_TEST_MAIN(TestGridView, QApplication)
#include "tst_gridview.moc"

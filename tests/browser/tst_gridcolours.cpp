/*
 * Builds the real main window on a database with one campaign that earns and one that loses, then
 * asks the grid's model for the texts, colours and tooltips it would show. The database is written
 * once in initTestCase. Before each test init clears the settings, pins the clock to a week that
 * holds both lines and stores the file's path, so it has to run before a MainWindow is built.
 * Colour coding is switched through the window's preferences, with the grid already there.
 */
#include "core/chart/Clock.h"
#include "core/db/DatabaseFile.h"
#include "core/settings/Preferences.h"
#include "core/settings/Settings.h"
#include "gui/app/MainWindow.h"
#include "gui/browser/StatsView.h"
#include "gui/ui/Dialogs.h"
#include "support/Contrast.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <SQLiteCpp/Database.h>

#include <QHeaderView>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>

using namespace Qt::StringLiterals;

// The grid's coding on light and dark themes: every text reads at 4.5:1 or more on the cells'
// backgrounds, gain and loss differ by more than their colour, and the cue is in view.
class TestGridColours : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyTextReadsOnItsBackground_data();
    void everyTextReadsOnItsBackground();
    void codedRowsCarryASignBesideTheirColour();
    void withoutCodingNoCueAndNoColour();
    void roiIsInViewAtTheDefaultSize();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

namespace {

// Rows: Gain (5 earned for 1 spent), Loss (1 earned for 2 spent), blank, Summary (6 for 3).
constexpr int kGain = 0, kLoss = 1, kBlank = 2, kSummary = 3;
// The column's index in the model, which stays 11 although the header shows ROI second. The rows
// above are model rows too: the report's grid has its heading as row 0, so Loss is row 2 there.
constexpr int kRoi = 11;

QTableView* statsView(const MainWindow& w)
{
    return child<QTableView>(w, "statsView");
}

// The cell's text colour as painted: its own, or the palette's text where it has none.
QColor textColour(const QTableView* view, int row, int column)
{
    const QVariant own = view->model()->index(row, column).data(Qt::ForegroundRole);
    return own.isValid() ? own.value<QColor>() : view->palette().color(QPalette::Text);
}

QPalette fusionPalette(bool dark)
{
    if (dark)
        return darkFusionPalette();
    // The factory hands over ownership of the style, so it is deleted on return; the palette is a
    // copy and outlives it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    return fusion->standardPalette();
}

} // namespace

void TestGridColours::initTestCase()
{
    Dialogs::setScripted(true);
    m_file = m_dir.filePath(u"colours.vtr"_s);
    QVERIFY(createDatabaseFile(m_file).ok());
    auto db = openDatabaseFile(m_file).take();
    // Costs are in millionths and values in whole units, so Gain spends 1 and earns 5.
    for (const auto& [campaign, cost, value] :
         {std::tuple{u"Gain"_s, 1'000'000LL, 5.0}, std::tuple{u"Loss"_s, 2'000'000LL, 1.0}}) {
        insertLine(*db, {{u"Campaign"_s, campaign},
                         {u"Adgroup"_s, u"A"_s},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"KeyWord"_s, u"k"_s},
                         {u"kwType"_s, u"Broad"_s},
                         {u"GoogleDate"_s, u"2007-03-05"_s},
                         {u"cost"_s, cost},
                         {u"ConvValue"_s, value}});
    }
}

void TestGridColours::init()
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    // A Wednesday: "Last week" is 4 to 10 March 2007, which holds both lines.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
    // Stored after the clear, so that the path is still there when the test builds its window.
    Settings::setKeyValue(u"dbfname"_s, m_file);
}

void TestGridColours::everyTextReadsOnItsBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("coding");
    QTest::newRow("light, coded") << false << true;
    QTest::newRow("dark, coded") << true << true;
    QTest::newRow("light, plain") << false << false;
    QTest::newRow("dark, plain") << true << false;
}

void TestGridColours::everyTextReadsOnItsBackground()
{
    QFETCH(bool, dark);
    QFETCH(bool, coding);
    MainWindow w;
    w.preferences().setColorGrid(coding);
    QTableView* view = statsView(w);
    // The palette is set on the view itself, so the theme of the machine that runs the test does
    // not matter. The text colours and both backgrounds below come from this one palette.
    view->setPalette(fusionPalette(dark));
    const QPalette p = view->palette();
    // Each row is tried on both backgrounds, whichever it has now, so the result still holds when
    // sorting or another campaign moves it. The blank row is left out, having no text.
    for (const QColor& background : {p.color(QPalette::Base), p.color(QPalette::AlternateBase)}) {
        for (int row : {kGain, kLoss, kSummary}) {
            for (int column = 0; column < 13; ++column) {
                const double ratio = wcagContrast(textColour(view, row, column), background);
                if (ratio < 4.5)
                    QFAIL(
                        qPrintable(u"row %1, column %2: %3 on %4 is %5:1"_s.arg(row)
                                       .arg(column)
                                       .arg(textColour(view, row, column).name(), background.name())
                                       .arg(ratio, 0, 'f', 2)));
            }
            // Logs the ratios that passed as well, which shows how much room a colour has left
            // above 4.5.
            qInfo("row %d on %s: %s, %.2f:1", row, qPrintable(background.name()),
                  qPrintable(textColour(view, row, 0).name()),
                  wcagContrast(textColour(view, row, 0), background));
        }
    }
    // Good contrast alone would also pass with the coding lost, so the colours themselves are
    // checked: green and red when coded, none of their own when plain.
    const QString gain = colourFamily(view->model()->index(kGain, 0).data(Qt::ForegroundRole));
    const QString loss = colourFamily(view->model()->index(kLoss, 0).data(Qt::ForegroundRole));
    QCOMPARE(gain, coding ? u"green"_s : u"none"_s);
    QCOMPARE(loss, coding ? u"red"_s : u"none"_s);
}

void TestGridColours::codedRowsCarryASignBesideTheirColour()
{
    MainWindow w;
    w.preferences().setColorGrid(true);
    const QAbstractItemModel* m = statsView(w)->model();
    // ROI: Gain 5/1 → 400%, Loss 1/2 → -50%, Summary 6/3 → 100%.
    QCOMPARE(m->index(kGain, kRoi).data().toString(), u"\u25B2 400%"_s);
    QCOMPARE(m->index(kLoss, kRoi).data().toString(), u"\u25BC -50%"_s);
    QCOMPARE(m->index(kSummary, kRoi).data().toString(), u"\u25B2 100%"_s);
    QCOMPARE(m->index(kBlank, kRoi).data().toString(), QString());
    // Asked of the name column, not of ROI: the explanation belongs to the whole row.
    QCOMPARE(m->index(kLoss, 0).data(Qt::ToolTipRole).toString(),
             u"Loses money: the conversion value is below the cost (ROI -50%)."_s);
    QVERIFY(m->index(kGain, 0).data(Qt::ToolTipRole).toString().startsWith(u"Earns its cost"_s));
    QVERIFY(!m->index(kBlank, 0).data(Qt::ToolTipRole).isValid());
    // Copies, exports and reports keep the figure as it is.
    QCOMPARE(w.reportInput().grid.text(2, kRoi), u"-50%"_s);
    // The cast relies on the widget named "statsView" being a StatsView; child() returned it as
    // its QTableView base.
    QVERIFY(!static_cast<StatsView*>(statsView(w))->copiedText().contains(u'\u25BC'));
}

void TestGridColours::withoutCodingNoCueAndNoColour()
{
    MainWindow w;
    w.preferences().setColorGrid(false);
    const QAbstractItemModel* m = statsView(w)->model();
    QCOMPARE(m->index(kLoss, kRoi).data().toString(), u"-50%"_s);
    QCOMPARE(m->index(kGain, kRoi).data().toString(), u"400%"_s);
    QVERIFY(!m->index(kLoss, 0).data(Qt::ToolTipRole).isValid());
    // An invalid colour means that the cell falls back to the palette's text, as textColour does.
    // Column 3 stands for cells away from ROI, since coding colours more than that one.
    QVERIFY(!m->index(kLoss, 3).data(Qt::ForegroundRole).isValid());
}

void TestGridColours::roiIsInViewAtTheDefaultSize()
{
    MainWindow w;
    w.preferences().setColorGrid(true);
    w.resize(w.defaultSize());
    w.show();
    // Positions are settled only once the window is shown and laid out, so visualRect must not be
    // asked before this.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableView* view = statsView(w);
    const QRect roi = view->visualRect(view->model()->index(kLoss, kRoi));
    QVERIFY(roi.isValid());
    // Not under the frozen name column, and wholly inside the viewport.
    QVERIFY(roi.left() >= view->columnWidth(0));
    QVERIFY2(view->viewport()->rect().contains(roi),
             qPrintable(u"ROI at %1..%2 of %3"_s.arg(roi.left())
                            .arg(roi.right())
                            .arg(view->viewport()->width())));
    // visualIndex turns the model's column 11 into its place on screen, 1, right after the name
    // column.
    QCOMPARE(view->horizontalHeader()->visualIndex(kRoi), 1);
}

// Widgets, styles and palettes need a full QApplication.
VENTAREL_TEST_MAIN(TestGridColours, QApplication)
#include "tst_gridcolours.moc"

/*
 * Drives a shown ChartWidget with mouse moves, its context menu and its save action, then compares
 * pixels, tooltips, clipboard and files with the expected ones. init runs before each test and
 * builds a new widget on the same data, so no hover state carries over. To find the bars, tests
 * build their own ChartPicture from the same data, size and font; if one of these differs from the
 * widget's, the computed points miss the bars. Dialogs are scripted, so no test waits for a
 * person.
 */
#include "core/chart/ChartPeriods.h"
#include "core/chart/ChartPicture.h"
#include "gui/chart/ChartWidget.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/XmlElements.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

// The window's chart: the bar under the pointer darkens and shows its tooltip, the picture
// a report takes is the one on screen, and its context menu copies and saves that picture.
class TestChartWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pointerOverBarShowsItsToolTip();
    void pictureIsWhatTheWidgetShows();
    void newChartForgetsTheHoveredBar();
    void contextMenuCopiesThePicture();
    void savePictureWritesTheFile_data();
    void savePictureWritesTheFile();
    void savePictureFailureNamesTheFile();

private:
    std::unique_ptr<ChartWidget> m_widget;
    // The chart and other period given to the widget are kept here so that tests can rebuild its
    // layout and tooltip texts from the same input.
    ChartData m_data;
    TrendChart::OtherPeriod m_other;
};

void TestChartWidget::init()
{
    Dialogs::setScripted(true);
    m_data = chartPeriods(QDate(2007, 3, 4), QDate(2007, 3, 10), ChartGrouping::Days, QLocale::c());
    m_data.metric = u"Clicks"_s;
    // One value for each of the seven days of the range; the loop below indexes this array by bar,
    // so a longer range needs more values. Bar 3 is the tallest at 100, which gives the pointer a
    // wide target.
    const double values[] = {0, 10, 9, 100, 0, 0, 0};
    for (size_t i = 0; i < m_data.bars.size(); ++i)
        m_data.bars[i].value = values[i];
    // Only slot 5 gets a bar of the other period, the remaining slots stay nullopt. Tests may
    // therefore dereference otherBarRect for 5 but not for the others.
    m_other = {u"Previous period"_s, std::vector<std::optional<ChartBar>>(7)};
    m_other.bars[5] = ChartBar{u"Mar 02"_s, QDate(2007, 3, 2), QDate(2007, 3, 2), 125};
    m_widget = std::make_unique<ChartWidget>();
    m_widget->resize(676, 281);
    m_widget->setChart(m_data, m_other);
    m_widget->show();
    // Mouse moves and tooltips need a window that is really on screen, so each test starts only
    // after it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void TestChartWidget::pointerOverBarShowsItsToolTip()
{
    const ChartPicture layout(m_data, m_other, m_widget->size(), m_widget->font());
    const QPoint onBar = layout.barRect(3).center().toPoint();
    QTest::mouseMove(m_widget.get(), onBar);
    // Mouse events and tooltips arrive through the event loop, so these checks retry until the
    // state is reached. The pixel check comes after them, when the hover is known to be set.
    QTRY_COMPARE(m_widget->hoveredBar(), (ChartHit{3, false}));
    QTRY_COMPARE(QToolTip::text(), TrendChart::toolTipText(m_data, 3, m_other));
    // Drawn darker while the pointer is there.
    QCOMPARE(m_widget->grab().toImage().pixelColor(onBar), ChartPicture::kBarHover);

    // The second half of ChartHit tells the two kinds of bar apart: {5, true} is the other
    // period's bar in slot 5, {3, false} the chart's own bar 3.
    const QPoint onOther = layout.otherBarRect(5)->center().toPoint();
    QTest::mouseMove(m_widget.get(), onOther);
    QTRY_COMPARE(m_widget->hoveredBar(), (ChartHit{5, true}));
    QTRY_COMPARE(QToolTip::text(), TrendChart::toolTipText(m_data, 5, m_other));
    QCOMPARE(m_widget->grab().toImage().pixelColor(onOther), ChartPicture::kBarHover);

    // Two pixels inside the top left corner of the plot lies in slot 0, whose value is 0 and which
    // has no other bar, so the pointer is on the plot but on no bar.
    QTest::mouseMove(m_widget.get(), layout.plotArea().topLeft().toPoint() + QPoint(2, 2));
    QTRY_VERIFY(!m_widget->hoveredBar().isValid());
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestChartWidget::pictureIsWhatTheWidgetShows()
{
    // Both images are brought to one pixel format first, so that the comparison is about the
    // pixels and not about how each image stores them.
    const QImage shown = m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = m_widget->picture(m_widget->size());
    // Sizes passed to picture() are logical; the image has that size times the device pixel ratio.
    // At a ratio of 2, 676 x 281 would give 1352 x 562.
    QCOMPARE(picture.size(), m_widget->size() * m_widget->devicePixelRatio());
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), shown);
    // At the report's size it is laid out anew, not scaled.
    const QImage larger = m_widget->picture(QSize(1000, 400));
    // A layout computed for the new size must find bar 3 in its plain colour, as no pointer is on
    // it.
    QCOMPARE(larger.size(), QSize(1000, 400) * m_widget->devicePixelRatio());
    const ChartPicture layout(m_data, m_other, QSize(1000, 400), m_widget->font());
    QCOMPARE(larger.pixelColor(layout.barRect(3).center().toPoint()), ChartPicture::kBar);
}

void TestChartWidget::newChartForgetsTheHoveredBar()
{
    const ChartPicture layout(m_data, m_other, m_widget->size(), m_widget->font());
    QTest::mouseMove(m_widget.get(), layout.barRect(3).center().toPoint());
    QTRY_COMPARE(m_widget->hoveredBar(), (ChartHit{3, false}));
    // With two bars left, a remembered index of 3 would point past the end, so setChart has to
    // drop the hover. Called without a second argument, it also clears the other period.
    ChartData fewer = m_data;
    fewer.bars.resize(2);
    m_widget->setChart(fewer);
    QVERIFY(!m_widget->hoveredBar().isValid());
    QCOMPARE(m_widget->chartData().bars, fewer.bars);
    QVERIFY(m_widget->otherPeriod().isEmpty());
}

void TestChartWidget::contextMenuCopiesThePicture()
{
    // Emptied first, so that a picture left by an earlier test can't pass for the one copied here.
    QGuiApplication::clipboard()->clear();
    QStringList offered;
    // The open menu runs its own event loop inside sendEvent below, so the timer must be set
    // before the event is sent and fires while the menu is up. It has to close the menu, or
    // sendEvent would not return. Without a menu, the list of offered texts stays empty and the
    // comparison fails.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            offered << a->text();
        for (QAction* a : menu->actions()) {
            if (a->objectName() == u"copyPictureAction"_s)
                a->trigger();
        }
        menu->close();
    });
    const QPoint at(100, 100);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_widget->mapToGlobal(at));
    QApplication::sendEvent(m_widget.get(), &event);
    QCOMPARE(offered, (QStringList{u"&Copy Picture"_s, u"&Save Picture As..."_s}));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), m_widget->size() * m_widget->devicePixelRatio());
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestChartWidget::savePictureWritesTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    // The first bytes tell the formats apart: the PNG signature, or the XML declaration of an SVG.
    // The file name's ending is what selects the format.
    QTest::newRow("png") << u"chart.png"_s << QByteArray("\x89PNG");
    QTest::newRow("svg") << u"chart.svg"_s << QByteArray("<?xml");
    QTest::newRow("cancelled") << QString() << QByteArray();
}

void TestChartWidget::savePictureWritesTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    Dialogs::setNextFileName(path); // empty: the dialog is cancelled
    m_widget->savePictureAction()->trigger();
    // Neither a successful save nor a cancelled one may show a message.
    QVERIFY(Dialogs::shown().isEmpty());
    if (name.isEmpty()) {
        // Cancelling must leave no file behind, not even an empty one.
        QVERIFY(QDir(dir.path()).isEmpty());
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(start));
    const ChartPicture layout(m_data, m_other, m_widget->size(), m_widget->font());
    if (name.endsWith(u".png"_s)) {
        const QImage saved = QImage::fromData(bytes, "PNG");
        // A saved PNG has the widget's logical size, without the device pixel ratio that picture()
        // applies.
        QCOMPARE(saved.size(), m_widget->size());
        QCOMPARE(saved.pixelColor(layout.barRect(3).center().toPoint()), ChartPicture::kBar);
        QCOMPARE(saved.pixelColor(layout.otherBarRect(5)->center().toPoint()),
                 ChartPicture::kOtherBar);
        return;
    }
    const XmlDocument svg = parseXml(bytes);
    QVERIFY2(svg.ok(), qPrintable(svg.error));
    // The root element's viewBox must span the widget's logical size, here "0 0 676 281".
    QCOMPARE(svg.elements.constFirst().attributes.value(u"viewBox"_s),
             u"0 0 %1 %2"_s.arg(m_widget->width()).arg(m_widget->height()));
}

void TestChartWidget::savePictureFailureNamesTheFile()
{
    QTemporaryDir dir;
    // The temporary directory exists but the folder below it does not, so writing fails whatever
    // the user's rights are.
    const QString missing = dir.filePath(u"no such folder/chart.png"_s);
    Dialogs::setNextFileName(missing);
    m_widget->savePictureAction()->trigger();
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().icon, Dialogs::Icon::Warning);
    QVERIFY2(Dialogs::shown().first().text.contains(missing),
             qPrintable(Dialogs::shown().first().text));
}

VENTAREL_TEST_MAIN(TestChartWidget, QApplication)
#include "tst_chartwidget.moc"

/*
 * Checks the arithmetic of WindowLayout::compute, which turns a window size, label widths and a
 * picker width into rectangles, without opening a window. Sizes are in twips, 1440 to the inch.
 */
#include "app/WindowLayout.h"
#include "support/TestMain.h"

class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void formulas_data();
    void formulas();
    void labelsPushTheirControls();
};

void TestLayout::formulas_data()
{
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("H");
    QTest::addColumn<double>("usedW");
    QTest::addColumn<double>("usedH");
    QTest::newRow("design size") << 13000.0 << 10500.0 << 13000.0 << 10500.0;
    QTest::newRow("large") << 24000.0 << 16000.0 << 24000.0 << 16000.0;
    // Width and height are raised to their least values, 11000 and 6500, independently: 8000 by
    // 9000 becomes 11000 by 9000.
    QTest::newRow("too narrow") << 8000.0 << 9000.0 << 11000.0 << 9000.0;
    QTest::newRow("too low") << 14000.0 << 3000.0 << 14000.0 << 6500.0;
    QTest::newRow("both too small") << 100.0 << 100.0 << 11000.0 << 6500.0;
    // A quarter of 12345 is 3086.25, so rounding to whole twips inside compute would fail this
    // row.
    QTest::newRow("fractional") << 12345.0 << 8765.0 << 12345.0 << 8765.0;
}

void TestLayout::formulas()
{
    QFETCH(double, W);
    QFETCH(double, H);
    QFETCH(double, usedW);
    QFETCH(double, usedH);
    const MainLayout l = WindowLayout::compute({W, H});
    QCOMPARE(l.width, usedW);
    QCOMPARE(l.height, usedH);

    // The expected values start from the size after the minimum is applied. At 13000 by 10500, h
    // is (10500 - 1345) / 2 = 4577.5, which makes the third frame 4127.5 high with its top at
    // 5187.5.
    const double h = (usedH - 345 - 1000) / 2;
    QCOMPARE(l.frame1.height, h);
    QCOMPARE(l.frame1.width, usedW / 4);
    QCOMPARE(l.frame2.height, h);
    QCOMPARE(l.frame2.width, usedW / 4 * 3 - 310);
    QCOMPARE(l.frame2.left, 60 + usedW / 4 + 70);
    QCOMPARE(l.frame3.height, h - 450);
    QCOMPARE(l.frame3.width, usedW - 230);
    QCOMPARE(l.frame3.top, 600 + h + 10);

    // The grid ends 30 above its frame's bottom, the tree 150.
    QCOMPARE(l.flxStat.bottom(), l.frame2.height - 30);
    QCOMPARE(l.treeList.bottom(), l.frame1.height - 150);
    QCOMPARE(l.flxStat.width, l.frame2.width - 210);
    QCOMPARE(l.treeList.width, l.frame1.width - 200);

    // The chart is 2600 narrower than its frame and the lists stand 150 right of it.
    QCOMPARE(l.mscMain.width, l.frame3.width - 2600);
    QCOMPARE(l.mscMain.height, l.frame3.height - 350);
    for (const TwipRect& r : {l.lblLeft, l.cboLeft, l.lblGroup, l.cboGroup})
        QCOMPARE(r.left, l.mscMain.right() + 150);
    // This position stays the same whatever the window's size.
    QCOMPARE(l.picChart.left, 9165.0);
    QCOMPARE(l.picChart.top, 1800.0);
}

void TestLayout::labelsPushTheirControls()
{
    // The values fill the fields in order: width, height and three label widths. A control starts
    // at its label's left edge plus the label's width plus 75, so the first picker stands at 360 +
    // 900 + 75 = 1335.
    MainLayoutInput in{13000, 10000, 900, 500, 2000};
    const MainLayout l = WindowLayout::compute(in);
    QCOMPARE(l.dtpStart.left, 360 + 900 + 75.0);
    QCOMPARE(l.dtpEnd.left, 2760 + 500 + 75.0);
    QCOMPARE(l.cboRange.left, 5160 + 2000 + 75.0);
    // Pickers wider than designed push the labels after them along the row.
    MainLayoutInput wide{13000, 10000, 765, 720, 915, 1800};
    // With a 765 label the first picker runs from 1200 to 3000, past 2760 where the next label
    // stands by design, so that label has to move. The default width further down leaves it at
    // 2760.
    const MainLayout w = WindowLayout::compute(wide);
    QCOMPARE(w.dtpStart.width, 1800.0);
    QVERIFY(w.lblEnd.left >= w.dtpStart.right());
    QVERIFY(w.lblRange.left >= w.dtpEnd.right());
    QCOMPARE(WindowLayout::compute({13000, 10000}).lblEnd.left, 2760.0);
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips.
    QCOMPARE(WindowLayout::toPixels(15, 96), 1.0);
    QCOMPARE(WindowLayout::toTwips(1, 96), 15.0);
}

VENTAREL_TEST_MAIN(TestLayout, QCoreApplication)
#include "tst_layout.moc"

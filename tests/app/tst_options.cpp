#include "app/Settings.h"
#include "app/MainWindow.h"
#include "app/OptionsDialog.h"
#include "support/TestMain.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>

using namespace Qt::StringLiterals;

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void loading_data();
    void loading();
    void checkingGridEnablesOthers();
    void clearingGridClearsOthersAndOkStoresZeros();
    void cancelStoresNothing();
    void mainWindowLoadsSwitchesAtStart();

private:
    static void store(const QString& g, const QString& e, const QString& p);
    bool m_grid = false, m_export = false, m_print = false;
};

void TestOptions::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
    m_grid = m_export = m_print = false;
}

void TestOptions::store(const QString& g, const QString& e, const QString& p)
{
    Settings::setKeyValue(u"grdcolor"_s, g);
    Settings::setKeyValue(u"expcolor"_s, e);
    Settings::setKeyValue(u"prncolor"_s, p);
}

void TestOptions::loading_data()
{
    QTest::addColumn<QStringList>("stored"); // empty list: nothing stored
    QTest::addColumn<QString>("boxes");      // checked state of grid, export, print
    QTest::addColumn<bool>("othersEnabled");
    QTest::addColumn<QString>("flags");
    QTest::newRow("nothing stored") << QStringList() << u"000"_s << false << u"000"_s;
    QTest::newRow("all on") << QStringList{u"1"_s, u"1"_s, u"1"_s} << u"111"_s << true << u"111"_s;
    QTest::newRow("grid and print")
        << QStringList{u"1"_s, u"0"_s, u"1"_s} << u"101"_s << true << u"101"_s;
    QTest::newRow("export without grid")
        << QStringList{u"0"_s, u"1"_s, u"0"_s} << u"000"_s << false << u"010"_s;
    QTest::newRow("blank and word count as off")
        << QStringList{u" 1"_s, u"true"_s, u"1 "_s} << u"000"_s << false << u"000"_s;
}

void TestOptions::loading()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, boxes);
    QFETCH(bool, othersEnabled);
    QFETCH(QString, flags);
    if (!stored.isEmpty())
        store(stored[0], stored[1], stored[2]);
    frmOptions dlg(m_grid, m_export, m_print);
    auto bits = [](bool a, bool b, bool c) {
        return QString(QChar(a ? '1' : '0')) + QChar(b ? '1' : '0') + QChar(c ? '1' : '0');
    };
    QCOMPARE(bits(dlg.chkCG->isChecked(), dlg.chkCE->isChecked(), dlg.chkCP->isChecked()), boxes);
    QCOMPARE(dlg.chkCE->isEnabled(), othersEnabled);
    QCOMPARE(dlg.chkCP->isEnabled(), othersEnabled);
    QCOMPARE(bits(m_grid, m_export, m_print), flags);
    QCOMPARE(dlg.windowTitle(), u"Edit Options"_s);
    QCOMPARE(dlg.chkCG->text(), u"Enable color coding in grid"_s);
    QVERIFY(dlg.cmdOk->isDefault());
}

void TestOptions::checkingGridEnablesOthers()
{
    frmOptions dlg(m_grid, m_export, m_print);
    dlg.chkCG->click();
    QVERIFY(dlg.chkCG->isChecked());
    QVERIFY(dlg.chkCE->isChecked());
    QVERIFY(dlg.chkCE->isEnabled());
    QVERIFY(!dlg.chkCP->isChecked());
    QVERIFY(dlg.chkCP->isEnabled());
}

void TestOptions::clearingGridClearsOthersAndOkStoresZeros()
{
    store(u"1"_s, u"1"_s, u"1"_s);
    frmOptions dlg(m_grid, m_export, m_print);
    dlg.chkCG->click();
    QVERIFY(!dlg.chkCE->isChecked() && !dlg.chkCE->isEnabled());
    QVERIFY(!dlg.chkCP->isChecked() && !dlg.chkCP->isEnabled());
    dlg.cmdOk->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    for (const char* name : {"grdcolor", "expcolor", "prncolor"})
        QCOMPARE(Settings::text(QString::fromLatin1(name)), u"0"_s);
    QVERIFY(!m_grid && !m_export && !m_print);
}

void TestOptions::cancelStoresNothing()
{
    frmOptions dlg(m_grid, m_export, m_print);
    dlg.chkCG->click();
    dlg.comCancel->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(Settings::text(u"grdcolor"_s), QString());
    QVERIFY(!m_grid && !m_export);
    frmOptions again(m_grid, m_export, m_print);
    QVERIFY(!again.chkCG->isChecked());
}

void TestOptions::mainWindowLoadsSwitchesAtStart()
{
    store(u"1"_s, u"0"_s, u"1"_s);
    frmMain w;
    QVERIFY(w.colorGrid);
    QVERIFY(!w.colorExport);
    QVERIFY(w.colorPrint);
    // "&Options" shows the dialog; OK there updates the window's switches.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->chkCG->click();
        dlg->cmdOk->click();
    });
    w.ui.mnuOptions->trigger();
    QVERIFY(!w.colorGrid && !w.colorExport && !w.colorPrint);
    QCOMPARE(Settings::text(u"grdcolor"_s), u"0"_s);
}

VENTAREL_TEST_MAIN(TestOptions, QApplication)
#include "tst_options.moc"

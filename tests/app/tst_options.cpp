/*
 * Drives OptionsDialog through its check boxes and buttons and compares the boxes, the switches of
 * the Preferences object behind them and the texts kept by Settings. A test stores its texts
 * first, then constructs Preferences, then the dialog over it, so each layer starts from the one
 * below. OK must carry the boxes into both the switches and the stored texts, and Cancel into
 * neither. The last test goes through MainWindow and answers the modal dialog from a timer.
 */
#include "core/settings/Preferences.h"
#include "core/settings/Settings.h"
#include "gui/app/MainWindow.h"
#include "gui/app/OptionsDialog.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>

using namespace Qt::StringLiterals;

// The dialog's controls, found by name.
struct Boxes
{
    explicit Boxes(const OptionsDialog& dlg)
        : grid(child<QCheckBox>(dlg, "gridColorBox")),
          exportBox(child<QCheckBox>(dlg, "exportColorBox")),
          print(child<QCheckBox>(dlg, "printColorBox")), ok(child<QPushButton>(dlg, "okButton")),
          cancel(child<QPushButton>(dlg, "cancelButton"))
    {
    }
    // These point into the dialog, so a Boxes must not be used after its dialog is gone.
    QCheckBox *grid, *exportBox, *print;
    QPushButton *ok, *cancel;
};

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
};

// Qt Test calls this before each test function and each data row, so a row sees only what it
// stores itself.
void TestOptions::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
}

// Takes the texts in the order grid, export, print and passes them on unchecked, so rows can store
// malformed values such as " 1".
void TestOptions::store(const QString& g, const QString& e, const QString& p)
{
    Settings::setKeyValue(u"grdcolor"_s, g);
    Settings::setKeyValue(u"expcolor"_s, e);
    Settings::setKeyValue(u"prncolor"_s, p);
}

void TestOptions::loading_data()
{
    QTest::addColumn<QStringList>("stored"); // empty list: nothing stored
    QTest::addColumn<QString>("checked");    // checked state of grid, export, print
    QTest::addColumn<bool>("othersEnabled");
    QTest::addColumn<QString>("flags");
    QTest::newRow("nothing stored") << QStringList() << u"000"_s << false << u"000"_s;
    QTest::newRow("all on") << QStringList{u"1"_s, u"1"_s, u"1"_s} << u"111"_s << true << u"111"_s;
    QTest::newRow("grid and print")
        << QStringList{u"1"_s, u"0"_s, u"1"_s} << u"101"_s << true << u"101"_s;
    // The boxes and the switches differ here: without the grid the export box shows unchecked and
    // disabled, yet colorExport() still reports the stored 1, hence "000" against "010".
    QTest::newRow("export without grid")
        << QStringList{u"0"_s, u"1"_s, u"0"_s} << u"000"_s << false << u"010"_s;
    QTest::newRow("blank and word count as off")
        << QStringList{u" 1"_s, u"true"_s, u"1 "_s} << u"000"_s << false << u"000"_s;
}

void TestOptions::loading()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, checked);
    QFETCH(bool, othersEnabled);
    QFETCH(QString, flags);
    // An empty list has no elements to index, and skipping the call leaves the three keys absent
    // rather than blank.
    if (!stored.isEmpty())
        store(stored[0], stored[1], stored[2]);
    Preferences prefs;
    OptionsDialog dlg(prefs);
    const Boxes boxes(dlg);
    // Joins three states into one text, such as true, false, true into "101", so a failed
    // comparison shows them together.
    auto bits = [](bool a, bool b, bool c) {
        return QString(QChar(a ? '1' : '0')) + QChar(b ? '1' : '0') + QChar(c ? '1' : '0');
    };
    QCOMPARE(bits(boxes.grid->isChecked(), boxes.exportBox->isChecked(), boxes.print->isChecked()),
             checked);
    QCOMPARE(boxes.exportBox->isEnabled(), othersEnabled);
    QCOMPARE(boxes.print->isEnabled(), othersEnabled);
    // Read after the dialog was built: opening it must not change the switches, even where it
    // shows a box differently.
    QCOMPARE(bits(prefs.colorGrid(), prefs.colorExport(), prefs.colorPrint()), flags);
    QCOMPARE(dlg.windowTitle(), u"Edit Options"_s);
    QCOMPARE(boxes.grid->text(), u"Enable color coding in grid"_s);
    QVERIFY(boxes.ok->isDefault());
}

void TestOptions::checkingGridEnablesOthers()
{
    Preferences prefs;
    OptionsDialog dlg(prefs);
    const Boxes boxes(dlg);
    // click() toggles the box and sends its signals as a user's click does. Checking the grid also
    // checks export, while print only becomes available.
    boxes.grid->click();
    QVERIFY(boxes.grid->isChecked());
    QVERIFY(boxes.exportBox->isChecked());
    QVERIFY(boxes.exportBox->isEnabled());
    QVERIFY(!boxes.print->isChecked());
    QVERIFY(boxes.print->isEnabled());
}

void TestOptions::clearingGridClearsOthersAndOkStoresZeros()
{
    store(u"1"_s, u"1"_s, u"1"_s);
    Preferences prefs;
    OptionsDialog dlg(prefs);
    const Boxes boxes(dlg);
    // The grid starts checked from the stored 1, so this one click clears it.
    boxes.grid->click();
    QVERIFY(!boxes.exportBox->isChecked() && !boxes.exportBox->isEnabled());
    QVERIFY(!boxes.print->isChecked() && !boxes.print->isEnabled());
    boxes.ok->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // OK writes an explicit "0" for a cleared switch; an absent key would read as an empty text
    // and fail here.
    for (const char* name : {"grdcolor", "expcolor", "prncolor"})
        QCOMPARE(Settings::text(QString::fromLatin1(name)), u"0"_s);
    QVERIFY(!prefs.colorGrid() && !prefs.colorExport() && !prefs.colorPrint());
}

void TestOptions::cancelStoresNothing()
{
    Preferences prefs;
    OptionsDialog dlg(prefs);
    const Boxes boxes(dlg);
    boxes.grid->click();
    boxes.cancel->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(Settings::text(u"grdcolor"_s), QString());
    QVERIFY(!prefs.colorGrid() && !prefs.colorExport());
    // A second dialog over the same Preferences shows that the cancelled click was not kept there
    // either.
    OptionsDialog again(prefs);
    QVERIFY(!Boxes(again).grid->isChecked());
}

void TestOptions::mainWindowLoadsSwitchesAtStart()
{
    store(u"1"_s, u"0"_s, u"1"_s);
    MainWindow w;
    const Preferences& prefs = w.preferences();
    QVERIFY(prefs.colorGrid());
    QVERIFY(!prefs.colorExport());
    QVERIFY(prefs.colorPrint());
    // "&Options" shows the dialog; OK there updates the window's switches.
    QTimer::singleShot(0, [] {
        // Runs in the event loop of the modal dialog that the trigger below opens, so it has to be
        // queued before that call, which returns only once the dialog is closed. A failed QVERIFY
        // leaves just this lambda.
        auto* dlg = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        const Boxes boxes(*dlg);
        // Turns the grid off, which also clears print, so 1, 0, 1 becomes three switches off.
        boxes.grid->click();
        boxes.ok->click();
    });
    trigger(w, "optionsAction");
    QVERIFY(!prefs.colorGrid() && !prefs.colorExport() && !prefs.colorPrint());
    QCOMPARE(Settings::text(u"grdcolor"_s), u"0"_s);
}

VENTAREL_TEST_MAIN(TestOptions, QApplication)
#include "tst_options.moc"

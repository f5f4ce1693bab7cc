/*
 * Follows a picture from a QImage into BgrImage's rows and on through saveJPEG() to a file, which
 * is decoded again with TurboJPEG to see that colours and orientation survive. The other half is
 * failure: saveJPEG() returns false and fills in a number and a text, and a file that was there
 * before keeps its content when the new one cannot be written.
 */
#include "core/report/BgrImage.h"
#include "core/report/saveJPEG.h"
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QImage>

#include <turbojpeg.h>

using namespace Qt::StringLiterals;

class TestJpeg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rowsArePaddedBgrBottomUp();
    void clearUpReleases();
    void qualityIsClamped_data();
    void qualityIsClamped();
    void errorTexts_data();
    void errorTexts();
    void replacesExistingAndDecodes();
    void failures_data();
    void failures();
    void fullDiskKeepsEarlierPicture();

private:
    QString m_dir;
};

namespace {

// A picture whose top half is red and bottom half blue.
QImage twoBands(int w, int h)
{
    // The halves differ so that a picture stored upside down shows. h / 2 rounds down: with two
    // rows, row 0 is red and row 1 blue.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

bool writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Runs before each test function and each data row, so files left by an earlier row or run cannot
// satisfy a check.
void TestJpeg::init()
{
    m_dir =
        qEnvironmentVariable("HOME") + u"/w-"_s + QString::fromLatin1(QTest::currentTestFunction());
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TestJpeg::rowsArePaddedBgrBottomUp()
{
    BgrImage pic;
    QVERIFY(!pic.isLoaded());
    pic.load(twoBands(301, 2));
    QVERIFY(pic.isLoaded());
    QCOMPARE(pic.width(), 301);
    QCOMPARE(pic.height(), 2);
    // 301 pixels of 3 bytes are 903, filled up to the next multiple of 4, which is 904 with one
    // byte of padding.
    QCOMPARE(pic.bytesPerLine(), 904);
    QCOMPARE(pic.bytesPerLine() - 3 * pic.width(), 1);
    const unsigned char* bits = pic.bits();
    // First row in memory is the bottom (blue) row, stored blue, green, red.
    QCOMPARE((QList<int>{bits[0], bits[1], bits[2]}), (QList<int>{255, 0, 0}));
    // The last pixel of the row starts at 3 * 300 = 900; byte 903 is the padding and must be 0.
    // The red row follows at 904.
    QCOMPARE((QList<int>{bits[900], bits[901], bits[902], bits[903]}), (QList<int>{255, 0, 0, 0}));
    QCOMPARE((QList<int>{bits[904], bits[905], bits[906]}), (QList<int>{0, 0, 255}));
}

void TestJpeg::clearUpReleases()
{
    BgrImage pic;
    // A size of 0 is refused and leaves no buffer behind.
    QVERIFY(!pic.create(0, 5));
    QVERIFY(pic.bits() == nullptr);
    QVERIFY(pic.create(3, 3));
    QVERIFY(!pic.isLoaded()); // a buffer alone holds no picture
    pic.load(twoBands(4, 4));
    QVERIFY(pic.isLoaded());
    pic.clear();
    QVERIFY(!pic.isLoaded());
    QVERIFY(pic.bits() == nullptr);
    QCOMPARE(pic.width(), 0);
    pic.load(QImage());
    QVERIFY(!pic.isLoaded());
}

void TestJpeg::qualityIsClamped_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("used");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("-7") << -7 << 1;
    QTest::newRow("85") << 85 << 85;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("250") << 250 << 100;
}

void TestJpeg::qualityIsClamped()
{
    QFETCH(int, quality);
    QFETCH(int, used);
    QCOMPARE(clampQuality(quality), used);
    BgrImage pic;
    pic.load(twoBands(16, 16));
    // Both start with leftovers, so the checks below show that a successful save resets them.
    int n = 7;
    QString d = u"stale"_s;
    QVERIFY(saveJPEG(pic, m_dir + u"/q.jpg"_s, quality, n, d));
    QCOMPARE(n, 0);
    QCOMPARE(d, QString());
}

void TestJpeg::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QString();
    QTest::newRow("2") << 2 << QString();
    QTest::newRow("-1") << -1 << u"Exception detected"_s;
    QTest::newRow("-5") << -5 << u"Memory Error"_s;
    QTest::newRow("-9") << -9 << u"An error occored while closing the file"_s;
    QTest::newRow("-10") << -10 << u"Invalid file name"_s;
    QTest::newRow("-23") << -23 << u"File Error"_s;
    QTest::newRow("-27") << -27 << u"Thumbnail - DIB Wrong Color"_s;
    QTest::newRow("-99") << -99 << u"Reserved"_s;
    QTest::newRow("-28") << -28 << u"Unknown Error"_s;
    QTest::newRow("3") << 3 << u"Unknown Error"_s;
}

void TestJpeg::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(jpegErrorText(code), text);
}

void TestJpeg::replacesExistingAndDecodes()
{
    const QString file = m_dir + u"/graph.jpg"_s;
    // The earlier content is no JPEG, so the decoding below succeeds only if it was replaced.
    QVERIFY(writeFile(file, QByteArray(100000, 'x')));
    BgrImage pic;
    pic.load(twoBands(301, 120));
    int n = 0;
    QString d;
    QVERIFY2(saveJPEG(pic, file, kReportJpegQuality, n, d), qPrintable(d));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray jpeg = f.readAll();
    tjhandle h = tjInitDecompress();
    int w = 0, ht = 0, sub = 0, cs = 0;
    QCOMPARE(tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                 jpeg.size(), &w, &ht, &sub, &cs),
             0);
    QCOMPARE(QSize(w, ht), QSize(301, 120));
    QList<unsigned char> rgb(w * ht * 3);
    QCOMPARE(tjDecompress2(h, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(),
                           rgb.data(), w, 0, ht, TJPF_RGB, 0),
             0);
    tjDestroy(h);
    // The pitch of 0 given above means rows without padding, so a pixel starts at (y * w + x) * 3,
    // with red, green and blue as ch 0, 1 and 2.
    const auto at = [&](int x, int y, int ch) { return int(rgb[(y * w + x) * 3 + ch]); };
    // JPEG loses some precision, so the colours are tested with limits, at rows well away from the
    // border at y = 60.
    QVERIFY(at(150, 10, 0) > 200 && at(150, 10, 2) < 60);   // the top stays red
    QVERIFY(at(150, 110, 2) > 200 && at(150, 110, 0) < 60); // the bottom stays blue
}

void TestJpeg::failures_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // Just the beginning of the text is compared, so details may follow it.
    QTest::addColumn<QString>("start");
    QTest::newRow("no picture") << false << u"a.jpg"_s << -1 << u"No picture loaded to save."_s;
    QTest::newRow("empty name") << true << u"  "_s << -10 << u"Invalid file name"_s;
    QTest::newRow("a folder") << true << u"."_s << -10 << u"Invalid file name"_s;
    QTest::newRow("missing folder")
        << true << u"missing/graph.jpg"_s << -23 << u"JPEG write Error - File Error"_s;
}

void TestJpeg::failures()
{
    QFETCH(bool, loaded);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, start);
    BgrImage pic;
    if (loaded)
        pic.load(twoBands(8, 8));
    // A blank name is passed as it is; with the folder in front it would no longer be blank.
    const QString path = name.trimmed().isEmpty() ? name : m_dir + u'/' + name;
    int n = 0;
    QString d;
    QVERIFY(!saveJPEG(pic, path, 85, n, d));
    QCOMPARE(n, code);
    QVERIFY2(d.startsWith(start), qPrintable(d));
    QVERIFY(!QFile::exists(m_dir + u"/missing/graph.jpg"_s));
    QCOMPARE(jpegErrorBoxText(n, d),
             u"The following error occured while trying to save the JPEG file:\n\n"
             "Error Number = "_s +
                 QString::number(code) + u"\nError Description = "_s + d);
}

void TestJpeg::fullDiskKeepsEarlierPicture()
{
    const QString file = m_dir + u"/graph.jpg"_s;
    // The earlier file of 150 bytes fits under the limit of 200, while the new picture does not,
    // so the write fails part way.
    QVERIFY(writeFile(file, QByteArray(150, 'x')));
    BgrImage pic;
    pic.load(twoBands(301, 120));
    int n = 0;
    QString d;
    // Declared outside the block because the checks come after the limit's lifetime, when failing
    // checks can write their messages freely. It starts as true, so it must be set to false by the
    // save.
    bool saved200 = true;
    {
        const FileSizeLimit limit(200);
        QVERIFY(limit.ok());
        saved200 = saveJPEG(pic, file, kReportJpegQuality, n, d);
    }

    QVERIFY(!saved200);
    QCOMPARE(n, -23);
    QCOMPARE(d, u"The disk is full (or a file size limit was reached) while writing %1: nothing "
                u"of this report was stored."_s.arg(file));
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray(150, 'x'));
    // Hidden files are listed too, so a temporary file left by the failed save would be found.
    QCOMPARE(QDir(m_dir).entryList(QDir::Files | QDir::Hidden), QStringList{u"graph.jpg"_s});
}

VENTAREL_TEST_MAIN(TestJpeg, QCoreApplication)
#include "tst_jpeg.moc"

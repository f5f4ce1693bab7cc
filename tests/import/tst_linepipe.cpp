#include "core/import/LinePipe.h"
#include "support/TestMain.h"

#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

// The lines handed to the storing thread arrive whole, in file order with the refusals among
// them, and an end of the storing stops the reader.
class TestLinePipe : public QObject
{
    Q_OBJECT

private slots:
    void linesArriveWholeAndInOrder();
    void storingThatEndsStopsTheReader();
    void failureOfTheStoringIsTold();
    void stopDropsWhatWaits();
};

namespace {

// Line n of a report of many lines: values that change from line to line, of changing length.
struct GivenLine
{
    std::string campaign, clicks;
    explicit GivenLine(int n)
        : campaign("campaign " + std::string(size_t(n % 50), 'x') + std::to_string(n)),
          clicks(std::to_string(n * 7))
    {
    }
};

void giveLines(LinePipe& pipe, int count, int refuseEvery, int* given = nullptr)
{
    for (int n = 1; n <= count; ++n) {
        if (refuseEvery > 0 && n % refuseEvery == 0) {
            pipe.giveRefusal(n, u"line %1 is no line"_s.arg(n));
            continue;
        }
        const GivenLine l(n);
        const ReportValue values[] = {{"campaign", l.campaign}, {"clicks", l.clicks}};
        if (!pipe.give({values, n}))
            return;
        if (given)
            *given = n;
    }
}

} // namespace

void TestLinePipe::linesArriveWholeAndInOrder()
{
    // Several batches' worth, so that the reader waits for the storing now and then.
    constexpr int kLines = 20'000;
    std::vector<QString> seen;
    LinePipe pipe(
        [&](const ReportLine& line) {
            const GivenLine expected(int(line.lineNumber));
            if (line.values.size() != 2 || line.values[0].name != "campaign" ||
                line.values[0].text != expected.campaign || line.values[1].name != "clicks" ||
                line.values[1].text != expected.clicks)
                seen.push_back(u"wrong line %1"_s.arg(line.lineNumber));
            else
                seen.push_back(QString::number(line.lineNumber));
            return true;
        },
        [&](int64_t n, const QString& reason) { seen.push_back(u"%1: %2"_s.arg(n).arg(reason)); });
    giveLines(pipe, kLines, 13);
    QCOMPARE(pipe.close(), QString());
    QCOMPARE(int(seen.size()), kLines);
    for (int n = 1; n <= kLines; ++n) {
        const QString expected =
            n % 13 == 0 ? u"%1: line %1 is no line"_s.arg(n) : QString::number(n);
        QCOMPARE(seen[size_t(n - 1)], expected);
    }
}

void TestLinePipe::storingThatEndsStopsTheReader()
{
    int64_t last = 0;
    LinePipe pipe(
        [&](const ReportLine& line) {
            last = line.lineNumber;
            return line.lineNumber < 5'000; // an engine failure on line 5000
        },
        [](int64_t, const QString&) {});
    int given = 0;
    giveLines(pipe, 1'000'000, 0, &given);
    QCOMPARE(pipe.close(), QString());
    QCOMPARE(last, 5'000);      // nothing after the line that ended it was stored
    QVERIFY(given < 1'000'000); // the reader was told to stop part way
}

void TestLinePipe::failureOfTheStoringIsTold()
{
    LinePipe pipe(
        [](const ReportLine& line) {
            if (line.lineNumber == 3'000)
                throw std::runtime_error("out of memory");
            return true;
        },
        [](int64_t, const QString&) {});
    giveLines(pipe, 10'000, 0);
    QCOMPARE(pipe.close(), u"out of memory"_s);
}

void TestLinePipe::stopDropsWhatWaits()
{
    int stored = 0;
    LinePipe pipe(
        [&](const ReportLine&) {
            ++stored;
            return true;
        },
        [](int64_t, const QString&) {});
    giveLines(pipe, 100, 0); // fewer than a batch: none handed over yet
    pipe.stop();
    QCOMPARE(stored, 0);
    QVERIFY(!pipe.give({{}, 101}));
}

VENTAREL_TEST_MAIN(TestLinePipe, QCoreApplication)
#include "tst_linepipe.moc"

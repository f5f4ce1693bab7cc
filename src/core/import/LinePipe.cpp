/*
 * Copies each line into the flat buffers of a batch on the reading thread and replays it, in the
 * order given, through the store and refuse callbacks on a second thread. Batches travel through
 * m_handOff, and m_ended tells the reader that storing stopped early. Either close or stop joins
 * the thread, after which the other finds nothing to join.
 */
#include "core/import/LinePipe.h"

#include <exception>

namespace {

// Lines a batch holds: enough to keep the two threads apart, few enough to stay small.
constexpr size_t kBatchLines = 1024;
constexpr size_t kBatchBytes = size_t(2) << 20;
// Batches handed over and not stored yet, beyond which the reader waits.
constexpr size_t kWaitingBatches = 3;

} // namespace

void LinePipe::Batch::clear()
{
    bytes.clear();
    values.clear();
    items.clear();
    refusals.clear();
}

bool LinePipe::Batch::full() const
{
    // Checked after a line is added, so a batch can pass the byte limit by one line.
    return items.size() >= kBatchLines || bytes.size() >= kBatchBytes;
}

LinePipe::LinePipe(Store store, Refuse refuse)
    : m_store(std::move(store)), m_refuse(std::move(refuse)), m_handOff(kWaitingBatches)
{
    // Started last, because run uses the callbacks and m_handOff at once.
    m_thread = std::thread([this] { run(); });
}

LinePipe::~LinePipe()
{
    stop();
}

bool LinePipe::give(const ReportLine& line)
{
    if (m_ended)
        return false;
    Batch& b = m_handOff.filling();
    Item item;
    item.lineNumber = line.lineNumber;
    item.firstValue = uint32_t(b.values.size());
    item.valueCount = uint32_t(line.values.size());
    for (const ReportValue& v : line.values) {
        Span s;
        // Offsets stay right when bytes reallocates, where pointers would not. In an empty batch,
        // "Clicks" with "12" gives nameAt 0, nameSize 6, textAt 6, textSize 2.
        s.nameAt = uint32_t(b.bytes.size());
        s.nameSize = uint32_t(v.name.size());
        b.bytes.append(v.name);
        s.textAt = uint32_t(b.bytes.size());
        s.textSize = uint32_t(v.text.size());
        b.bytes.append(v.text);
        b.values.push_back(s);
    }
    b.items.push_back(item);
    if (b.full())
        m_handOff.hand();
    return !m_ended;
}

void LinePipe::giveRefusal(int64_t lineNumber, const QString& reason)
{
    Batch& b = m_handOff.filling();
    Item item;
    item.lineNumber = lineNumber;
    item.refusal = int(b.refusals.size());
    b.refusals.push_back(reason);
    b.items.push_back(item);
    if (b.full())
        m_handOff.hand();
}

void LinePipe::run()
{
    while (std::unique_ptr<Batch> batch = m_handOff.take()) {
        storeBatch(*batch);
        m_handOff.used(std::move(batch));
        // The storing ended early: the reader hands over no more.
        if (m_ended)
            m_handOff.abandon();
    }
}

void LinePipe::storeBatch(Batch& batch)
{
    // An exception leaving the thread's function would end the program, so its text is kept and
    // close returns it after the join.
    try {
        for (const Item& item : batch.items) {
            if (item.refusal >= 0) {
                m_refuse(item.lineNumber, batch.refusals[size_t(item.refusal)]);
                continue;
            }
            // The views put in m_line point into this batch's bytes, so they hold only during the
            // m_store call.
            m_line.clear();
            const char* bytes = batch.bytes.data();
            for (uint32_t i = 0; i < item.valueCount; ++i) {
                const Span& s = batch.values[item.firstValue + i];
                m_line.push_back({std::string_view(bytes + s.nameAt, s.nameSize),
                                  std::string_view(bytes + s.textAt, s.textSize)});
            }
            if (!m_store(ReportLine{m_line, item.lineNumber})) {
                m_ended = true;
                return;
            }
        }
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        m_ended = true;
    }
}

QString LinePipe::close()
{
    if (m_thread.joinable()) {
        m_handOff.close();
        m_thread.join();
    }
    return m_error;
}

void LinePipe::stop()
{
    if (!m_thread.joinable())
        return;
    // storeBatch does not look at m_ended between lines, so the join waits for the batch in hand.
    m_ended = true;
    m_handOff.abandon();
    m_thread.join();
}

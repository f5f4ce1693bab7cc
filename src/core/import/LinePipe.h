#pragma once

#include "core/db/BatchHandOff.h"
#include "core/import/ReportLine.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Hands the lines a reader finds to a second thread that stores them, in batches, so that
// reading the file and storing its lines take two cores. The lines are copied: a reader's
// values change with its next line. At most a few batches wait, so the memory stays bounded.
class LinePipe
{
public:
    // Takes one line; false ends the storing (the lines after it are dropped).
    using Store = std::function<bool(const ReportLine&)>;
    // Takes a line the reader refused, with its reason, in its place among the lines.
    using Refuse = std::function<void(int64_t lineNumber, const QString& reason)>;

    LinePipe(Store store, Refuse refuse);
    ~LinePipe();
    LinePipe(const LinePipe&) = delete;
    LinePipe& operator=(const LinePipe&) = delete;

    // False once the storing has ended early: no more lines are taken.
    bool give(const ReportLine& line);
    void giveRefusal(int64_t lineNumber, const QString& reason);
    // Hands over what is left and waits until every line given is stored (or the storing
    // ended); the storing thread's failure, an exception's text, or empty.
    QString close();
    // Drops what has not been stored yet and waits for the storing thread.
    void stop();

private:
    struct Item
    {
        int64_t lineNumber = 0;
        uint32_t firstValue = 0; // into Batch::values
        uint32_t valueCount = 0;
        int refusal = -1; // into Batch::refusals, or -1 for a line
    };
    struct Span
    {
        uint32_t nameAt, nameSize, textAt, textSize; // into Batch::bytes
    };
    struct Batch
    {
        std::string bytes;
        std::vector<Span> values;
        std::vector<Item> items;
        std::vector<QString> refusals;
        void clear();
        bool empty() const { return items.empty(); }
        bool full() const;
    };

    void run();
    void storeBatch(Batch& batch);

    Store m_store;
    Refuse m_refuse;
    BatchHandOff<Batch> m_handOff;
    std::atomic<bool> m_ended = false; // the storing stopped early
    QString m_error;
    std::vector<ReportValue> m_line; // the storing thread's view of one line
    std::thread m_thread;
};

/*
 * Walks a parsed report once, gathering its row nodes and declared column names, and answers
 * whether the campaign and date columns are among them.
 */
#include "import/ReportColumns.h"

#include "import/DocumentWalk.h"

#include <QString>

namespace {

int requiredColumn(const char* name)
{
    // Dereferenced unchecked, so name must be a known column.
    return *columnIndex(QLatin1StringView(name));
}

} // namespace

bool ReportColumns::hasRequired() const
{
    static const int campaign = requiredColumn("Campaign");
    static const int date = requiredColumn("GoogleDate");
    return declared(campaign) && declared(date);
}

void ReportColumns::clear()
{
    for (std::string& n : names)
        n.clear();
}

// Adds to scan without clearing it, so the caller passes a fresh ReportScan.
bool scanColumns(const pugi::xml_node& node, ReportScan& scan)
{
    forEachElement(node, [&scan](const pugi::xml_node& e) {
        if (isNamed(e, "row")) {
            ++scan.rowCount;
            scan.rows.push_back(e);
        } else if (isNamed(e, "column")) {
            // The report's own spelling is kept because LineWriter compares row attributes with it
            // byte for byte.
            const char* declared = e.attribute("name").value();
            // A later declaration of the same column wins.
            if (const auto i = reportColumnIndex(QString::fromUtf8(declared)))
                scan.reportColumns.names[size_t(*i)] = declared;
        }
    });
    return scan.reportColumns.hasRequired();
}

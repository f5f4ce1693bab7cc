/*
 * Remembers under which spelling a report declared each known column, and works out from that
 * which figures and quality values it carries. An empty name means "not declared" throughout, so
 * clear() takes the object back to a report without columns.
 */
#include "core/import/ReportColumns.h"

#include "core/db/CarriedFigures.h"

#include <QString>

namespace {

int requiredColumn(const char* name)
{
    // Dereferenced unchecked, so the name must be one that columnIndex() knows.
    return *columnIndex(QLatin1StringView(name));
}

} // namespace

bool ReportColumns::hasRequired() const
{
    static const int campaign = requiredColumn("Campaign");
    static const int date = requiredColumn("GoogleDate");
    return declared(campaign) && declared(date);
}

int ReportColumns::carriedFigures() const
{
    int carried = 0;
    for (const CarriedFigures::FigureSource& f : CarriedFigures::figureSources()) {
        if (declared(*columnIndex(f.column)))
            carried |= f.figure;
    }
    return carried;
}

int ReportColumns::carriedQuality() const
{
    int carried = 0;
    for (size_t q = 0; q < quality.size(); ++q) {
        if (!quality[q].empty())
            carried |= QualityScores::valueColumns()[q].value;
    }
    return carried;
}

void ReportColumns::clear()
{
    for (std::string& n : names)
        n.clear();
    for (std::string& n : quality)
        n.clear();
}

bool ReportColumns::declare(std::string_view declared)
{
    const auto i =
        reportColumnIndex(QString::fromUtf8(declared.data(), qsizetype(declared.size())));
    // After "Campaign", a second "Campaign" gives false, while "campaign" replaces the stored
    // spelling and gives true.
    if (!i || names[size_t(*i)] == declared)
        return false;
    names[size_t(*i)] = declared;
    return true;
}

/*
 * Lets a plain function see each line of a query inside the engine's scan. The descriptor travels
 * as the engine's user data: registration hands over its address and step() gets it back to find
 * the function to call.
 */
#include "core/db/SqlAggregate.h"

#include <sqlite3.h>

namespace {

void step(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* aggregate = static_cast<const SqlLineAggregate*>(sqlite3_user_data(ctx));
    if (const char* failure = aggregate->step(SqlArguments(argc, argv)))
        sqlite3_result_error(ctx, failure, -1);
}

void finish(sqlite3_context* ctx)
{
    // The engine also calls this when no line matched, so an empty scan gives NULL too.
    sqlite3_result_null(ctx);
}

} // namespace

std::string_view SqlArguments::text(int i) const
{
    // The text first: its length is only known once it is converted.
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(m_values[i]));
    // A NULL keeps a null data pointer, which tells it from an empty text.
    return {data, data ? size_t(sqlite3_value_bytes(m_values[i])) : 0};
}

double SqlArguments::real(int i) const
{
    return sqlite3_value_double(m_values[i]);
}

int registerLineAggregate(sqlite3* db, const SqlLineAggregate& aggregate)
{
    // The -1 accepts any number of arguments, so the called function must check count() itself.
    return sqlite3_create_function_v2(db, aggregate.name, -1, SQLITE_UTF8,
                                      const_cast<SqlLineAggregate*>(&aggregate), nullptr, &step,
                                      &finish, nullptr);
}

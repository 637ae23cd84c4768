#pragma once
// Counting a report query's rows the two ways the report benchmarks compare: through the
// program's engine as the report opens it, and by stepping plain SQLite.

#include "data/brelmond.h"
#include "reports/report_catalogue.h"

#include "raw_sqlite.h"

#include <QDate>
#include <string>

namespace bench {

inline long plain_rows(raw::Db &db, const std::string &sql)
{
    raw::Stmt st(db, sql);
    long n = 0;
    while (st.step())
        ++n;
    return n;
}

// The query opened as a report opens it (forward only) and read to its end, row by row.
inline long program_rows_read(const reports::ReportQuery &q)
{
    auto rs = BRELMOND::SIGHTING_DB->OpenRecordset(q.sql, dao::RecordsetType::ForwardOnly, q.params);
    long n = 0;
    for (; !rs->Eof(); rs->MoveNext())
        ++n;
    return n;
}

// A date as the database stores it.
inline std::string iso(const QDate &d)
{
    return d.toString(Qt::ISODate).toStdString();
}

} // namespace bench

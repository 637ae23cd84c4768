/*
 * Answers single-number reports in a message box instead of a listing. Each report first runs a
 * lookup that reads display names from the indexed lookup tables, then opens the shared REPORT_RS
 * with its query. Both steps go through Answer, which repeats a step while the error policy
 * returns 1 and otherwise runs REPORT_CLEANUP and stops. Answer's destructor closes REPORT_RS
 * however the report returns. The number comes either from the first row or from the record count.
 */
#include "reports/stats/one_number.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "output/report_output.h"
#include "reports/report_queries.h"
#include "sys/basic_text.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <optional>

namespace reports {

using namespace BRELMOND;

namespace {

// REPORT_RS for one answer: opened under the error policy (the step again when the user
// retries, the clean-up when not), and closed on every way out of the report.
class Answer
{
public:
    // Closing here covers the early returns too: a failed step, an empty result or a finished
    // message.
    ~Answer() { close_quietly(REPORT_RS); }
    // False when the user gave up an error.
    template <class Step>
    bool run(Step &&step)
    {
        // The whole step runs again on a retry, so each step must be repeatable; the lookups
        // assign their text instead of appending to it.
        for (;;) {
            try {
                step();
                return true;
            } catch (const dao::DbError &err) {
                // Any answer other than 1 counts as giving up.
                if (output::run_error_policy(err) != 1) {
                    REPORT_CLEANUP();
                    return false;
                }
            }
        }
    }
    // The names the answer speaks of, read from the lookup tables, then the query.
    template <class Lookup>
    bool open(dao::Database &db, Lookup &&lookup, const ReportQuery &q)
    {
        // && stops at the first failure, so a failed lookup never opens the query.
        return run(lookup) && run([&] {
                   // The hourglass shows only while the query opens and goes when this scope ends.
                   ui::HourglassScope busy;
                   SQL_TEXT = q.sql;
                   REPORT_RS = db.OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset, q.params);
               });
    }
};

QString stored(const RecordsetPtr &rs, const char *field)
{
    return sys::RTrim(rs->Field(QString::fromLatin1(field)).toString());
}

// The row of `id` in a lookup table, found on its key index; the panel's lists come from the
// same tables.
RecordsetPtr seek(dao::Database &db, const char *table, const char *index, const QVariant &id)
{
    RecordsetPtr rs = db.OpenRecordset(QString::fromLatin1(table), dao::RecordsetType::Table);
    rs->SetIndex(QString::fromLatin1(index));
    rs->Seek(QStringLiteral("="), id);
    // A missing key raises ErrNoCurrentRecord instead of returning a recordset with no current
    // row.
    if (rs->NoMatch())
        basic::raise(basic::ErrNoCurrentRecord);
    return rs;
}

void information(const QString &text, const QString &title)
{
    ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, title);
}

} // namespace

void REPORT_HIGH_COUNT(ReportRun &run)
{
    const Selection &s = run.selection;
    Answer answer;
    QString name;
    const auto lookup = [&] {
        name = stored(seek(run.database, "SPECIES", "SPECIESX", s.SEL_SPECIES_ID), "SPEC_NAME");
    };
    if (!answer.open(run.database, lookup, high_count_query(run.report.variant, s)))
        return;
    // An empty result sets NO_RECORDS_FOUND and shows its message before any row is read.
    if (REPORT_RS->RecordCount() == 0) {
        information(QStringLiteral("No records match search criteria."),
                    QStringLiteral("NO MATCHING RECORDS"));
        NO_RECORDS_FOUND = true;
        return;
    }
    double total = 0;
    QDate day;
    if (!answer.run([&] {
            REPORT_RS->MoveFirst();
            // The count is read by position (column 2) and the date by name.
            total = REPORT_RS->Field(2).toDouble();
            day = REPORT_RS->Field(QStringLiteral("DATE")).toDate();
        }))
        return;
    information(QStringLiteral("The maximum number of individuals seen for ") + name + QStringLiteral(" is ")
                    + sys::Format(total, QStringLiteral("###,###,###")) + QStringLiteral("."),
                QStringLiteral("HIGH COUNT OCCURRED ON ") + sys::Format(day, QStringLiteral("MM/DD/YYYY"))
                    + QStringLiteral("."));
}

void REPORT_MINOR_AREA_TOTAL(ReportRun &run)
{
    const Selection &s = run.selection;
    Answer answer;
    QString place;
    const Variant &v = run.report.variant;
    const auto lookup = [&] {
        const RecordsetPtr minor = seek(run.database, "MINOR_AREA", "MINX", s.SEL_MINOR_AREA_ID);
        const RecordsetPtr type = seek(run.database, "MINOR_AREA_TYPE", "MNTX",
                                       minor->Field(QStringLiteral("MIN_TYPE")));
        const RecordsetPtr major = seek(run.database, "MAJOR_AREA", "MAJX",
                                        minor->Field(QStringLiteral("MAJ_AREA_ID")));
        place = stored(minor, "MIN_AREA_NAME") + QLatin1Char(' ') + stored(type, "TYPE_DESC")
                + QStringLiteral(", ") + stored(major, "MAJ_AREA_NAME");
    };
    if (!answer.open(run.database, lookup, minor_area_total_query(v, s)))
        return;
    // The record count itself is the total the message reports.
    const qint64 n = REPORT_RS->RecordCount();
    const QString date = sys::Format(s.SINGLE_DATE, QStringLiteral("MM/DD/YYYY"));
    QString when;
    if (v.dates == Dates::Before)
        when = QStringLiteral(" before ") + date;
    else if (v.dates == Dates::After)
        when = QStringLiteral(" after ") + date;
    information(QStringLiteral("The number of species seen in ") + place + when + QStringLiteral(" is ")
                    + QString::number(n) + QStringLiteral("."),
                QStringLiteral("MINOR AREA LIST TOTAL"));
}

// The inner braces end Answer's lifetime, closing REPORT_RS before REPORT_CLEANUP runs.
void REPORT_YEAR_TO_DATE(dao::Database &db, std::int32_t area)
{
    {
        Answer answer;
        Selection s;
        s.SEL_MAJOR_AREA_ID = area;
        const QString year = QString::number(report_today().year());
        QString where = QStringLiteral(" ");
        const auto lookup = [&] {
            // Area 0 means every location and keeps where as a single space, so the text reads
            // "seen in YYYY"; otherwise it reads "seen in Name in YYYY".
            if (area != 0)
                where = QStringLiteral(" ") + stored(seek(db, "MAJOR_AREA", "MAJX", area), "MAJ_AREA_NAME")
                        + QStringLiteral(" in ");
        };
        if (answer.open(db, lookup, year_to_date_query({}, s))) {
            information(QStringLiteral("Number of species seen in") + where + year + QStringLiteral(" is: ")
                            + QString::number(REPORT_RS->RecordCount()) + QStringLiteral("."),
                        QStringLiteral("YEAR TO DATE TOTAL"));
        }
    }
    // Cleanup runs whether or not the answer was shown.
    REPORT_CLEANUP();
}

void REPORT_YEAR_TO_DATE_OF_AREA(ReportRun &run)
{
    REPORT_YEAR_TO_DATE(run.database, run.selection.SEL_MAJOR_AREA_ID);
}

} // namespace reports

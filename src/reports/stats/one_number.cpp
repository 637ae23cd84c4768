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
    ~Answer() { close_quietly(REPORT_RS); }
    // False when the user gave up an error.
    template <class Step>
    bool run(Step &&step)
    {
        for (;;) {
            try {
                step();
                return true;
            } catch (const dao::DbError &err) {
                if (output::run_error_policy(err) != 1) {
                    REPORT_CLEANUP();
                    return false;
                }
            }
        }
    }
    // The names the answer speaks of, read from the lookup tables, then the query.
    template <class Lookup>
    bool open(Lookup &&lookup, const ReportQuery &q)
    {
        return run(lookup) && run([&] {
                   ui::HourglassScope busy;
                   SQL_TEXT = q.sql;
                   REPORT_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset, q.params);
               });
    }
};

QString stored(const RecordsetPtr &rs, const char *field)
{
    return sys::RTrim(rs->Field(QString::fromLatin1(field)).toString());
}

// The row of `id` in a lookup table; the panel's lists come from the same tables.
void seek(const RecordsetPtr &rs, const QVariant &id)
{
    rs->Seek(QStringLiteral("="), id);
    if (rs->NoMatch())
        throw dao::DbError(dao::ErrNoCurrentRecord, QStringLiteral("No current record."));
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
        seek(SPECIES_RS, s.SEL_SPECIES_ID);
        name = stored(SPECIES_RS, "SPEC_NAME");
    };
    if (!answer.open(lookup, high_count_query(s)))
        return;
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
    const auto lookup = [&] {
        seek(MINOR_AREA_RS, s.SEL_MINOR_AREA_ID);
        seek(MINOR_AREA_TYPE_RS, MINOR_AREA_RS->Field(QStringLiteral("MIN_TYPE")));
        seek(MAJOR_AREA_RS, MINOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_ID")));
        place = stored(MINOR_AREA_RS, "MIN_AREA_NAME") + QLatin1Char(' ')
                + stored(MINOR_AREA_TYPE_RS, "TYPE_DESC") + QStringLiteral(", ")
                + stored(MAJOR_AREA_RS, "MAJ_AREA_NAME");
    };
    if (!answer.open(lookup, minor_area_total_query(s)))
        return;
    const qint64 n = REPORT_RS->RecordCount();
    const QString date = sys::Format(s.SINGLE_DATE, QStringLiteral("MM/DD/YYYY"));
    QString when;
    if (s.REPORT_CODE == QLatin1String("MINORNUM2"))
        when = QStringLiteral(" before ") + date;
    else if (s.REPORT_CODE == QLatin1String("MINORNUM3"))
        when = QStringLiteral(" after ") + date;
    else if (s.REPORT_CODE != QLatin1String("MINORNUM"))
        return;
    information(QStringLiteral("The number of species seen in ") + place + when + QStringLiteral(" is ")
                    + QString::number(n) + QStringLiteral("."),
                QStringLiteral("MINOR AREA LIST TOTAL"));
}

void REPORT_YEAR_TO_DATE(std::int32_t area)
{
    {
        Answer answer;
        Selection s;
        s.SEL_MAJOR_AREA_ID = area;
        const QString year = QString::number(report_today().year());
        QString where = QStringLiteral(" ");
        const auto lookup = [&] {
            if (area != 0) {
                seek(MAJOR_AREA_RS, area);
                where = QStringLiteral(" ") + stored(MAJOR_AREA_RS, "MAJ_AREA_NAME") + QStringLiteral(" in ");
            }
        };
        if (answer.open(lookup, year_to_date_query(s))) {
            information(QStringLiteral("Number of species seen in") + where + year + QStringLiteral(" is: ")
                            + QString::number(REPORT_RS->RecordCount()) + QStringLiteral("."),
                        QStringLiteral("YEAR TO DATE TOTAL"));
        }
    }
    REPORT_CLEANUP();
}

void REPORT_YEAR_TO_DATE_OF_AREA(ReportRun &run)
{
    REPORT_YEAR_TO_DATE(run.selection.SEL_MAJOR_AREA_ID);
}

} // namespace reports

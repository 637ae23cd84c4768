#pragma once
// The species check-lists, field sheets with blanks for the date, the weather, the observers
// and the place, and one line per species with a row of underscores to tick:
// - of the user's default list (a report file, no title), from the sighting database;
// - of one state or province (a report file, or the printer in three columns on landscape
//   pages with the title as each page's footer), from the reference-book database BMREF.MDB,
//   opened read-only for the run and closed again.
// And the life-list total, counted afresh and shown in a message.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

// The default list: "LF" (exactly) is the life list, any other id a SPECIES_LIST list.
ReportQuery default_checklist_query(const QString &defaultListId);
output::ReportSpec default_checklist(const QString &defaultListId);
// "&Based on My Default List": the check-list of DEFAULT_LIST_ID in db to a report file.
output::RunResult MNUCHECK_Click(dao::Database &db);

// "Lifelist &Total": "You have seen N species!", counted in db.
output::RunResult MNULIFELIST_Click(dao::Database &db);

ReportQuery state_checklist_query(const Variant &v, const Selection &selection);
output::ReportSpec state_checklist(const QString &stateId, const QString &stateName);
// The check-list of a state (code and name) to dest, from the reference-book database.
output::RunResult run_state_checklist(const QString &stateId, const QString &stateName, output::Dest dest);
// Run's generator of the state check-list: the state chosen, to the run's destination.
void RUN_STATE_CHECKLIST(ReportRun &run);
// Closes REF_DB, whatever state it is in.
void CLOSE_REF_DATABASE();

} // namespace reports

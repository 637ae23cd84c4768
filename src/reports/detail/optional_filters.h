#pragma once
// The optional choosers of the detailed and the early-and-late reports: the site (and whether
// it encloses other sites), the species, the minor area, else the major area. Only the choosers
// the catalogue marks optional for the code are read, and only a chosen row sets a filter.

namespace reports {

class FRMREPORTSMENU;

// Reads the window's optional choosers into its selection: each filter of the code is cleared
// first, so nothing carries over from an earlier run. Throws dao::DbError when the link lookup
// fails.
void read_optional_filters(FRMREPORTSMENU &window);

} // namespace reports

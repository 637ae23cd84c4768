#pragma once
// What every test of rare-bird documentation starts from: the installed temporary program
// folder of ProgramTest whose TUTORIAL.DTB is the database in use, and the census,
// observation and documentation windows registered as in the program.
//
// The tutorial holds one documentation record: the Swallow-tailed Kite (species 315) of the
// census of 5/11/2024 at Higbee Beach.

#include "program_test.h"

#include <QDate>

namespace entry {
class FRMSIGHTINGDATA;
}
namespace documentation {
class FRMDOCUMENTATION;
}

class DocumentationTest : public ProgramTest
{
protected:
    static constexpr int Kite = 315;
    static inline const QDate KiteDate{2024, 5, 11};

    DocumentationTest();
    ~DocumentationTest() override;

    // The census window opened, moved to the census of the date, F4 into its observations,
    // moved to the row of the species.
    entry::FRMSIGHTINGDATA *observations(const QDate &censusDate, int speciesId);
    // F4 in the observation window: the documentation window it opened, or none.
    documentation::FRMDOCUMENTATION *f4(entry::FRMSIGHTINGDATA *s);
    // Both at once: the documentation window of that sighting.
    documentation::FRMDOCUMENTATION *document(const QDate &censusDate, int speciesId);
    // A species of the census that has no documentation record.
    int undocumented_species(const QDate &censusDate);

    void save_identity(const QString &name, const QString &address, const QString &phone,
                       const QString &email);
    // Types every box of a new record that is still empty (the typed text says which box).
    void complete(documentation::FRMDOCUMENTATION *d);

    // A key as the user presses it, to whatever has the focus in the window.
    void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(QWidget *box, const QString &text);
    // Pastes through the clipboard with the paste key.
    void paste(QWidget *box, const QString &text);
};

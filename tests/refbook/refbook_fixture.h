#pragma once
// What the reference-book tests start from: the program folder (the shipped databases, the
// sample book among them), settings store, scripted dialogs and throwing end of ProgramTest,
// and the book loaded on the tutorial database.

#include "db/dao.h"
#include "program_test.h"
#include "refbook/frmrefbook.h"

#include <QPointer>

class RefBookTest : public ProgramTest
{
protected:
    RefBookTest();
    ~RefBookTest() override;

    // The book, loaded as the main menu opens it, with dbFile as the sighting database.
    refbook::FRMREFBOOK &open_book(const QString &dbFile = QStringLiteral("TUTORIAL.DTB"));
    refbook::FRMREFBOOK &book() { return *book_; }

    // The account on display.
    QString shown_name() const;
    QVariant field(const QString &name) const;
    // Moves to the account of this name in the current set (it must be there).
    void show_account(const QString &name);
    // Names of the accounts of the current set, in its order (the current account stays).
    QStringList set_names();

    // Choose a SEARCH item; for the pick-list items, the row of this name and Enter.
    void choose_set(int mode, const QString &pickName = {});

    // A statement or a value on a database of the program folder, past the engine.
    void exec(const QString &file, const QString &sql);
    QVariant value_in(const QString &file, const QString &sql);

    QByteArray file_bytes(const QString &name) const;

private:
    QPointer<refbook::FRMREFBOOK> book_;
};

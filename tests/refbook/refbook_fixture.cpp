/*
 * Helpers behind RefBookTest. The constructor points the help globals at the program folder.
 * open_book sets DB_PATH and loads the book, and the book's data control recordset is then read
 * and moved by the account helpers. exec and value_in reach the folder's database files directly,
 * apart from the window. The book is held in a QPointer, so teardown unloads and deletes it only
 * if it still exists.
 */
#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "raw_database.h"
#include "ui/bound_label.h"
#include "ui/data_control.h"
#include "ui/keys.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QFile>
#include <QLabel>

RefBookTest::RefBookTest()
{
    BRELMOND::HELP_PATH = folder_.file(QStringLiteral("BRELMOND.HLP"));
    BRELMOND::WINHELP_FILE = BRELMOND::HELP_PATH;
}

RefBookTest::~RefBookTest()
{
    // Unload only a book still loaded, since tests such as the exit tests unload it themselves.
    if (book_ && book_->loaded())
        book_->Unload();
    // data() is null once the form is gone, and deleting null does nothing.
    delete book_.data();
}

refbook::FRMREFBOOK &RefBookTest::open_book(const QString &dbFile)
{
    // Set before Load, so that the book opens on this file.
    BRELMOND::DB_PATH = folder_.file(dbFile);
    book_ = new refbook::FRMREFBOOK;
    EXPECT_TRUE(book_->Load());
    return *book_;
}

QString RefBookTest::shown_name() const
{
    return book_->LBLRECORD[0]->text();
}

QVariant RefBookTest::field(const QString &name) const
{
    ui::DcRecordset &rs = book_->DTAQUELMAR->Recordset();
    // Off the ends there is no current row, so an invalid QVariant is returned rather than a field
    // read.
    if (rs.BOF() || rs.Eof())
        return {};
    return rs.Field(name);
}

void RefBookTest::show_account(const QString &name)
{
    ui::DcRecordset &rs = book_->DTAQUELMAR->Recordset();
    // Apostrophes are doubled so the name stays one quoted value, e.g. Cooper's Hawk gives
    // SPEC_NAME = 'Cooper''s Hawk'.
    rs.FindFirst(QStringLiteral("SPEC_NAME = '")
                 + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
    ASSERT_FALSE(rs.NoMatch()) << name.toStdString();
}

QStringList RefBookTest::set_names()
{
    QStringList names;
    dao::Recordset &rs = book_->DTAQUELMAR->Recordset().engine();
    // Both flags set means an empty set, which gives an empty list and no move.
    if (rs.BOF() && rs.Eof())
        return names;
    // A bookmark is taken only when a row is current, so the walk below can put the position back.
    const dao::Bookmark here = rs.Eof() || rs.BOF() ? dao::Bookmark() : rs.GetBookmark();
    rs.MoveFirst();
    while (!rs.Eof()) {
        names << rs.Field(QStringLiteral("SPEC_NAME")).toString();
        rs.MoveNext();
    }
    if (!here.isEmpty())
        rs.SetBookmark(here);
    return names;
}

void RefBookTest::choose_set(int mode, const QString &pickName)
{
    book_->MNUQUERY_Click(mode);
    // Modes 0 and 1 choose their set directly; only the higher modes open the pick list.
    if (mode < 2)
        return;
    ASSERT_TRUE(book_->pick_list_open());
    const int row = book_->CBOLIST->SearchText(pickName);
    ASSERT_GE(row, 0) << pickName.toStdString();
    book_->CBOLIST->setListIndex(row);
    int key = ui::vbKeyReturn;
    book_->CBOLIST_KeyDown(key, 0);
}

void RefBookTest::exec(const QString &file, const QString &sql)
{
    exec_raw(folder_.file(file), sql);
}

QVariant RefBookTest::value_in(const QString &file, const QString &sql)
{
    // A connection of its own; the recordset is closed before the database.
    auto db = dao::Workspace::Default().OpenDatabase(folder_.file(file));
    QVariant v;
    {
        auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot);
        if (!rs->Eof())
            v = rs->Field(0);
        rs->Close();
    }
    db->Close();
    return v;
}

QByteArray RefBookTest::file_bytes(const QString &name) const
{
    QFile f(folder_.file(name));
    // An unreadable or absent file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#pragma once
// A small data window for the protocol tests: a code and a name box over one table of the
// sighting database, and for tables with a parent a drop-down list whose choice is pushed
// into a hidden bound label. It supplies only its steps; everything else is the protocol's.

#include "data/editing_protocol.h"

#include <QMainWindow>
#include <QStringList>
#include <vector>

class QComboBox;
class QPushButton;

namespace ui {
class BoundLabel;
class BoundTextBox;
class DataControl;
} // namespace ui

struct TestTable
{
    QString recordSource; // "SELECT FAMILY.* FROM FAMILY ORDER BY FAMILY_NAME"
    QString codeField;    // FAMILY_ID
    QString nameField;    // FAMILY_NAME
    int codeLimit = 4;
    int nameLimit = 20;
    // A parent chosen in the drop-down list (COUNTRY: CONTINENT_ID from CONTINENT).
    QString parentField;
    QStringList parentRows; // "name<TAB>code"
};

// FAMILY: shipped rows, referenced by species. COUNTRY: empty, a continent chosen in the list.
TestTable family_table();
TestTable country_table();

class FRMTESTDATA : public QMainWindow, public data::EditingProtocol, public data::RecordsMenuItems
{
    Q_OBJECT
public:
    // menu: how its RECORDS menu differs from the common one.
    FRMTESTDATA(const QString &dbPath, const TestTable &table, const data::RecordsMenu &menu = {},
                QWidget *parent = nullptr);
    ~FRMTESTDATA() override;

    ui::DataControl *DTATEST = nullptr;
    ui::BoundTextBox *TXT1 = nullptr;
    ui::BoundTextBox *TXT2 = nullptr;
    ui::BoundLabel *LBL1 = nullptr; // hidden: the parent code of the row
    QComboBox *CBOPARENT = nullptr;
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDSAVE = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDEXIT = nullptr;

    // Ctrl+F: a name asked for and searched from the first row; F4: another window, refused
    // while the row is changed or a new row is pending.
    void Find() override;
    void NextWindow() override;

    // What the steps were asked to do, for the tests.
    int finds = 0;
    std::vector<data::NewRow> defaultsFilled;
    int repositions = 0;
    bool left = false;
    bool nextWindowShown = false;

    using data::EditingProtocol::adding;
    using data::EditingProtocol::browsing;

protected:
    bool record_changed() override;
    void push_choice() override;
    void trim_fields() override;
    bool validate_fields() override;
    void new_record_defaults(data::NewRow why) override;
    void reposition() override;
    void focus() override;
    void leave_window() override;

    void closeEvent(QCloseEvent *event) override;

private:
    TestTable table_;
};

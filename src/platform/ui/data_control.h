#pragma once
// The data-bound recordset control: a bar with first/previous/next/last arrows around a
// caption, a dynaset of its record source on a database of its own, and the bound
// controls that show the current row.
//
// Every operation that leaves the current row, adds, writes, deletes, finds or closes
// goes through the same steps, whether started by the bar's arrows or by code on
// Recordset():
//
//   1. Validate(Action, Save) is raised. Save says whether a bound control is changed.
//      The handler may set Action to 0 (the operation is cancelled, no error) or Save to
//      false (nothing is written; a pending new row or edit is dropped).
//   2. With Save still true the changed bound values are written into the row (Edit when
//      browsing, then Update), and the changed marks are cleared.
//   3. The operation itself; when it makes a row current (moves, AddNew, a found row, a
//      bookmark) the bound controls are loaded from it and Reposition is raised.
//
// Actions: 1-4 moves (first, previous, next, last), 5 AddNew, 6 Update, 7 Delete, 8 Find,
// 9 Bookmark (and Move from a bookmark), 10 Close, 11 Unload.
//
// Engine rules the windows build on: typing only marks a box changed (EditMode turns 1
// only after Edit); after AddNew+Update the row current before AddNew is current again
// (Update raises no Reposition: Save moves to LastModified itself); CancelUpdate of a new
// row returns to that row and reloads the boxes; Delete leaves no current row until the
// next move.
//
// Errors of operations called by code are thrown (dao::DbError) to the caller; errors of
// the bar's own arrows raise Error(DataErr, Response) instead, and unless the handler sets
// Response to 0 the control shows the engine's text itself.
//
// The database is opened through dao::Workspace::Default(), so it counts among the
// workspace's open databases and its writes belong to the workspace's transactions.

#include "db/dao.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace ui {

class BoundControl;
class DataControl;

// The data control's recordset as the windows call it (Data1.Recordset): the engine's
// recordset, with every operation passing through the control's steps above.
class DcRecordset
{
public:
    explicit DcRecordset(DataControl *owner) : dc_(owner) {}

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows, const dao::Bookmark &start = {});

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();

    void FindFirst(const QString &criterion);
    void FindNext(const QString &criterion);
    void FindPrevious(const QString &criterion);
    void FindLast(const QString &criterion);
    bool NoMatch() const;

    dao::Bookmark Bookmark() const;
    void setBookmark(const dao::Bookmark &bookmark);
    dao::Bookmark LastModified() const;

    bool BOF() const;
    bool Eof() const;
    int EditMode() const;
    long RecordCount() const;
    QVariant Field(const QString &name) const;
    void SetField(const QString &name, const QVariant &value);

    void Close();

    // The engine's recordset itself, for reads the control need not see.
    dao::Recordset &engine() const;

private:
    // Find: Validate (Find); a found row becomes current and is shown.
    void find(void (dao::Recordset::*how)(const QString &), const QString &criterion);

    DataControl *dc_;
};

class DataControl : public QWidget
{
    Q_OBJECT
public:
    enum ValidateAction : int {
        vbDataActionCancel = 0,
        vbDataActionMoveFirst = 1,
        vbDataActionMovePrevious = 2,
        vbDataActionMoveNext = 3,
        vbDataActionMoveLast = 4,
        vbDataActionAddNew = 5,
        vbDataActionUpdate = 6,
        vbDataActionDelete = 7,
        vbDataActionFind = 8,
        vbDataActionBookmark = 9,
        vbDataActionClose = 10,
        vbDataActionUnload = 11,
    };

    explicit DataControl(QWidget *parent = nullptr);
    ~DataControl() override;

    void setDatabaseName(const QString &path) { databaseName_ = path; }
    // A query text in the desktop dialect, or a table name.
    QString RecordSource() const { return recordSource_; }
    void setRecordSource(const QString &source) { recordSource_ = source; }

    QString Caption() const;
    void setCaption(const QString &caption);
    // Colours as the windows give them: 0xBBGGRR (255 is red, 0 black).
    int BackColor() const { return backColor_; }
    void setBackColor(int bgr);

    // Opens the database when needed, runs the record source again as a dynaset, makes its
    // first row current (or none when it is empty), loads the bound controls and raises
    // Reposition. Engine errors are thrown.
    void Refresh();
    bool HasRecordset() const { return rs_ != nullptr; }
    // Throws dao::DbError 91 when no record source has been opened.
    DcRecordset &Recordset();
    int EditMode() const;
    // Reloads the bound controls from the current row; their changed marks are cleared.
    void UpdateControls();
    // Validate (Close), then the recordset and the database are closed.
    void Close();
    // What the window's unload does: Validate (Unload), then close. Never raises errors.
    void Unload();

    // Message text of the last error the control reported through Error.
    QString LastErrorText() const { return lastErrorText_; }

    // The controls that take part (BoundControl::setDataSource does this).
    void bind(BoundControl *control);
    void unbind(BoundControl *control);

signals:
    void Validate(int &Action, bool &Save);
    void Reposition();
    void Error(int DataErr, int &Response);
    void MouseDown(int Button, int Shift, int X, int Y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class DcRecordset;

    dao::Recordset &engine() const;
    bool any_bound_changed() const;
    // Steps 1 and 2 above; false when the handler cancelled.
    bool validate_and_write(int action);
    void write_row();
    void load_bound_controls();
    void clear_bound_controls();
    void clear_changed_marks();
    void show_current_row(); // load or clear, then Reposition
    void close_engine_objects() noexcept;
    void arrow_clicked(int action);
    void raise_mouse_down(const QMouseEvent *event, const QWidget *from);
    void apply_colours();

    QString databaseName_;
    QString recordSource_;
    int backColor_ = 0xFFFFFF;
    std::unique_ptr<dao::Database> db_;
    std::unique_ptr<dao::Recordset> rs_;
    DcRecordset recordset_{this};
    QList<BoundControl *> bound_;
    QString lastErrorText_;

    QToolButton *first_ = nullptr;
    QToolButton *previous_ = nullptr;
    QToolButton *next_ = nullptr;
    QToolButton *last_ = nullptr;
    QLabel *caption_ = nullptr;
};

} // namespace ui

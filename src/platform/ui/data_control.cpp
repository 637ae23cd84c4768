/*
 * Implements the data control's arrow bar and DcRecordset, the wrapper that window code uses to
 * drive the engine's recordset. The move, AddNew, Delete, find and bookmark operations of
 * DcRecordset first call the owning DataControl's validate_and_write, which raises Validate and
 * writes changed bound values. They then call the engine, and most finish with show_current_row,
 * which loads or clears the bound controls and raises Reposition. DataControl owns the database
 * and recordset (db_, rs_) that Refresh opens and close_engine_objects drops. DcRecordset reaches
 * them only through engine(), which raises when nothing is open, so Refresh must run before any
 * recordset call.
 */
#include "ui/data_control.h"

#include "ui/bound_control.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace ui {

namespace {

enum class Arrow { First, Previous, Next, Last };

// The bar's arrows: a triangle, with a stop bar for first and last.
QIcon arrow_icon(Arrow arrow)
{
    const int size = 12;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const bool left = arrow == Arrow::First || arrow == Arrow::Previous;
    const bool stop = arrow == Arrow::First || arrow == Arrow::Last;
    // The left and right arrows mirror each other: with size 12 a left arrow has its tip at x 2.5
    // and its base at x 9, and a right arrow has its tip at x 9.5 and its base at x 3.
    const qreal tip = left ? 2.5 : size - 2.5;
    const qreal base = left ? size - 3.0 : 3.0;
    const QPointF triangle[3] = {{tip, size / 2.0}, {base, 2.0}, {base, size - 2.0}};
    p.drawPolygon(triangle, 3);
    // The stop bar is 2 wide and 8 tall from y 2, beside the tip: at x 1 for First and at x 9 for
    // Last.
    if (stop)
        p.drawRect(QRectF(left ? 1.0 : size - 3.0, 2.0, 2.0, size - 4.0));
    return QIcon(pixmap);
}

// These are the Button codes MouseDown reports; any other button, such as a side button, reports
// 0.
int vb_button(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

// ---- DcRecordset --------------------------------------------------------------------------

dao::Recordset &DcRecordset::engine() const { return dc_->engine(); }

void DcRecordset::MoveFirst()
{
    // When the handler cancels, nothing moves and the bound controls keep their unsaved values.
    if (dc_->validate_and_write(DataControl::vbDataActionMoveFirst)) {
        engine().MoveFirst();
        dc_->show_current_row();
    }
}

void DcRecordset::MoveLast()
{
    if (dc_->validate_and_write(DataControl::vbDataActionMoveLast)) {
        engine().MoveLast();
        dc_->show_current_row();
    }
}

// A move that passes either end leaves no current row: nothing to show until the caller
// moves back, so no Reposition.
void DcRecordset::MoveNext()
{
    if (dc_->validate_and_write(DataControl::vbDataActionMoveNext)) {
        engine().MoveNext();
        if (!engine().Eof())
            dc_->show_current_row();
    }
}

void DcRecordset::MovePrevious()
{
    if (dc_->validate_and_write(DataControl::vbDataActionMovePrevious)) {
        engine().MovePrevious();
        if (!engine().BOF())
            dc_->show_current_row();
    }
}

void DcRecordset::Move(int rows, const dao::Bookmark &start)
{
    // A zero count or a start bookmark reports Bookmark; otherwise the sign picks the action, so
    // Move(-3) reports MovePrevious (2) and Move(0) reports Bookmark (9).
    const int action = (rows == 0 || !start.isEmpty())
                           ? DataControl::vbDataActionBookmark
                           : (rows < 0 ? DataControl::vbDataActionMovePrevious
                                       : DataControl::vbDataActionMoveNext);
    if (dc_->validate_and_write(action)) {
        engine().Move(rows, start);
        // A move past either end is not shown, as with MoveNext and MovePrevious.
        if (!engine().BOF() && !engine().Eof())
            dc_->show_current_row();
    }
}

void DcRecordset::AddNew()
{
    if (dc_->validate_and_write(DataControl::vbDataActionAddNew)) {
        // The old row's changes are written by validate_and_write before the new row starts; the
        // new row's boxes are then blanked and Reposition is raised directly instead of loading
        // from the engine.
        engine().AddNew();
        dc_->clear_bound_controls();
        emit dc_->Reposition();
    }
}

// Goes straight to the engine: no Validate, and the bound controls are not touched.
void DcRecordset::Edit() { engine().Edit(); }

// No Reposition: after a new row the engine is back on the row current before AddNew,
// and the caller moves to LastModified when it wants the saved row shown.
void DcRecordset::Update()
{
    dao::Recordset &rs = engine();
    int Action = DataControl::vbDataActionUpdate;
    bool Save = dc_->any_bound_changed();
    emit dc_->Validate(Action, Save);
    if (Action == DataControl::vbDataActionCancel)
        return;
    // Unlike validate_and_write, Save false keeps a pending edit or new row as it stands, for
    // example values set through SetField, instead of cancelling it; write_row calls Update
    // itself.
    if (Save)
        dc_->write_row();
    else if (rs.EditMode() != dao::dbEditNone)
        rs.Update();
}

void DcRecordset::CancelUpdate()
{
    // The bound controls are reloaded or blanked from whatever row the engine makes current.
    engine().CancelUpdate();
    dc_->UpdateControls();
}

void DcRecordset::Delete()
{
    if (dc_->validate_and_write(DataControl::vbDataActionDelete)) {
        engine().Delete();
        // The marks are cleared so the next Validate does not offer the deleted row's values for
        // saving; there is no reload and no Reposition.
        dc_->clear_changed_marks();
    }
}

// how is one of the engine's four find members, so all four finds share the Validate and show
// steps.
void DcRecordset::find(void (dao::Recordset::*how)(const QString &), const QString &criterion)
{
    if (dc_->validate_and_write(DataControl::vbDataActionFind)) {
        (engine().*how)(criterion);
        // When nothing is found, nothing is shown; the caller checks NoMatch.
        if (!engine().NoMatch())
            dc_->show_current_row();
    }
}

void DcRecordset::FindFirst(const QString &criterion) { find(&dao::Recordset::FindFirst, criterion); }
void DcRecordset::FindNext(const QString &criterion) { find(&dao::Recordset::FindNext, criterion); }
void DcRecordset::FindPrevious(const QString &criterion) { find(&dao::Recordset::FindPrevious, criterion); }
void DcRecordset::FindLast(const QString &criterion) { find(&dao::Recordset::FindLast, criterion); }
bool DcRecordset::NoMatch() const { return engine().NoMatch(); }
dao::Bookmark DcRecordset::Bookmark() const { return engine().GetBookmark(); }

void DcRecordset::setBookmark(const dao::Bookmark &bookmark)
{
    if (dc_->validate_and_write(DataControl::vbDataActionBookmark)) {
        engine().SetBookmark(bookmark);
        dc_->show_current_row();
    }
}

dao::Bookmark DcRecordset::LastModified() const { return engine().LastModified(); }
bool DcRecordset::BOF() const { return engine().BOF(); }
bool DcRecordset::Eof() const { return engine().Eof(); }
int DcRecordset::EditMode() const { return engine().EditMode(); }
long DcRecordset::RecordCount() const { return engine().RecordCount(); }
QVariant DcRecordset::Field(const QString &name) const { return engine().Field(name); }

void DcRecordset::SetField(const QString &name, const QVariant &value)
{
    // Bypasses Validate and the changed marks; such a value is kept by Update even when Save is
    // false.
    engine().SetField(name, value);
}

// Delegates to the control, so Validate(Close) runs first.
void DcRecordset::Close() { dc_->Close(); }

// ---- DataControl --------------------------------------------------------------------------

DataControl::DataControl(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto make_arrow = [this](Arrow arrow, int action, const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(arrow_icon(arrow));
        button->setAutoRaise(false);
        // With NoFocus, a click on an arrow leaves keyboard focus where it was; the event filter
        // lets presses on the arrows raise MouseDown too.
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, action] { arrow_clicked(action); });
        return button;
    };
    first_ = make_arrow(Arrow::First, vbDataActionMoveFirst, "first");
    previous_ = make_arrow(Arrow::Previous, vbDataActionMovePrevious, "previous");
    next_ = make_arrow(Arrow::Next, vbDataActionMoveNext, "next");
    last_ = make_arrow(Arrow::Last, vbDataActionMoveLast, "last");

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setTextFormat(Qt::PlainText); // keeps the captions' leading blanks
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without auto-fill the label would not paint the Window colour that apply_colours sets.
    caption_->setAutoFillBackground(true);

    layout->addWidget(first_);
    layout->addWidget(previous_);
    layout->addWidget(caption_, 1);
    layout->addWidget(next_);
    layout->addWidget(last_);

    setMinimumHeight(18);
    // Run once here so the default white back colour is applied before any setBackColor.
    apply_colours();
}

DataControl::~DataControl()
{
    for (BoundControl *control : std::as_const(bound_))
        control->forget_source();
    close_engine_objects();
}

QString DataControl::Caption() const { return caption_->text(); }
void DataControl::setCaption(const QString &caption) { caption_->setText(caption); }

void DataControl::setBackColor(int bgr)
{
    backColor_ = bgr;
    apply_colours();
}

void DataControl::apply_colours()
{
    // For example, the default 0xFFFFFF gives a white bar with black text, and 0 gives a black bar
    // with white text.
    const QColor back = vb_color(static_cast<unsigned int>(backColor_));
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::Window, back);
    // Light text on a dark bar, so the black "adding" state stays readable.
    palette.setColor(QPalette::WindowText, back.lightness() < 128 ? Qt::white : Qt::black);
    caption_->setPalette(palette);
}

void DataControl::Refresh()
{
    if (rs_) {
        try {
            // Errors from closing the old recordset are dropped so they cannot stop the reopen; no
            // Validate runs, so unsaved bound values are not written.
            rs_->Close();
        } catch (const dao::DbError &) {
        }
        rs_.reset();
    }
    // The database is kept only while it is still open under the same name; otherwise both objects
    // are closed and it is reopened.
    if (db_ && (!db_->IsOpen() || db_->Name() != databaseName_))
        close_engine_objects();
    if (!db_)
        db_ = dao::Workspace::Default().OpenDatabase(databaseName_);
    // If this throws, rs_ stays empty and Recordset() raises until a later Refresh succeeds.
    rs_ = db_->OpenRecordset(recordSource_, dao::RecordsetType::Dynaset);
    show_current_row();
}

DcRecordset &DataControl::Recordset()
{
    engine(); // throws when nothing is open
    return recordset_;
}

dao::Recordset &DataControl::engine() const
{
    if (!rs_)
        basic::raise(basic::ErrObjectNotSet);
    return *rs_;
}

// Reports dbEditNone instead of raising when nothing is open.
int DataControl::EditMode() const { return rs_ ? rs_->EditMode() : int(dao::dbEditNone); }

void DataControl::UpdateControls()
{
    // During AddNew the controls are loaded even when BOF or Eof holds, as after AddNew on an
    // empty set.
    if (rs_ && (rs_->EditMode() == dao::dbEditAdd || (!rs_->BOF() && !rs_->Eof())))
        load_bound_controls();
    else
        clear_bound_controls();
}

void DataControl::Close()
{
    // With no recordset there is nothing to validate, so only the database is closed.
    if (!rs_) {
        close_engine_objects();
        return;
    }
    if (validate_and_write(vbDataActionClose))
        close_engine_objects();
}

void DataControl::Unload()
{
    if (rs_) {
        try {
            // The handler may cancel, but its answer is ignored: the objects are closed either
            // way.
            validate_and_write(vbDataActionUnload);
        } catch (const dao::DbError &) {
            // the window is going away: a row that cannot be written is dropped
        }
    }
    close_engine_objects();
}

void DataControl::bind(BoundControl *control)
{
    // A duplicate bind is ignored, so no control is loaded or written twice.
    if (!bound_.contains(control))
        bound_.append(control);
}

void DataControl::unbind(BoundControl *control) { bound_.removeAll(control); }

bool DataControl::any_bound_changed() const
{
    for (const BoundControl *control : bound_) {
        // A changed control with no DataField does not count and is never written.
        if (!control->DataField().isEmpty() && control->DataChanged())
            return true;
    }
    return false;
}

bool DataControl::validate_and_write(int action)
{
    // Taken first so that a missing recordset raises before Validate is ever raised.
    dao::Recordset &rs = engine();
    int Action = action;
    bool Save = any_bound_changed();
    emit Validate(Action, Save);
    if (Action == vbDataActionCancel)
        return false;
    // rs above would then refer to a recordset that has been freed.
    if (!rs_)
        return false; // the handler closed us
    // Save false drops the pending row, so a row begun with AddNew is discarded.
    if (Save)
        write_row();
    else if (rs.EditMode() != dao::dbEditNone)
        rs.CancelUpdate(); // nothing to keep of the pending row or edit
    return true;
}

void DataControl::write_row()
{
    dao::Recordset &rs = engine();
    // During an edit or AddNew the pending row itself is filled.
    if (rs.EditMode() == dao::dbEditNone)
        rs.Edit();
    for (const BoundControl *control : std::as_const(bound_)) {
        // Only changed controls are written; the row's other fields keep their engine values.
        if (!control->DataField().isEmpty() && control->DataChanged())
            rs.SetField(control->DataField(), control->stored_value());
    }
    rs.Update();
    // Reached only when Update did not throw, so a failed write leaves the marks set for another
    // attempt.
    clear_changed_marks();
}

void DataControl::load_bound_controls()
{
    const dao::Recordset &rs = engine();
    for (BoundControl *control : std::as_const(bound_)) {
        const QString field = control->DataField();
        if (field.isEmpty())
            continue;
        // A field the recordset lacks loads an empty value instead of raising.
        control->load_value(rs.HasField(field) ? rs.Field(field) : QVariant());
    }
}

void DataControl::clear_bound_controls()
{
    for (BoundControl *control : std::as_const(bound_)) {
        if (!control->DataField().isEmpty())
            control->load_value(QVariant());
    }
}

void DataControl::clear_changed_marks()
{
    for (BoundControl *control : std::as_const(bound_))
        control->setDataChanged(false);
}

void DataControl::show_current_row()
{
    if (rs_ && !rs_->BOF() && !rs_->Eof())
        load_bound_controls();
    else
        clear_bound_controls();
    // Raised even when the controls were blanked, for example at either end or on an empty set.
    emit Reposition();
}

void DataControl::close_engine_objects() noexcept
{
    // The recordset is closed before its database; close errors are swallowed so the destructor
    // and Unload cannot throw.
    if (rs_) {
        try {
            rs_->Close();
        } catch (const dao::DbError &) {
        }
        rs_.reset();
    }
    if (db_) {
        try {
            db_->Close();
        } catch (const dao::DbError &) {
        }
        db_.reset();
    }
}

// The bar's own arrows stop at either end, and report engine errors through Error.
void DataControl::arrow_clicked(int action)
{
    // With no recordset the arrows do nothing, and no Validate is raised.
    if (!rs_)
        return;
    try {
        // rs_ is checked again because the Validate handler may have closed the control.
        if (!validate_and_write(action) || !rs_)
            return;
        dao::Recordset &rs = *rs_;
        // On an empty set there is no row to move to; the boxes are blanked and Reposition is
        // still raised.
        if (rs.BOF() && rs.Eof()) {
            show_current_row();
            return;
        }
        switch (action) {
        case vbDataActionMoveFirst:
            rs.MoveFirst();
            break;
        case vbDataActionMovePrevious:
            rs.MovePrevious();
            // On the first row, Previous runs onto BOF and is put back on the first row, so the
            // bar never leaves a row current.
            if (rs.BOF())
                rs.MoveFirst();
            break;
        case vbDataActionMoveNext:
            rs.MoveNext();
            if (rs.Eof())
                rs.MoveLast();
            break;
        case vbDataActionMoveLast:
            rs.MoveLast();
            break;
        default:
            break;
        }
        show_current_row();
    } catch (const dao::DbError &e) {
        lastErrorText_ = e.text();
        // Starts at 1, so the engine's text is shown unless the handler sets Response to 0.
        int Response = 1;
        emit Error(e.number(), Response);
        if (Response != 0)
            MsgBox(e.text(), vbOKOnly | vbExclamation, QString());
    }
}

void DataControl::raise_mouse_down(const QMouseEvent *event, const QWidget *from)
{
    // The position is mapped into this control, so a press on an arrow reports where it falls on
    // the whole bar.
    const QPoint at = from->mapTo(this, event->position().toPoint());
    emit MouseDown(vb_button(event->button()), vb_shift_state(event->modifiers()), at.x(), at.y());
}

bool DataControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isEnabled())
            raise_mouse_down(static_cast<QMouseEvent *>(event), widget);
    }
    // The event is not consumed, so the button still gets its click.
    return QWidget::eventFilter(watched, event);
}

void DataControl::mousePressEvent(QMouseEvent *event)
{
    raise_mouse_down(event, this);
    QWidget::mousePressEvent(event);
}

void DataControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The buttons are kept square at the bar's height, and the caption's stretch takes the rest of
    // the width.
    for (QToolButton *button : {first_, previous_, next_, last_})
        button->setFixedSize(height(), height());
}

} // namespace ui

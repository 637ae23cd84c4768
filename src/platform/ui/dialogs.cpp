#include "ui/dialogs.h"

#include "ui/one_line.h"
#include "ui/screen.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <algorithm>

namespace ui {

namespace {

std::unique_ptr<Dialogs> &installed()
{
    static std::unique_ptr<Dialogs> current;
    return current;
}

int frame_width(const QWidget *box)
{
    const QMargins frame = window_frame(box);
    return frame.left() + frame.right();
}

QString box_title(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// The window that is active when a box opens owns the box and has the keyboard again once
// the box has closed. A window manager sees to that; without one the keyboard stays with
// the root window until the user clicks, so the window asks for it back itself.
class KeyboardReturns
{
public:
    KeyboardReturns() : window_(QApplication::activeWindow()) { }
    ~KeyboardReturns()
    {
        if (window_ && window_->isVisible())
            window_->activateWindow();
    }
    KeyboardReturns(const KeyboardReturns &) = delete;
    KeyboardReturns &operator=(const KeyboardReturns &) = delete;

    QWidget *owner() const { return window_; }

private:
    QPointer<QWidget> window_;
};

// A message box at least as wide as its title needs, so a window manager shows the title
// whole. The box fixes its own size each time it lays itself out, so the width is raised
// after that, and the box centred again where its owner had it.
class TitledMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *e) override
    {
        const bool done = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest)
            widen_for_title();
        return done;
    }
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e);
        const QRect before = geometry();
        if (widen_for_title()) {
            QRect wider = geometry();
            wider.moveCenter(QPoint(before.center().x(), wider.center().y()));
            place_window(this, wider);
        }
    }

private:
    bool widen_for_title()
    {
        const int wanted = std::clamp(width(), title_bar_width(this, windowTitle()),
                                      available_screen().width() - frame_width(this));
        if (width() == wanted || !layout())
            return false;
        // A wrapped text takes no more lines on a wider box.
        const QLayout *l = layout();
        const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(wanted)
                                                  : l->totalMinimumSize().height();
        setFixedSize(wanted, height);
        return true;
    }
};

} // namespace

Dialogs &dialogs()
{
    auto &current = installed();
    if (!current)
        current = std::make_unique<QtDialogs>();
    return *current;
}

std::unique_ptr<Dialogs> install_dialogs(std::unique_ptr<Dialogs> d)
{
    auto previous = std::move(installed());
    installed() = std::move(d);
    return previous;
}

int QtDialogs::msgBox(const QString &text, int style, const QString &title)
{
    const KeyboardReturns keyboard;
    TitledMessageBox box(keyboard.owner());
    box.setWindowTitle(box_title(title));
    box.setText(text);

    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    struct Choice
    {
        QPushButton *button;
        int result;
    };
    QList<Choice> choices;
    int escapeResult = vbOK;
    switch (style & 0x7) {
    case vbOKCancel:
        choices = {{box.addButton(QMessageBox::Ok), vbOK},
                   {box.addButton(QMessageBox::Cancel), vbCancel}};
        escapeResult = vbCancel;
        break;
    case vbYesNo:
        choices = {{box.addButton(QMessageBox::Yes), vbYes},
                   {box.addButton(QMessageBox::No), vbNo}};
        escapeResult = vbNo;
        break;
    default:
        choices = {{box.addButton(QMessageBox::Ok), vbOK}};
        break;
    }
    const int defaultIndex = (style & vbDefaultButton2) && choices.size() > 1 ? 1 : 0;
    box.setDefaultButton(choices[defaultIndex].button);

    box.exec();
    for (const Choice &c : choices) {
        if (box.clickedButton() == c.button)
            return c.result;
    }
    return escapeResult;
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title,
                            const QString &defaultText)
{
    return inputBoxOrCancel(prompt, title, defaultText).value_or(QString());
}

std::optional<QString> QtDialogs::inputBoxOrCancel(const QString &prompt, const QString &title,
                                                   const QString &defaultText)
{
    const KeyboardReturns keyboard;
    QInputDialog box(keyboard.owner());
    box.setWindowTitle(box_title(title));
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    if (auto *edit = box.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        keep_to_one_line(edit);
        // The box's layout sets its width from what it holds: the typing line gets the width
        // the title needs.
        const QStyle *style = box.style();
        edit->setMinimumWidth(title_bar_width(&box, box.windowTitle())
                              - style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box)
                              - style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box));
    }
    box.setTextValue(defaultText);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

QString qt_file_filter(const QString &pipeFilter)
{
    // The pipe form alternates a description and its patterns ("*.rep;*.txt").
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                     .join(QLatin1Char(' '))
                                     .trimmed();
        // Qt reads the patterns from the last parentheses of each entry; keep a
        // description that already shows them, otherwise add them.
        if (!description.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            description += QStringLiteral(" (%1)").arg(patterns);
        filters << description;
    }
    if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty())
        filters << parts.back().trimmed(); // a lone pattern with no description
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString run_file_dialog(const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    const KeyboardReturns keyboard;
    QFileDialog dialog(keyboard.owner(), request.title, request.initialDir, qt_file_filter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt.toLower());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::openFile(const FileDialogRequest &request)
{
    return run_file_dialog(request, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(const FileDialogRequest &request)
{
    return run_file_dialog(request, QFileDialog::AcceptSave);
}

} // namespace ui

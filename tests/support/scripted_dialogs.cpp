#include "scripted_dialogs.h"

#include <sstream>

namespace {

const char *kind_name(ShownBox::Kind kind)
{
    switch (kind) {
    case ShownBox::Kind::Message: return "message box";
    case ShownBox::Kind::Input: return "input box";
    case ShownBox::Kind::OpenFile: return "open dialog";
    case ShownBox::Kind::SaveFile: return "save dialog";
    }
    return "box";
}

bool is_file(ShownBox::Kind kind)
{
    return kind == ShownBox::Kind::OpenFile || kind == ShownBox::Kind::SaveFile;
}

// The answer of a box nobody scripted: the one that changes least.
int safe_answer(int style)
{
    switch (style & 0x7) {
    case ui::vbOKCancel: return ui::vbCancel;
    case ui::vbYesNo: return ui::vbNo;
    default: return ui::vbOK;
    }
}

bool is_button_of(int result, int style)
{
    switch (style & 0x7) {
    case ui::vbOKCancel: return result == ui::vbOK || result == ui::vbCancel;
    case ui::vbYesNo: return result == ui::vbYes || result == ui::vbNo;
    default: return result == ui::vbOK;
    }
}

} // namespace

std::string ShownBox::describe() const
{
    std::ostringstream os;
    os << kind_name(kind) << " \"" << text.toStdString() << "\" titled \""
       << title.toStdString() << "\"";
    if (kind == Kind::Message)
        os << " style " << style;
    return os.str();
}

ScriptedDialogs &ScriptedDialogs::answer(int result)
{
    queue_.push_back({ShownBox::Kind::Message, std::nullopt, std::nullopt, result, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expect(const QString &text, int result)
{
    queue_.push_back({ShownBox::Kind::Message, text, std::nullopt, result, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expect(const QString &text, const QString &title, int result)
{
    queue_.push_back({ShownBox::Kind::Message, text, title, result, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answer_input(const QString &reply)
{
    queue_.push_back({ShownBox::Kind::Input, std::nullopt, std::nullopt, 0, reply});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expect_input(const QString &prompt, const QString &reply)
{
    queue_.push_back({ShownBox::Kind::Input, prompt, std::nullopt, 0, reply});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancel_input()
{
    queue_.push_back({ShownBox::Kind::Input, std::nullopt, std::nullopt, 0, {}, true});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answer_file(const QString &path)
{
    // Open and save dialogs share one kind of answer.
    queue_.push_back({ShownBox::Kind::OpenFile, std::nullopt, std::nullopt, 0, path});
    return *this;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const ShownBox &box)
{
    const bool fits = !queue_.empty()
        && (queue_.front().kind == box.kind
            || (is_file(queue_.front().kind) && is_file(box.kind)));
    if (!fits) {
        unexpected_ = true;
        ADD_FAILURE() << "unexpected " << box.describe()
                      << (queue_.empty() ? std::string(": no answer queued")
                                         : std::string(": the next answer is for a ")
                                               + kind_name(queue_.front().kind));
        return std::nullopt;
    }
    Answer a = queue_.front();
    queue_.pop_front();
    if (a.text && *a.text != box.text)
        ADD_FAILURE() << "expected a " << kind_name(box.kind) << " \"" << a.text->toStdString()
                      << "\", got " << box.describe();
    if (a.title && *a.title != box.title)
        ADD_FAILURE() << "expected the title \"" << a.title->toStdString() << "\", got "
                      << box.describe();
    return a;
}

ScriptedDialogs &ScriptedDialogs::while_shown(std::function<void(const ShownBox &)> step)
{
    whileShown_ = std::move(step);
    return *this;
}

int ScriptedDialogs::msgBox(const QString &text, int style, const QString &title)
{
    ShownBox box;
    box.kind = ShownBox::Kind::Message;
    box.text = text;
    box.title = title;
    box.style = style;
    box.result = safe_answer(style);
    if (whileShown_)
        whileShown_(box);
    if (auto a = take(box)) {
        if (is_button_of(a->result, style))
            box.result = a->result;
        else
            ADD_FAILURE() << "answer " << a->result << " is not a button of " << box.describe();
    } else {
        box.scripted = false;
    }
    shown_.push_back(box);
    return box.result;
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    return inputBoxOrCancel(prompt, title, defaultText).value_or(QString());
}

std::optional<QString> ScriptedDialogs::inputBoxOrCancel(const QString &prompt, const QString &title,
                                                         const QString &defaultText)
{
    ShownBox box;
    box.kind = ShownBox::Kind::Input;
    box.text = prompt;
    box.title = title;
    box.defaultText = defaultText;
    const ShownBox &shown = reply_box(std::move(box));
    if (shown.cancelled)
        return std::nullopt;
    return shown.reply;
}

ShownBox &ScriptedDialogs::reply_box(ShownBox box)
{
    if (auto a = take(box)) {
        box.reply = a->reply;
        box.cancelled = a->cancel;
    } else {
        // nobody answered: the box was cancelled
        box.scripted = false;
        box.cancelled = true;
    }
    shown_.push_back(box);
    return shown_.back();
}

QString ScriptedDialogs::file_box(ShownBox::Kind kind, const ui::FileDialogRequest &request)
{
    ShownBox box;
    box.kind = kind;
    box.text = request.title;
    box.title = request.title;
    box.file = request;
    return reply_box(std::move(box)).reply;
}

QString ScriptedDialogs::openFile(const ui::FileDialogRequest &request)
{
    return file_box(ShownBox::Kind::OpenFile, request);
}

QString ScriptedDialogs::saveFile(const ui::FileDialogRequest &request)
{
    return file_box(ShownBox::Kind::SaveFile, request);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const ShownBox &b : shown_) {
        if (b.kind == ShownBox::Kind::Message)
            out << b.text;
    }
    return out;
}

const ShownBox &ScriptedDialogs::last() const
{
    static const ShownBox none = [] {
        ShownBox b;
        b.text = QStringLiteral("<no box shown>");
        return b;
    }();
    return shown_.empty() ? none : shown_.back();
}

void ScriptedDialogs::forget()
{
    shown_.clear();
    beeps_ = 0;
    unexpected_ = false;
}

namespace {

std::string list_of(const std::vector<ShownBox> &shown)
{
    if (shown.empty())
        return "no box was shown";
    std::string out = "shown:";
    for (const ShownBox &b : shown)
        out += "\n  " + b.describe();
    return out;
}

} // namespace

::testing::AssertionResult ScriptedDialogs::showed(const QString &text) const
{
    for (const ShownBox &b : shown_) {
        if (b.kind == ShownBox::Kind::Message && b.text == text)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
        << "no message box \"" << text.toStdString() << "\"; " << list_of(shown_);
}

::testing::AssertionResult ScriptedDialogs::showed(const QString &text, const QString &title,
                                                   int style) const
{
    for (const ShownBox &b : shown_) {
        if (b.kind == ShownBox::Kind::Message && b.text == text && b.title == title
            && b.style == style)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
        << "no message box \"" << text.toStdString() << "\" titled \"" << title.toStdString()
        << "\" style " << style << "; " << list_of(shown_);
}

::testing::AssertionResult ScriptedDialogs::showed_exactly(const QStringList &expected) const
{
    if (texts() == expected)
        return ::testing::AssertionSuccess();
    std::string want;
    for (const QString &t : expected)
        want += "\n  \"" + t.toStdString() + "\"";
    return ::testing::AssertionFailure()
        << "expected the message boxes:" << (want.empty() ? std::string(" none") : want)
        << "\n" << list_of(shown_);
}

::testing::AssertionResult ScriptedDialogs::showed_nothing() const
{
    if (shown_.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << list_of(shown_);
}

ScriptedDialogsGuard::ScriptedDialogsGuard()
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs_ = scripted.get();
    previous_ = ui::install_dialogs(std::move(scripted));
}

ScriptedDialogsGuard::~ScriptedDialogsGuard()
{
    if (checkUnused_ && dialogs_->pending() > 0)
        ADD_FAILURE() << dialogs_->pending() << " scripted answer(s) never used; "
                      << list_of(dialogs_->shown());
    // Putting the previous dialogs back hands ours over, and it dies here.
    ui::install_dialogs(std::move(previous_));
}

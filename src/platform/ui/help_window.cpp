/*
 * Implements the help engine. WinHelp keeps at most one HelpWindow per help file, keyed by
 * absolute path. It creates the window on first use from a parsed HelpFile and then passes the
 * command on to it. Each window has a Contents tab, an Index tab (filter box, keyword list,
 * found-topics list) and a text browser for the page. Every way of showing a topic ends in
 * display(), which renders the page, moves the contents list to that topic and pushes the context
 * onto the history that Back pops. Windows delete themselves on close, so their map entries read
 * back as nullptr and are rebuilt on the next command.
 */
#include "ui/help_window.h"

#include "ui/dialogs.h"
#include "ui/one_line.h"
#include "ui/screen.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <map>

namespace ui {

namespace {

// Item role holding a topic's context number on rows of the contents and found lists; read back
// with toInt() when a row is clicked or activated.
constexpr int kContextRole = Qt::UserRole + 1;

// QPointer clears itself when its window is deleted, so an entry left by a closed window yields
// nullptr instead of a dangling pointer.
std::map<QString, QPointer<HelpWindow>> &open_windows()
{
    static std::map<QString, QPointer<HelpWindow>> windows;
    return windows;
}

// The path given to set_help_file; empty until then.
QString &application_help_file()
{
    static QString file;
    return file;
}

// A relative and an absolute path naming the same file from the current directory map to one key,
// and so to one window.
QString key_for(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

// Fixed page shown under the pseudo-context kHelpOnHelp, never read from the help file.
const char *const kHelpOnHelpHtml =
    "<h2>How to Use Help</h2>"
    "<p>Help is arranged in topics. Each topic explains one window or one task.</p>"
    "<ul>"
    "<li><b>Contents</b> lists every topic. Click a title to read it.</li>"
    "<li><b>Index</b> lists the words the topics are filed under. Type the first few "
    "letters of the word you are looking for; the list narrows as you type. Choose a word to "
    "read its topic; when several topics are filed under it, they are listed under "
    "<i>Topics found</i>.</li>"
    "<li>Underlined names under <b>See also</b> lead to related topics. <b>Back</b> returns to "
    "the topic you read before.</li>"
    "</ul>"
    "<p>The help window stays open beside the program while you work. Close it when you no "
    "longer need it; it also closes when the program ends.</p>";

} // namespace

HelpWindow::HelpWindow(const QString &path, HelpFile file, QWidget *parent)
    : QWidget(parent, Qt::Window), path_(path), file_(std::move(file))
{
    // Deleting on close frees the window and its parsed file, and clears its QPointer in
    // open_windows().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(file_.title().isEmpty() ? QStringLiteral("Help") : file_.title());
    build();
    resize(820, 560);
}

void HelpWindow::build()
{
    auto *outer = new QVBoxLayout(this);

    auto *buttons = new QHBoxLayout;
    auto *contents = new QPushButton(tr("&Contents"), this);
    auto *index = new QPushButton(tr("&Index"), this);
    back_ = new QPushButton(tr("&Back"), this);
    auto *how = new QPushButton(tr("&How to Use Help"), this);
    back_->setEnabled(false);
    for (QPushButton *b : {contents, index, back_, how}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::show_contents);
    // Keeps the text already in the box, so going back to the index keeps its filter.
    connect(index, &QPushButton::clicked, this, [this] { show_index(indexBox_->text()); });
    connect(back_, &QPushButton::clicked, this, &HelpWindow::go_back);
    connect(how, &QPushButton::clicked, this, &HelpWindow::show_help_on_help);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter, 1);

    tabs_ = new QTabWidget(splitter);
    contentsList_ = new QListWidget;
    // Rows follow file order; display() later finds the row of a topic by the context stored here.
    for (const HelpTopic &t : file_.topics()) {
        auto *item = new QListWidgetItem(t.title, contentsList_);
        item->setData(kContextRole, t.context);
    }
    tabs_->addTab(contentsList_, tr("Contents"));
    connect(contentsList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { display(item->data(kContextRole).toInt(), true); });
    connect(contentsList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { display(item->data(kContextRole).toInt(), true); });

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    auto *prompt = new QLabel(tr("Type the first few letters of the word you're looking for:"));
    prompt->setWordWrap(true);
    indexBox_ = new QLineEdit;
    keep_to_one_line(indexBox_);
    indexList_ = new QListWidget;
    auto *foundLabel = new QLabel(tr("Topics found:"));
    foundList_ = new QListWidget;
    foundList_->setMaximumHeight(110);
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(indexBox_);
    indexLayout->addWidget(indexList_, 1);
    indexLayout->addWidget(foundLabel);
    indexLayout->addWidget(foundList_);
    tabs_->addTab(indexPage, tr("Index"));
    // textEdited fires only on typing, not on setText, so show_index calls fill_index itself.
    connect(indexBox_, &QLineEdit::textEdited, this, &HelpWindow::fill_index);
    connect(indexBox_, &QLineEdit::returnPressed, this, &HelpWindow::keyword_chosen);
    // fill_index blocks this signal while it rebuilds the list, so choosing happens once per
    // rebuild rather than per row.
    connect(indexList_, &QListWidget::currentRowChanged, this, &HelpWindow::keyword_chosen);
    connect(foundList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { display(item->data(kContextRole).toInt(), true); });
    connect(foundList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { display(item->data(kContextRole).toInt(), true); });

    page_ = new QTextBrowser(splitter);
    // The browser follows no link itself; link_clicked acts on "topic:" URLs and ignores every
    // other scheme.
    page_->setOpenLinks(false);
    connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::link_clicked);

    // Only the page grows with the window; the tab side keeps its width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 540});
    // Starts with the whole index and nothing chosen, because a blank key picks no row.
    fill_index({});
}

void HelpWindow::show_contents()
{
    // Tab 0 is Contents and tab 1 is Index, the order build() added them.
    tabs_->setCurrentIndex(0);
    if (const HelpTopic *t = file_.contents_topic()) {
        display(t->context, true);
        contentsList_->setFocus();
    } else {
        // No topics: a placeholder page, current_ 0, and the history left unchanged.
        page_->setHtml(tr("<p>This help file holds no topics.</p>"));
        current_ = 0;
    }
}

void HelpWindow::show_index(const QString &partialKey)
{
    tabs_->setCurrentIndex(1);
    indexBox_->setText(partialKey);
    fill_index(partialKey);
    indexBox_->setFocus();
}

bool HelpWindow::show_topic(int context)
{
    // An unknown context leaves the history and Back as they were and reports on the Contents tab.
    if (!file_.topic(context)) {
        tabs_->setCurrentIndex(0);
        page_->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p>")
                           .arg(tr("Topic not found"),
                                tr("Help topic %1 is not in this help file. Choose a topic from "
                                   "the contents.")
                                    .arg(context)));
        current_ = 0;
        return false;
    }
    display(context, true);
    return true;
}

void HelpWindow::show_help_on_help()
{
    // kHelpOnHelp is -1, and file contexts are above 0, so it never collides with a topic.
    display(kHelpOnHelp, true);
}

void HelpWindow::go_back()
{
    // The top of the history is the page on display. Example: [10, 20, 30] pops to [10, 20] and
    // shows 20 without pushing it again; Back stays enabled.
    if (history_.size() < 2)
        return;
    history_.pop_back();
    const int previous = history_.back();
    display(previous, false);
}

void HelpWindow::fill_index(const QString &partialKey)
{
    // Stops clear() and addItems() from emitting currentRowChanged into keyword_chosen. With a
    // non-blank key that matches, the first keyword is chosen and its first topic shown at once.
    const QSignalBlocker block(indexList_);
    indexList_->clear();
    indexList_->addItems(file_.search(partialKey));
    foundList_->clear();
    if (indexList_->count() > 0 && !partialKey.trimmed().isEmpty()) {
        indexList_->setCurrentRow(0);
        keyword_chosen();
    }
}

void HelpWindow::keyword_chosen()
{
    // Rebuilds the found list for the current keyword; the first topic is displayed and enters the
    // history.
    foundList_->clear();
    const QListWidgetItem *item = indexList_->currentItem();
    if (!item)
        return;
    const auto topics = file_.topics_for(item->text());
    for (const HelpTopic *t : topics) {
        auto *found = new QListWidgetItem(t->title, foundList_);
        found->setData(kContextRole, t->context);
    }
    if (!topics.empty()) {
        foundList_->setCurrentRow(0);
        display(topics.front()->context, true);
    }
}

void HelpWindow::link_clicked(const QUrl &url)
{
    // For "topic:20" the path is "20"; a path that is not a number gives 0, which show_topic
    // reports as not found.
    if (url.scheme() == QLatin1String("topic"))
        show_topic(url.path().toInt());
}

void HelpWindow::display(int context, bool remember)
{
    // This page bypasses the file lookup; an unknown context returns with the page, current_ and
    // history unchanged.
    if (context == kHelpOnHelp) {
        page_->setHtml(QString::fromUtf8(kHelpOnHelpHtml));
    } else {
        const HelpTopic *t = file_.topic(context);
        if (!t)
            return;
        page_->setHtml(topic_html(file_, *t));
        // Keep the contents list on the topic shown.
        for (int row = 0; row < contentsList_->count(); ++row)
            if (contentsList_->item(row)->data(kContextRole).toInt() == context) {
                // Moves the row without emitting signals, so showing a topic does not re-enter
                // display().
                const QSignalBlocker block(contentsList_);
                contentsList_->setCurrentRow(row);
            }
    }
    current_ = context;
    // A context equal to the top is not pushed again, so showing one topic twice in a row adds one
    // entry.
    if (remember && (history_.empty() || history_.back() != context))
        history_.push_back(context);
    back_->setEnabled(history_.size() > 1);
}

// ---- The engine's entry points ------------------------------------------------------------

HelpWindow *help_window(const QString &file)
{
    auto it = open_windows().find(key_for(file));
    // nullptr both for a file never opened and for one whose window has been closed.
    return it == open_windows().end() ? nullptr : it->second.data();
}

void set_help_file(const QString &path)
{
    application_help_file() = path;
}

QString help_file()
{
    return application_help_file();
}

long WinHelp(QWidget *owner, const QString &file, int command, long data)
{
    Q_UNUSED(owner);
    const QString key = key_for(file);
    // Answers 1 even when no window was open, and drops the map entry either way.
    if (command == HELP_QUIT) {
        if (HelpWindow *w = help_window(file))
            w->close();
        open_windows().erase(key);
        return 1;
    }

    // Other commands answer 0 before any file is read.
    if (command != HELP_CONTEXT && command != HELP_CONTENTS && command != HELP_HELPONHELP
        && command != HELP_PARTIALKEY)
        return 0;
    HelpWindow *window = help_window(file);
    if (!window) {
        HelpFile parsed;
        // On failure nothing is cached, so the next command tries to load the file again.
        if (file.isEmpty() || !HelpFile::load(file, parsed)) {
            MsgBox(QStringLiteral("Cannot open the help file ") + QDir::toNativeSeparators(file)
                       + QStringLiteral("."),
                   vbOKOnly | vbExclamation, QStringLiteral("Help"));
            return 0;
        }
        // No parent, so the window is top-level and outlives the caller's window.
        window = new HelpWindow(file, std::move(parsed));
        // Placed by the program, not left to the window manager, so it opens whole on screen.
        center_window(window);
        open_windows()[key] = window;
    }

    bool done = true;
    switch (command) {
    case HELP_CONTEXT: done = window->show_topic(int(data)); break;
    case HELP_CONTENTS: window->show_contents(); break;
    case HELP_HELPONHELP: window->show_help_on_help(); break;
    // Only HELP_PARTIALKEY reaches here; its data is ignored and the whole index is shown.
    default: window->show_index(); break; // HELP_PARTIALKEY
    }
    // An existing window is brought forward as well as a new one shown.
    window->show();
    window->raise();
    window->activateWindow();
    // 0 only when HELP_CONTEXT names a topic the file lacks.
    return done ? 1 : 0;
}

} // namespace ui

#pragma once
// The help engine: one help window per help file, with a contents list, a keyword index
// searched by partial key, the topics themselves, and a page on how to use help. It shows
// whatever help file it is given (format in help_file.h).
//
// The windows call it the way they called the platform's help engine:
//     ui::WinHelp(this, BRELMOND::WINHELP_FILE, ui::HELP_CONTENTS, 0);
// and each window makes HELP_PATH the application's help file on load with set_help_file.

#include "ui/help_file.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace ui {

enum HelpCommand : int {
    HELP_CONTEXT = 1,      // data: the topic's context number
    HELP_QUIT = 2,         // close the file's help window
    HELP_CONTENTS = 3,     // the contents
    HELP_HELPONHELP = 4,   // how to use help
    HELP_PARTIALKEY = 261, // the keyword index, ready for typing
};

// Carries out a help command on a help file for the owner window. Answers nonzero when
// the command was carried out; a file that cannot be read is reported in a message box
// and answers 0, and so does a context number the file does not hold (the window then
// says so and offers the contents).
long WinHelp(QWidget *owner, const QString &file, int command, long data);

// The application's help file, as the windows set it on load.
void set_help_file(const QString &path);
QString help_file();

class HelpWindow;
// The open help window of a file, or nullptr.
HelpWindow *help_window(const QString &file);

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    HelpWindow(const QString &path, HelpFile file, QWidget *parent = nullptr);

    const QString &path() const { return path_; }
    const HelpFile &file() const { return file_; }

    void show_contents();
    // The index, with the partial key typed into its box (empty: the whole index).
    void show_index(const QString &partialKey = {});
    // False when the file holds no such topic (the window says so).
    bool show_topic(int context);
    void show_help_on_help();
    void go_back();

    // What is on display: a context number, kHelpOnHelp, or 0 for nothing / a missing topic.
    static constexpr int kHelpOnHelp = -1;
    int current_topic() const { return current_; }

    // The parts, for tests.
    QTabWidget *tabs() const { return tabs_; }
    QListWidget *contents_list() const { return contentsList_; }
    QLineEdit *index_box() const { return indexBox_; }
    QListWidget *index_list() const { return indexList_; }
    QListWidget *found_list() const { return foundList_; }
    QTextBrowser *page() const { return page_; }

private:
    void build();
    void fill_index(const QString &partialKey);
    void keyword_chosen();
    void link_clicked(const QUrl &url);
    void display(int context, bool remember);

    QString path_;
    HelpFile file_;
    int current_ = 0;
    std::vector<int> history_;

    QTabWidget *tabs_ = nullptr;
    QListWidget *contentsList_ = nullptr;
    QLineEdit *indexBox_ = nullptr;
    QListWidget *indexList_ = nullptr;
    QListWidget *foundList_ = nullptr;
    QTextBrowser *page_ = nullptr;
    QPushButton *back_ = nullptr;
};

} // namespace ui

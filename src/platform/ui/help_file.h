#pragma once
// The help file: plain UTF-8 text holding numbered topics with titles and keywords.
//
//     # A line that begins with '#' is a comment.
//     @title Sample Help                  title of the whole file (the help window's caption)
//     @contents 10                        topic shown first by Contents (else the first topic)
//
//     @topic 10 Getting Started           starts a topic: context number, then its title
//     @keywords starting; first steps     keywords of the index, separated by ';'
//     @see 20 30                          "See also" links to other topics by number
//     The body follows: lines are joined into paragraphs, a blank line ends a paragraph,
//     and a paragraph that begins with "- " is a list: each "- " line starts an item,
//     and lines that do not begin with "- " continue the item above.
//
// Context numbers are whole numbers above 0, one topic each. Faults (an unknown directive,
// a topic without a number or a title, a number used twice) are collected in errors() with
// their line numbers; the rest of the file is still read.

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

struct HelpTopic
{
    int context = 0;
    QString title;
    QStringList keywords;
    std::vector<int> seeAlso;
    QString body; // the body lines as written, without leading and trailing blank lines
    int line = 0; // line of the @topic directive
};

class HelpFile
{
public:
    static HelpFile parse(const QString &text);
    // Reads and parses a file; false (and error set) when it cannot be read.
    static bool load(const QString &path, HelpFile &file, QString *error = nullptr);

    const QString &title() const { return title_; }
    const std::vector<HelpTopic> &topics() const { return topics_; }
    const QStringList &errors() const { return errors_; }

    // The topic with this context number, or nullptr.
    const HelpTopic *topic(int context) const;
    // The topic the contents open on: the @contents topic, else the first; nullptr when none.
    const HelpTopic *contents_topic() const;

    // Every keyword once, sorted without regard to case.
    QStringList keywords() const;
    // The keywords that match a partial key: those with a word that begins with it (case
    // ignored), sorted; every keyword for a blank key.
    QStringList search(const QString &partialKey) const;
    // The topics that carry a keyword (case ignored), in file order.
    std::vector<const HelpTopic *> topics_for(const QString &keyword) const;

private:
    QString title_;
    int contents_ = 0;
    std::vector<HelpTopic> topics_;
    QStringList errors_;
};

// The topic as HTML for the help window: title, paragraphs and lists, and "See also" links
// whose targets are "topic:<number>".
QString topic_html(const HelpFile &file, const HelpTopic &topic);

} // namespace ui

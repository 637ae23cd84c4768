/*
 * Parses a line-based help text into topics and keeps every fault as a "line N: ..." message
 * instead of stopping at the first one. Lines starting with "#" are comments, "@" lines are
 * directives (title and contents before the first topic; topic, keywords and see within a topic),
 * and every other line in a topic is its body. A faulty @topic line makes the parser skip that
 * topic's lines until the next @topic. After parsing, see-also targets and the contents number are
 * checked against the topics found. The remaining functions answer keyword lists and searches over
 * the parsed topics, and render one topic as HTML with its see-also links.
 */
#include "ui/help_file.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace ui {

namespace {

// "@name rest" -> name and rest; false for a line that is no directive.
bool split_directive(const QString &line, QString &name, QString &rest)
{
    // The name runs from after "@" to the first blank: "@topic 12 Start" gives "topic" and "12
    // Start"; "@title" alone gives an empty rest.
    if (!line.startsWith(QLatin1Char('@')))
        return false;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    name = line.mid(1, blank < 0 ? -1 : blank - 1).trimmed();
    rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    return true;
}

// Anything toInt() rejects fails, and so do "0" and negative numbers; value is written even on
// failure.
bool positive_number(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value > 0;
}

// Only leading and trailing blank lines are dropped; blank lines inside are kept because
// topic_html() uses them as paragraph breaks.
QString trim_blank_lines(const QStringList &lines)
{
    qsizetype first = 0;
    qsizetype last = lines.size();
    while (first < last && lines[first].trimmed().isEmpty())
        ++first;
    while (last > first && lines[last - 1].trimmed().isEmpty())
        --last;
    return lines.mid(first, last - first).join(QLatin1Char('\n'));
}

} // namespace

HelpFile HelpFile::parse(const QString &text)
{
    HelpFile file;
    QStringList body;
    bool inTopic = false;
    bool skipping = false; // inside a topic whose @topic line was faulty

    // Runs at each @topic and once at the end, saving the collected lines as the body of the topic
    // added last.
    auto finish_topic = [&] {
        if (inTopic)
            file.topics_.back().body = trim_blank_lines(body);
        body.clear();
        inTopic = false;
    };
    auto fault = [&](int lineNo, const QString &what) {
        file.errors_ << QStringLiteral("line %1: %2").arg(lineNo).arg(what);
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        // Dropping the "\r" lets files with CRLF line endings parse like LF files.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only a "#" in the first column marks a comment; an indented "#" line is body text.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        QString name, rest;
        if (!split_directive(line, name, rest)) {
            // Inside a topic, blank lines are kept as well; before the first topic only non-blank
            // text is a fault, and lines under a rejected topic are dropped silently.
            if (inTopic)
                body << line;
            else if (!skipping && !line.trimmed().isEmpty())
                fault(lineNo, QStringLiteral("text outside a topic"));
            continue;
        }
        if (name == QLatin1String("topic")) {
            finish_topic();
            // skipping is set before checking, so a rejected topic's lines raise no further
            // faults; only an accepted topic clears it.
            skipping = true;
            // "@topic 12 Getting started" gives context 12 and the title "Getting started";
            // "@topic 12" gives the no-title fault.
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            int context = 0;
            const QString title = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
            if (!positive_number(rest.left(blank < 0 ? rest.size() : blank), context))
                fault(lineNo, QStringLiteral("a topic needs a context number above 0"));
            else if (title.isEmpty())
                fault(lineNo, QStringLiteral("topic %1 has no title").arg(context));
            else if (file.topic(context))
                fault(lineNo, QStringLiteral("context number %1 is used twice").arg(context));
            else {
                HelpTopic topic;
                topic.context = context;
                topic.title = title;
                topic.line = lineNo;
                file.topics_.push_back(topic);
                inTopic = true;
                skipping = false;
            }
        } else if (name == QLatin1String("keywords") && inTopic) {
            // Keywords are separated by ";": "birds; ;nests" gives "birds" and "nests".
            for (const QString &k : rest.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!k.trimmed().isEmpty())
                    file.topics_.back().keywords << k.trimmed();
        } else if (name == QLatin1String("see") && inTopic) {
            // Numbers may be separated by commas, blanks or both: "3, 7 9" gives 3, 7 and 9.
            static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
            for (const QString &n : rest.split(separators, Qt::SkipEmptyParts)) {
                int context = 0;
                if (positive_number(n, context))
                    file.topics_.back().seeAlso.push_back(context);
                else
                    fault(lineNo, QStringLiteral("\"%1\" is no topic number").arg(n));
            }
        } else if (name == QLatin1String("title") && !inTopic && !skipping) {
            file.title_ = rest;
        } else if (name == QLatin1String("contents") && !inTopic && !skipping) {
            if (!positive_number(rest, file.contents_))
                fault(lineNo, QStringLiteral("@contents needs a topic number"));
        } else if (!skipping) {
            fault(lineNo, QStringLiteral("@%1 is not understood here").arg(name));
        }
    }
    finish_topic();

    // Targets are checked only now, so a topic may refer to one defined further down; each fault
    // carries the referring topic's @topic line.
    for (const HelpTopic &t : file.topics_)
        for (int target : t.seeAlso)
            if (!file.topic(target))
                file.errors_ << QStringLiteral("line %1: topic %2 refers to missing topic %3")
                                    .arg(t.line)
                                    .arg(t.context)
                                    .arg(target);
    if (file.contents_ && !file.topic(file.contents_))
        file.errors_ << QStringLiteral("the contents topic %1 is missing").arg(file.contents_);
    return file;
}

// Returns false only when the file cannot be opened; parse faults are kept in the file's errors.
// The bytes are read as UTF-8.
bool HelpFile::load(const QString &path, HelpFile &file, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    file = parse(QString::fromUtf8(f.readAll()));
    return true;
}

// A linear search; parse() rejects repeated context numbers, so at most one topic matches.
const HelpTopic *HelpFile::topic(int context) const
{
    for (const HelpTopic &t : topics_)
        if (t.context == context)
            return &t;
    return nullptr;
}

// With no @contents (contents_ is 0) or a missing contents topic, the first topic in file order is
// used; nullptr only when there are no topics.
const HelpTopic *HelpFile::contents_topic() const
{
    if (const HelpTopic *t = topic(contents_))
        return t;
    return topics_.empty() ? nullptr : &topics_.front();
}

// Duplicates are compared case-folded, so "Birds" and "birds" appear once, spelled as first seen;
// the list is then sorted ignoring case.
QStringList HelpFile::keywords() const
{
    QStringList all;
    std::set<QString> seen;
    for (const HelpTopic &t : topics_)
        for (const QString &k : t.keywords)
            if (seen.insert(k.toCaseFolded()).second)
                all << k;
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return all;
}

QStringList HelpFile::search(const QString &partialKey) const
{
    const QString key = partialKey.trimmed();
    if (key.isEmpty())
        return keywords();
    // A word begins at the start of the keyword or after a blank, "-", "/" or "(": "list" finds
    // "species list" and "check-list", but not "checklist".
    auto word_start = [](const QString &k, qsizetype p) {
        if (p == 0)
            return true;
        const QChar before = k[p - 1];
        return before.isSpace() || before == QLatin1Char('-') || before == QLatin1Char('/')
               || before == QLatin1Char('(');
    };
    QStringList found;
    for (const QString &k : keywords()) {
        // The key may begin at any word: "list" finds "species list".
        for (qsizetype p = 0; p < k.size(); ++p) {
            if (word_start(k, p) && QStringView(k).mid(p).startsWith(key, Qt::CaseInsensitive)) {
                found << k;
                break;
            }
        }
    }
    return found;
}

// Only a whole keyword matches, ignoring case and surrounding blanks; partial keys go through
// search() first.
std::vector<const HelpTopic *> HelpFile::topics_for(const QString &keyword) const
{
    std::vector<const HelpTopic *> found;
    for (const HelpTopic &t : topics_)
        if (t.keywords.contains(keyword.trimmed(), Qt::CaseInsensitive))
            found.push_back(&t);
    return found;
}

QString topic_html(const HelpFile &file, const HelpTopic &topic)
{
    QString html = QStringLiteral("<h2>") + topic.title.toHtmlEscaped() + QStringLiteral("</h2>");
    QStringList paragraph;
    auto flush = [&] {
        if (paragraph.isEmpty())
            return;
        // A paragraph that begins with "- " is a list; each "- " starts an item and the
        // lines between continue it.
        if (paragraph.front().trimmed().startsWith(QLatin1String("- "))) {
            QStringList items;
            for (const QString &l : paragraph) {
                const QString t = l.trimmed();
                if (t.startsWith(QLatin1String("- ")))
                    items << t.mid(2).trimmed();
                else
                    items.back() += QLatin1Char(' ') + t;
            }
            html += QStringLiteral("<ul>");
            for (const QString &item : items)
                html += QStringLiteral("<li>") + item.toHtmlEscaped() + QStringLiteral("</li>");
            html += QStringLiteral("</ul>");
        } else {
            // A paragraph's lines are joined with single spaces, and the text is escaped so
            // characters like "<" in the help text show as written.
            QStringList words;
            for (const QString &l : paragraph)
                words << l.trimmed();
            html += QStringLiteral("<p>") + words.join(QLatin1Char(' ')).toHtmlEscaped()
                    + QStringLiteral("</p>");
        }
        paragraph.clear();
    };
    for (const QString &line : topic.body.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            flush();
        else
            paragraph << line;
    }
    flush();

    QStringList links;
    // Targets without a topic are skipped here (parse() has already reported them); each link's
    // href is "topic:" followed by the context number.
    for (int target : topic.seeAlso)
        if (const HelpTopic *t = file.topic(target))
            links << QStringLiteral("<a href=\"topic:%1\">%2</a>")
                         .arg(target)
                         .arg(t->title.toHtmlEscaped());
    if (!links.isEmpty())
        html += QStringLiteral("<p><b>See also:</b> ") + links.join(QStringLiteral(", "))
                + QStringLiteral("</p>");
    return html;
}

} // namespace ui

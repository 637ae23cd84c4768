#include "refused_settings_write.h"

#include "qstring_print.h"
#include "sys/settings_store.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("TORBRM");

QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "section/key=value" for every key, in key order.
QStringList all_values(QSettings &store)
{
    QStringList values;
    for (const QString &key : store.allKeys())
        values << key + QLatin1Char('=') + store.value(key).toString();
    values.sort();
    return values;
}

} // namespace

QStringList RefusedSettingsWrite::values_in(const QByteArray &text)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QFile f(copy);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    f.close();
    QSettings store(copy, QSettings::IniFormat);
    return all_values(store);
}

RefusedSettingsWrite::RefusedSettingsWrite(const UnwritableStore::Kind &kind, const QString &settingsFolder)
    : kind_(kind), file_(sys::settings_file(kApp)), bytes_(bytes_of(file_)), stored_(store_now())
{
    fault_ = std::make_unique<UnwritableStore>(kind.fault, settingsFolder);
}

QStringList RefusedSettingsWrite::store_now()
{
    QSettings store(sys::settings_file(kApp), QSettings::IniFormat);
    return all_values(store);
}

void RefusedSettingsWrite::expect_store_reads_as_before() const
{
    // A store that can still be read reads as before; one that cannot reads empty.
    EXPECT_EQ(store_now(), kind_.readable ? stored_ : QStringList());
}

void RefusedSettingsWrite::expect_told(ScriptedDialogs &dlg, const QString &title) const
{
    // The last message box, and the only one of its title: nothing said otherwise after it.
    const auto &shown = dlg.shown();
    const auto last = std::ranges::find_if(
        shown.rbegin(), shown.rend(), [](const ShownBox &b) { return b.kind == ShownBox::Kind::Message; });
    ASSERT_NE(last, shown.rend()) << "nothing was told";
    const ShownBox &box = *last;
    EXPECT_EQ(std::ranges::count_if(shown, [&](const ShownBox &b) { return b.title == title; }), 1)
        << dlg.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(box.title, title);
    EXPECT_TRUE(box.text.contains(QStringLiteral("TORBRM.ini"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QString::fromLatin1(kind_.error))) << box.text.toStdString();
    expect_store_reads_as_before();
}

void RefusedSettingsWrite::expect_told_nothing(ScriptedDialogs &dlg) const
{
    EXPECT_TRUE(dlg.showed_nothing());
    expect_store_reads_as_before();
}

void RefusedSettingsWrite::lift_and_expect_nothing_kept()
{
    fault_.reset();
    EXPECT_EQ(bytes_of(file_), bytes_);
    // Another writer then saves in the file, CR LF line ends and all: the store reads what it
    // saved, and reading it writes nothing.
    QByteArray elsewhere = bytes_;
    elsewhere.replace("\r\n", "\n").replace("\n", "\r\n");
    elsewhere.prepend("[ELSEWHERE]\r\nSAVED=1\r\n");
    {
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(elsewhere), elsewhere.size());
    }
    QStringList expected = stored_;
    expected << QStringLiteral("ELSEWHERE/SAVED=1");
    expected.sort();
    EXPECT_EQ(store_now(), expected);
    EXPECT_EQ(bytes_of(file_), elsewhere);
    // A later save that succeeds writes itself and nothing of the refused write.
    sys::SaveSetting(kApp, QStringLiteral("LATER"), QStringLiteral("SAVE"), QStringLiteral("1"));
    expected << QStringLiteral("LATER/SAVE=1");
    expected.sort();
    EXPECT_EQ(values_in(bytes_of(file_)), expected);
}

// The settings store: by application, section and key; a missing key reads as "".
#include "qstring_print.h"
#include "sys/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsStore : public ::testing::Test
{
protected:
    void SetUp() override { sys::set_settings_folder(dir_.path()); }
    void TearDown() override { sys::set_settings_folder(QString()); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(SettingsStore, MissingKeysReadAsTheEmptyText)
{
    EXPECT_EQ(sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("USER"), QStringLiteral("LIST")),
              QString());
    EXPECT_EQ(sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("USER"), QStringLiteral("LIST"),
                              QStringLiteral("NA")),
              QStringLiteral("NA"));
}

TEST_F(SettingsStore, KeysAreAddressedByApplicationSectionAndKey)
{
    const QString app = QStringLiteral("TORBRM");
    sys::SaveSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("E"));
    sys::SaveSetting(app, QStringLiteral("INTRO"), QStringLiteral("SHOW"), QStringLiteral("Y"));
    sys::SaveSetting(QStringLiteral("OTHER"), QStringLiteral("USER"), QStringLiteral("CDDRIVE"),
                     QStringLiteral("F"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE")), QStringLiteral("E"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("INTRO"), QStringLiteral("SHOW")), QStringLiteral("Y"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("INTRO"), QStringLiteral("CDDRIVE")), QString());
    EXPECT_EQ(sys::GetSetting(QStringLiteral("OTHER"), QStringLiteral("USER"), QStringLiteral("CDDRIVE")),
              QStringLiteral("F"));
    sys::SaveSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE"), QStringLiteral("G"));
    EXPECT_EQ(sys::GetSetting(app, QStringLiteral("USER"), QStringLiteral("CDDRIVE")), QStringLiteral("G"));
    EXPECT_TRUE(sys::settings_file(app).startsWith(dir_.path()));
}

TEST_F(SettingsStore, TextsComeBackExactlyAsSaved)
{
    const QStringList texts{
        QString(), QStringLiteral("  padded  "), QStringLiteral("Smith, John"),
        QStringLiteral("12 Main St\r\nSpringfield, IL"), QStringLiteral("say \"hi\"; #not a comment"),
        QStringLiteral("a=b"), QStringLiteral("C:\\BIRDS\\"), QStringLiteral("Zoë Ångström"),
        QStringLiteral("[USER]"), QStringLiteral("@Invalid()")};
    int i = 0;
    for (const QString &t : texts)
        sys::SaveSetting(QStringLiteral("TORBRM"), QStringLiteral("DOCUMENT"), QStringLiteral("K%1").arg(i++), t);
    i = 0;
    for (const QString &t : texts)
        EXPECT_EQ(sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("DOCUMENT"), QStringLiteral("K%1").arg(i++)), t);
}

// The observer's identity: the four prompts of "Edit User Settings ...", what they save (or the
// store refuses), and what a new or stored record shows afterwards.

#include "doc_fixture.h"

#include "box_watch.h"
#include "case_name.h"
#include "qstring_print.h"
#include "data/brelmond.h"
#include "data/user_settings.h"
#include "documentation/frmdocumentation.h"
#include "read_only_file.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"

#include <QFile>

#include <optional>
#include <ostream>
#include <tuple>

using documentation::FRMDOCUMENTATION;
using namespace BRELMOND;

namespace {

const QString kChange = QStringLiteral("This utility allows you to specify new values for your name, address, "
                                       "phone number, and e-mail address.  Do you wish to continue?");
const QString kNamePrompt = QStringLiteral("TORVEL Brelmonde will format all Documentation records to include "
                                           "your name.  Enter your name as you would like it spelled:");
const QString kAddressPrompt = QStringLiteral("TORVEL Brelmonde will format all Documentation records to "
                                              "include your mailing address.  Enter your address as you "
                                              "would like it spelled:");

QString setting(const char *key)
{
    return sys::GetSetting(QStringLiteral("TORBRM"), QStringLiteral("DOCUMENT"), QString::fromLatin1(key));
}

} // namespace

TEST_F(DocumentationTest, WithoutAnIdentityTheObserverBoxesAreEmptyAndSavingStopsAtTheName)
{
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->TXTNAME->text().isEmpty());
    EXPECT_TRUE(d->TXTADDRESS->text().isEmpty());
    complete(d);
    d->TXTNAME->clear();
    d->TXTADDRESS->clear();
    dlg_->expect(QStringLiteral("A value must be specified for Your Name!"), QStringLiteral("UNABLE TO SAVE RECORD"),
                 ui::vbOK);
    d->CMDSAVE_Click();
}

TEST_F(DocumentationTest, ThePromptsAskAgainForANameSaveNoneForABlankPhoneAndRefillANewRecord)
{
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes)
        .expect_input(kNamePrompt, QStringLiteral("   "))
        .expect_input(kNamePrompt, QStringLiteral("  Robin Vale "))
        .expect_input(kAddressPrompt, QStringLiteral("4 Marsh Lane"))
        .answer_input(QString())
        .answer_input(QStringLiteral(" robin@example.org"));
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(dlg_->shown()[3].title, QStringLiteral("ENTER YOUR ADDRESS"));
    EXPECT_EQ(dlg_->shown()[4].title, QStringLiteral("ENTER YOUR PHONE NUMBER"));
    EXPECT_EQ(dlg_->shown()[5].title, QStringLiteral("ENTER YOUR E-MAIL ADDRESS"));
    EXPECT_EQ(setting("NAME"), QStringLiteral("Robin Vale"));
    EXPECT_EQ(setting("ADDRESS"), QStringLiteral("4 Marsh Lane"));
    EXPECT_EQ(setting("PHONE"), QStringLiteral("NONE"));
    EXPECT_EQ(setting("EMAIL"), QStringLiteral("robin@example.org"));
    EXPECT_EQ(INPUT_TEXT, QStringLiteral("robin@example.org"));
    // The new record open takes the new identity at once.
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
    EXPECT_EQ(d->TXTPHONE->text(), QStringLiteral("NONE"));

    // OK four times keeps everything, "NONE" included; the prompts offer the saved values.
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes);
    for (const char *v : {"Robin Vale", "4 Marsh Lane", "NONE", "robin@example.org"})
        dlg_->answer_input(QString::fromLatin1(v));
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(dlg_->last().defaultText, QStringLiteral("robin@example.org"));
    EXPECT_EQ(setting("PHONE"), QStringLiteral("NONE"));
}

TEST_F(DocumentationTest, CancelOnAnyPromptAbandonsTheChange)
{
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QStringLiteral("555-0100"),
                  QStringLiteral("NONE"));
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    // A new name given, then Cancel on the address: the old name is back, nothing asked again.
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes)
        .answer_input(QStringLiteral("Someone Else"))
        .cancel_input();
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(dlg_->shown().size(), 3u);
    EXPECT_EQ(setting("NAME"), QStringLiteral("Robin Vale"));
    // Cancel on the phone prompt does not turn the phone into "NONE".
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes)
        .answer_input(QStringLiteral("Robin Vale"))
        .answer_input(QStringLiteral("9 Dune Road"))
        .cancel_input();
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(setting("ADDRESS"), QStringLiteral("4 Marsh Lane"));
    EXPECT_EQ(setting("PHONE"), QStringLiteral("555-0100"));
    // And Cancel on the very first prompt changes nothing either.
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes).cancel_input();
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(setting("NAME"), QStringLiteral("Robin Vale"));
}

TEST_F(DocumentationTest, AStoredRecordKeepsItsObserverAndNoChangesNothing)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbNo);
    d->MNUUSERSETTINGS_Click();
    EXPECT_TRUE(d->TXTAOU->hasFocus());
    EXPECT_TRUE(setting("NAME").isEmpty());

    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes);
    for (const char *v : {"Robin Vale", "4 Marsh Lane", "", ""})
        dlg_->answer_input(QString::fromLatin1(v));
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Sam Carter"));
    EXPECT_FALSE(d->TXTNAME->DataChanged());
    // The next new record gets the new identity.
    press(d, Qt::Key_F2);
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
    EXPECT_EQ(d->TXTE_MAIL->text(), QStringLiteral("NONE"));
}

// The identity prompts on a store that refuses their answers, from the start or from the
// moment the address is asked for, when the name is given: the four answers reach the store
// together or not at all, so the store keeps the whole identity it held. The refusal is told
// under the prompts' own error title, and the new record shows the identity the store has.
struct Refusal
{
    const char *what;
    bool beforePrompts; // else when the address prompt comes up

    friend void PrintTo(const Refusal &refusal, std::ostream *os) { *os << refusal.what; }
};

class RefusedIdentityTest : public DocumentationTest,
                            public ::testing::WithParamInterface<std::tuple<Refusal, UnwritableStore::Kind>>
{
};

TEST_P(RefusedIdentityTest, IsToldAndTheWholeStoredIdentityStays)
{
    const auto &[refusal, kind] = GetParam();
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QStringLiteral("555-0100"),
                  QStringLiteral("NONE"));
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
    dlg_->forget();
    if (const RefusedSettingsWrite probe(kind, settings_.path()); !probe.ok())
        GTEST_SKIP() << probe.why();
    std::optional<RefusedSettingsWrite> refused;
    if (refusal.beforePrompts)
        refused.emplace(kind, settings_.path());
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes)
        .expect_input(kNamePrompt, QStringLiteral("Someone Else"))
        .expect_input(kAddressPrompt, QStringLiteral("9 Dune Road"))
        .answer_input(QStringLiteral("555-0199"))
        .answer_input(QString())
        .answer(ui::vbOK);
    BoxWatch::during_inputs(
        [&](const QString &prompt) {
            if (!refused && prompt == kAddressPrompt)
                refused.emplace(kind, settings_.path());
        },
        [&] { d->MNUUSERSETTINGS_Click(); });
    ASSERT_TRUE(refused.has_value());
    // The question, the four prompts and the box.
    EXPECT_EQ(dlg_->shown().size(), 6u);
    refused->expect_told(*dlg_, QStringLiteral("Settings Not Saved -- ZUD1"));
    EXPECT_EQ(dlg_->last().icon(), 0);
    EXPECT_EQ(d->TXTNAME->text(), kind.readable ? QStringLiteral("Robin Vale") : QString());
    EXPECT_EQ(d->TXTADDRESS->text(), kind.readable ? QStringLiteral("4 Marsh Lane") : QString());
    refused->lift_and_expect_nothing_kept();
    EXPECT_EQ(setting("NAME"), QStringLiteral("Robin Vale"));
    EXPECT_EQ(setting("ADDRESS"), QStringLiteral("4 Marsh Lane"));
    EXPECT_EQ(setting("PHONE"), QStringLiteral("555-0100"));
    EXPECT_EQ(setting("EMAIL"), QStringLiteral("NONE"));
}

const Refusal kRefusals[] = {
    {"from_the_start", true},
    {"once_the_name_is_given", false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedIdentityTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::ValuesIn(UnwritableStore::kKinds)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).what) + "_on_"
                                    + case_name(std::get<1>(info.param).what);
                         });

// Another copy of the program saves a name after this copy's identity was refused: F4 opens
// the documentation window on that name, and neither the new window nor Cancel on the name
// prompt writes the settings file (line ends, order and all).
TEST_F(DocumentationTest, ARefusedIdentityLeavesAnotherCopysNameToTheNextWindow)
{
    save_identity(QStringLiteral("Old Name"), QStringLiteral("4 Marsh Lane"), QStringLiteral("NONE"),
                  QStringLiteral("NONE"));
    const int species = undocumented_species(KiteDate);
    entry::FRMSIGHTINGDATA *s = observations(KiteDate, species);
    ASSERT_NE(s, nullptr);
    FRMDOCUMENTATION *d = f4(s);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->TXTNAME->text(), QStringLiteral("Old Name"));
    const QString file = sys::settings_file(QStringLiteral("TORBRM"));
    {
        std::optional<ReadOnlyFile> readOnly;
        dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes)
            .expect_input(kNamePrompt, QStringLiteral("A Name"))
            .expect_input(kAddressPrompt, QStringLiteral("9 Dune Road"))
            .answer_input(QString())
            .answer_input(QString())
            .answer(ui::vbOK);
        BoxWatch::during_inputs(
            [&](const QString &prompt) {
                if (prompt == kAddressPrompt)
                    readOnly.emplace(file);
            },
            [&] { d->MNUUSERSETTINGS_Click(); });
        ASSERT_TRUE(readOnly.has_value());
        if (!readOnly->ok())
            GTEST_SKIP() << "cannot make the settings file read-only";
        EXPECT_EQ(dlg_->last().title, QStringLiteral("Settings Not Saved -- ZUD1"));
    }
    // The other copy's save.
    const QByteArray elsewhere("[USER]\r\nSPECID=C\r\n[DOCUMENT]\r\nNAME=B Name\r\nADDRESS=4 Marsh Lane\r\n"
                               "PHONE=NONE\r\nEMAIL=NONE\r\n");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(elsewhere), elsewhere.size());
    }
    const auto bytes = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // Closed (its new record given up) and opened again by F4.
    dlg_->expect(
        QStringLiteral("The current record has not yet been saved.  Do you still wish to exit the form?"),
        QStringLiteral("ABANDON RECORD?"), ui::vbYes);
    d->CMDEXIT_Click();
    d = f4(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("B Name"));
    EXPECT_EQ(bytes(), elsewhere);
    dlg_->expect(kChange, QStringLiteral("CHANGE SETTINGS"), ui::vbYes).cancel_input();
    d->MNUUSERSETTINGS_Click();
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("B Name"));
    EXPECT_EQ(bytes(), elsewhere);
    EXPECT_EQ(setting("NAME"), QStringLiteral("B Name"));
}

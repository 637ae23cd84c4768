#pragma once
// A settings write the store refuses, as a window's user meets it: the store made unwritable
// in one of UnwritableStore's ways while the guard lives (the test first opens its window on
// a writable store), and the checks of what such a write must leave:
//
//     RefusedSettingsWrite refused(kind, settings_.path());
//     if (!refused.ok())
//         GTEST_SKIP() << refused.why();
//     ... the user's action that saves a setting ...
//     refused.expect_told(*dlg_, "SETTINGS NOT SAVED");
//     ... the window and its mirrors as the store has them ...
//     refused.lift_and_expect_nothing_kept();
//
// Nothing kept: the settings file holds what it held, the store reads what it read (no value
// waits in Qt's copy of it), what another writer then saves is read as it saved it and not
// written over, and a later save that succeeds writes only itself.

#include "case_name.h"
#include "scripted_dialogs.h"
#include "unwritable_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

class RefusedSettingsWrite
{
public:
    RefusedSettingsWrite(const UnwritableStore::Kind &kind, const QString &settingsFolder);

    bool ok() const { return fault_->ok(); }
    std::string why() const { return fault_->why(); }

    // The last message box the action gave, the only one under the title: it names the
    // settings file and ends with the file error. Also that the store reads as it did.
    void expect_told(ScriptedDialogs &dlg, const QString &title) const;
    // A write that says nothing when refused (the defaults at start).
    void expect_told_nothing(ScriptedDialogs &dlg) const;
    // Every "section/key=value" the store reads now, pending values included, in key order.
    static QStringList store_now();
    // Every "section/key=value" a settings text holds, read apart from Qt's shared copy of the
    // file (in a folder of the temporary folder), in key order.
    static QStringList values_in(const QByteArray &text);

    // Lifts the fault and checks that nothing of the refused write was kept.
    void lift_and_expect_nothing_kept();

private:
    void expect_store_reads_as_before() const;

    UnwritableStore::Kind kind_;
    QString file_;
    QByteArray bytes_;
    QStringList stored_;
    std::unique_ptr<UnwritableStore> fault_;
};

// A table of writers (each with a description, what) over every way a store refuses, and
// the names of its cases ("the_world_list_on_a_full_disk").
template <typename Writer, std::size_t N>
auto writers_on_every_fault(const Writer (&writers)[N])
{
    return ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(UnwritableStore::kKinds));
}
struct WriterOnFaultName
{
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param> &info) const
    {
        return case_name(std::get<0>(info.param).what) + "_on_" + case_name(std::get<1>(info.param).what);
    }
};

#pragma once
// What the site window tests share: the program folder and the rest of ProgramTest, the
// sighting database and the table recordsets the reference-data editor holds open for its
// site windows, a stand-in editor that records how it was handed back to, and small database
// helpers.

#include "ui/form.h"
#include "data/brelmond.h"
#include "data/window_links.h"
#include "program_test.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

// Stands in for the reference-data editor the site windows hand back to.
class FakeEditor : public ui::Form, public windows::SiteEditorLink
{
    Q_OBJECT
public:
    FakeEditor() : ui::Form(windows::kRefData) { }
    void RETURNER(const QString &status) override { statuses << status; }

    QStringList statuses; // RETURNER calls, oldest first
    int shows = 0;

protected:
    void showEvent(QShowEvent *event) override;
};

class SitesTest : public ProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Which database the test works on (the tutorial copy unless a test says otherwise).
    virtual QString database_name() const { return QStringLiteral("TUTORIAL.DTB"); }
    // Registers the stand-in editor; the wizard tests register the real one instead.
    virtual void register_editor();
    // Opens SIGHTING_DB and the editor's table recordsets, as the editor's load does.
    void open_editor_recordsets();

    FakeEditor *editor() const;

    // Runs SQL on the database file outside the program (a trigger that makes a write
    // fail, for instance).
    void exec_raw(const QString &sql);

    // Rows through the program's own database.
    void add_site(const QString &id, const QString &name);
    void add_location(const QString &site, int minorArea);
    void add_link(const QString &site1, const QString &site2);
    int add_major_area(const QString &name);
    int add_census(const QString &site);

    // The sites a site stands for in the reports' site filter: with two or more LINK rows
    // in SITE1, every SITE2 of them; otherwise the site alone.
    QSet<QString> site_filter(const QString &site);

    // Deferred deletes of unloaded windows, so the next test starts clean.
    static void flush_deletes();
};

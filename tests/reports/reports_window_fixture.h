#pragma once
// The reports window on the report fixture, for the tests of the window and its panel.

#include "reports/frmreportsmenu.h"

#include "report_fixture.h"

#include "data/brelmond.h"
#include "ui/bound_text_box.h"
#include "ui/grid_list.h"
#include "ui/list_box.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class ReportsWindow : public ReportFixture
{
protected:
    ~ReportsWindow() override
    {
        if (w && w->loaded())
            w->Unload();
    }
    reports::FRMREPORTSMENU &open()
    {
        w = new reports::FRMREPORTSMENU;
        EXPECT_TRUE(w->Load());
        return *w;
    }
    // Opened, shown and active: for focus and keys.
    reports::FRMREPORTSMENU &open_shown()
    {
        open();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    void choose(const QString &menuEntry) { w->MNU.value(menuEntry)->trigger(); }
    // The menu entry of a report code.
    void choose_code(const QString &code) { choose(reports::find_report(code)->menu); }
    bool idle() const
    {
        using BRELMOND::OUTPUT_DEST;
        return w->REPORT_CODE.isEmpty() && !w->CMDEXIT->isHidden() && w->CMDEXIT->isEnabled()
               && w->CMDRUN->isHidden() && w->CMDCANCEL->isHidden()
               && w->topMenus[0]->menuAction()->isEnabled() && w->LSTREP1->isHidden() && w->LSTREP->isHidden()
               && w->LBLWAIT->isHidden() && OUTPUT_DEST == "S";
    }
    // The widget that has the keyboard (a chooser's own edit counts as the chooser).
    QWidget *focused() const
    {
        QWidget *f = QApplication::focusWidget();
        for (QWidget *p = f; p; p = p->parentWidget())
            if (qobject_cast<ui::TwoColumnCombo *>(p))
                return p;
        return f;
    }
    void close_popups()
    {
        for (ui::TwoColumnCombo *c : w->findChildren<ui::TwoColumnCombo *>())
            c->hidePopup();
    }
    reports::FRMREPORTSMENU *w = nullptr;
};

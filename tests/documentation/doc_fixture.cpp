#include "doc_fixture.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "documentation/doc_fields.h"
#include "documentation/documentation_forms.h"
#include "documentation/frmdocumentation.h"
#include "entry/entry_forms.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"
#include "sys/settings_store.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace BRELMOND;

DocumentationTest::DocumentationTest()
{
    DB_PATH = folder_.file(QStringLiteral("TUTORIAL.DTB"));
    entry::register_forms();
    documentation::register_forms();
    open_database(DB_PATH);
}

DocumentationTest::~DocumentationTest()
{
    if (auto *d = documentation::FRMDOCUMENTATION::instance())
        d->Unload();
    if (auto *s = entry::FRMSIGHTINGDATA::instance())
        s->Unload();
    if (auto *c = entry::FRMCENSUSDATA::instance())
        c->Unload();
}

entry::FRMSIGHTINGDATA *DocumentationTest::observations(const QDate &censusDate, int speciesId)
{
    auto *c = new entry::FRMCENSUSDATA;
    if (!c->Show()) {
        ADD_FAILURE() << "the census window did not open";
        return nullptr;
    }
    c->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(c));
    c->DTACENSUS->Recordset().FindFirst(QStringLiteral("DATE = #%1/%2/%3#")
                                            .arg(censusDate.month())
                                            .arg(censusDate.day())
                                            .arg(censusDate.year()));
    EXPECT_FALSE(c->DTACENSUS->Recordset().NoMatch());
    press(c, Qt::Key_F4);
    entry::FRMSIGHTINGDATA *s = entry::FRMSIGHTINGDATA::instance();
    if (!s) {
        ADD_FAILURE() << "the observation window did not open";
        return nullptr;
    }
    s->DTASIGHTING->Recordset().FindFirst(QStringLiteral("SPECIES_ID = %1").arg(speciesId));
    EXPECT_FALSE(s->DTASIGHTING->Recordset().NoMatch());
    s->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s));
    return s;
}

documentation::FRMDOCUMENTATION *DocumentationTest::f4(entry::FRMSIGHTINGDATA *s)
{
    s->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s));
    press(s, Qt::Key_F4);
    documentation::FRMDOCUMENTATION *d = documentation::FRMDOCUMENTATION::instance();
    if (d) {
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    }
    return d;
}

documentation::FRMDOCUMENTATION *DocumentationTest::document(const QDate &censusDate, int speciesId)
{
    entry::FRMSIGHTINGDATA *s = observations(censusDate, speciesId);
    return s ? f4(s) : nullptr;
}

int DocumentationTest::undocumented_species(const QDate &censusDate)
{
    return value(QStringLiteral("SELECT MIN(SIGHTING.SPECIES_ID) FROM SIGHTING INNER JOIN CENSUS ON "
                                "SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID WHERE CENSUS.DATE = #%1/%2/%3# "
                                "AND SIGHTING.SPECIES_ID NOT IN (SELECT SPECIES_ID FROM DOCUMENTATION)")
                     .arg(censusDate.month())
                     .arg(censusDate.day())
                     .arg(censusDate.year()))
        .toInt();
}

void DocumentationTest::save_identity(const QString &name, const QString &address,
                                      const QString &phone, const QString &email)
{
    const QString app = QStringLiteral("TORBRM");
    const QString section = QStringLiteral("DOCUMENT");
    sys::SaveSetting(app, section, QStringLiteral("NAME"), name);
    sys::SaveSetting(app, section, QStringLiteral("ADDRESS"), address);
    sys::SaveSetting(app, section, QStringLiteral("PHONE"), phone);
    sys::SaveSetting(app, section, QStringLiteral("EMAIL"), email);
}

void DocumentationTest::complete(documentation::FRMDOCUMENTATION *d)
{
    for (const documentation::DocField &f : documentation::doc_fields()) {
        QWidget *box = d->findChild<QWidget *>(QString::fromLatin1(f.box));
        const auto *line = qobject_cast<ui::BoundTextBox *>(box);
        const QString text = line ? line->text() : static_cast<ui::BoundMemoBox *>(box)->text();
        if (text.isEmpty() && f.emptyMessage)
            type(box, QString::fromLatin1(f.column).toLower().left(f.typedMax));
    }
}

void DocumentationTest::press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus && focus->window() == window ? focus : window;
    QTest::keyClick(target, key, modifiers);
}

void DocumentationTest::type(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

void DocumentationTest::paste(QWidget *box, const QString &text)
{
    box->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

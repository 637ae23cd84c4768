/*
 * Implements the helpers shared by the site windows. It shows the editor and passes on its
 * returner calls through the form registry, and it reads and deletes SITE rows through the shared
 * SITE_RS. It also builds each window's grey client area and hidden wizard banner.
 */
#include "refdata/site_windows.h"

#include "ui/form.h"
#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/window_links.h"
#include "data/window_names.h"
#include "sys/basic_text.h"
#include "ui/palette.h"
#include "ui/screen.h"

#include <QLabel>
#include <QMainWindow>
#include <QPalette>

namespace refdata {

using namespace BRELMOND;

void show_editor()
{
    ui::show_loaded(windows::kRefData);
}

void editor_returner(const QString &status)
{
    // When no editor link is found, the status is dropped.
    if (auto *editor = ui::find_link<windows::SiteEditorLink>())
        editor->RETURNER(status);
}

QString site_name_of(const QString &siteId)
{
    // A null SITE_RS gives an empty name without a seek.
    if (!SITE_RS)
        return {};
    SITE_RS->Seek(QStringLiteral("="), siteId);
    if (SITE_RS->NoMatch())
        return {};
    return sys::RTrim(SITE_RS->Field(QStringLiteral("SITE_NAME")).toString());
}

void delete_site_row(const QString &siteId)
{
    SITE_RS->Seek(QStringLiteral("="), siteId);
    // A site that is not found is no error: nothing is deleted.
    if (!SITE_RS->NoMatch())
        SITE_RS->Delete();
}

QWidget *make_client(QMainWindow *window, int widthTwips, int heightTwips)
{
    auto *client = new QWidget(window);
    ui::set_colours(client, ui::palette::WindowGrey, Qt::black);
    client->setFont(ui::form_font(8.25, true));
    client->setMinimumSize(ui::twips_to_pixels_x(widthTwips), ui::twips_to_pixels_y(heightTwips));
    window->setCentralWidget(client);
    return client;
}

QLabel *make_banner(QWidget *parent, const QString &text, const char *name)
{
    QLabel *banner = ui::make_label(parent, text, ui::palette::Red, Qt::white, Qt::AlignHCenter);
    banner->setObjectName(QString::fromLatin1(name));
    banner->setFont(ui::form_font(13.5, true));
    banner->hide();
    return banner;
}

} // namespace refdata

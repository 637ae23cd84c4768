#pragma once
// What the site minor-areas and site links windows share: the editor they hand back to, and
// a few small helpers.
//
// The two windows are children of the reference-data editor: they work on the database and
// the table recordsets the editor opened, stay loaded (hidden) between uses, and are
// unloaded by the editor's unload. They reach the editor through the form registry and
// windows::SiteEditorLink (data/window_links.h), so they depend on nothing else of it.

#include <QString>
#include <QWidget>

class QLabel;
class QMainWindow;

namespace refdata {

// Shows the reference-data editor again (it stays loaded while a site window is in front).
void show_editor();
// The editor's public method RETURNER with "OK" or "STOP".
void editor_returner(const QString &status);

// The site's SITE_NAME without trailing blanks, or "" when SITE_RS does not hold the site.
// Engine errors are thrown.
QString site_name_of(const QString &siteId);

// Deletes the site's SITE row when SITE_RS holds it; its locations and links go with it.
// Engine errors are thrown (3200 while a census uses the site).
void delete_site_row(const QString &siteId);

// The grey client area of a site window, in the windows' font, sized in twips.
QWidget *make_client(QMainWindow *window, int widthTwips, int heightTwips);
// A wizard step's banner: white bold text centred on red, hidden until the wizard shows it.
QLabel *make_banner(QWidget *parent, const QString &text, const char *name);

} // namespace refdata

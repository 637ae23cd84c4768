#pragma once
// The names the program's top-level windows are registered and reached by (ui/form.h). Each
// feature folder's register_forms() registers its own windows; the main menu registers itself
// as it loads. (Namespace windows, not data: inside a widget's member function `data` is
// QWidget::data.)

#include <QString>
#include <QStringList>

namespace windows {

inline const QString kMainMenu = QStringLiteral("FRMMAINMENU");
inline const QString kCensusData = QStringLiteral("FRMCENSUSDATA");
inline const QString kSightingData = QStringLiteral("FRMSIGHTINGDATA");
inline const QString kDocumentation = QStringLiteral("FRMDOCUMENTATION");
inline const QString kRefData = QStringLiteral("FRMREFDATA");
inline const QString kReportsMenu = QStringLiteral("FRMREPORTSMENU");
inline const QString kRefBook = QStringLiteral("FRMREFBOOK");

// Every name above, for what must know them all (a test program starts with none built).
inline const QStringList kAll = {kMainMenu, kCensusData,  kSightingData, kDocumentation,
                                 kRefData,  kReportsMenu, kRefBook};

} // namespace windows

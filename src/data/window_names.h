#pragma once
// The names the program's top-level windows are found and opened by (ui/form.h): each window
// gives its name to ui::Form, and its feature folder's register_forms() registers the factory
// that opens it. (Namespace windows, not data: inside a widget's member function `data` is
// QWidget::data.)

#include <QString>

namespace windows {

inline const QString kMainMenu = QStringLiteral("FRMMAINMENU");
inline const QString kCensusData = QStringLiteral("FRMCENSUSDATA");
inline const QString kSightingData = QStringLiteral("FRMSIGHTINGDATA");
inline const QString kDocumentation = QStringLiteral("FRMDOCUMENTATION");
inline const QString kRefData = QStringLiteral("FRMREFDATA");
inline const QString kReportsMenu = QStringLiteral("FRMREPORTSMENU");
inline const QString kRefBook = QStringLiteral("FRMREFBOOK");

} // namespace windows

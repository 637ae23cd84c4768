#pragma once
// The program's colours, each named once. A window says which colour it means and never
// writes its numbers. Each is kept as the controls' colour number (&HBBGGRR: blue, green, red
// from high to low byte), the form the data control's BackColor and a grid column's colour
// take (`.bgr`), and becomes a QColor wherever one is wanted.
//
//   ui::set_colours(box, ui::palette::Cyan, Qt::black);
//   columns = {{QStringLiteral("Date"), 0.5, ui::palette::Green.bgr}};

#include "ui/screen.h"

#include <QColor>

namespace ui::palette {

struct Colour
{
    unsigned int bgr; // &HBBGGRR
    operator QColor() const { return vb_color(bgr); }
};

inline constexpr Colour Black{0x000000};
inline constexpr Colour White{0xFFFFFF};
inline constexpr Colour Cyan{0xFFFF00};  // a value that must be given; a looked-up name
inline constexpr Colour Green{0x00FF00}; // a value that may be given; a name found
inline constexpr Colour Red{0x0000FF};   // banners and warnings; the bar while editing
inline constexpr Colour Blue{0xFF0000};
inline constexpr Colour DarkBlue{0xC00000};
inline constexpr Colour WindowGrey{0x808080}; // the data windows' background
inline constexpr Colour ButtonGrey{0xC0C0C0}; // the colour of a button face
inline constexpr Colour LightGrey{0xE0E0E0};
inline constexpr Colour DisabledText{0x606060};       // text of a disabled box
inline constexpr Colour DisabledButtonText{0x707070}; // caption of a disabled button

} // namespace ui::palette

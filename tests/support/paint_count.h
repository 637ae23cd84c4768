#pragma once
// Counts the paints of a widget it is installed on as an event filter: a window that repaints
// while the program waits on something outside it.
//
//     PaintCount count;
//     window.installEventFilter(&count);

#include <QEvent>
#include <QObject>

class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

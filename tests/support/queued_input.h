#pragma once
// The user's input as the window system gives it: queued behind what the window is doing, and
// delivered when its event loop next runs, as a spontaneous event.

#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// A left click at the middle of widget, which must be on a window that is shown.
inline void queue_click(QWidget &widget)
{
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWidget *top = widget.window();
    const QPointF at = widget.mapTo(top, widget.rect().center());
    const QPointF global = top->mapToGlobal(at);
    QWindow *w = top->windowHandle();
    QWindowSystemInterface::handleMouseEvent<Queued>(w, at, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(w, at, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

// A key pressed and let go of on widget's window, with modifiers held; text is what it types.
inline void queue_key(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindow *w = widget.window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent<Queued>(w, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(w, QEvent::KeyRelease, key, modifiers, text);
}

// The window of widget closed from its title bar.
inline void queue_close(QWidget &widget)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        widget.window()->windowHandle());
}

#pragma once
// The please-wait box shown while a long species list is reloaded. Shown without waiting
// (not modal): the caller hides its own window, shows the box, reloads, unloads the box
// and shows its window again.

#include <QWidget>

class QLabel;

class FRMPLEASEWAIT : public QWidget
{
    Q_OBJECT
public:
    // Loads the box when it is not loaded (hourglass, size and centre) and shows it,
    // painted at once.
    static void Show();
    // Unloads the box (arrow pointer); nothing happens when it is not loaded.
    static void Unload();
    // The loaded box, or none.
    static FRMPLEASEWAIT *instance();

    QLabel *Label1 = nullptr;

private:
    FRMPLEASEWAIT();
    void Form_Load();
    void Form_Unload();
};

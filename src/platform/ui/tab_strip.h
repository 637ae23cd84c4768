#pragma once
// Tab strip: a row of tabs numbered from 1 over a framed client area. The pages are the
// window's own widgets, placed over the client area and brought to the front by the
// window's Click handler.
//
// Changing the tab, by the user or by setSelectedItem, raises BeforeClick while the old
// tab is still selected; a handler that sets Cancel keeps it. Otherwise Click follows,
// with the new tab selected.

#include <QStringList>
#include <QWidget>

class QTabBar;
class QFrame;

namespace ui {

class TabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    int AddTab(const QString &caption); // returns the new tab's number
    void setTabs(const QStringList &captions);
    int TabCount() const;
    QString TabCaption(int index) const;

    int SelectedItem() const; // 1..TabCount, 0 with no tabs
    void setSelectedItem(int index);

    // The client area below the tabs, in the parent's coordinates.
    QRect clientGeometry() const;

    QTabBar *tabBar() const { return bar_; }

signals:
    void BeforeClick(bool &Cancel);
    void Click();

private:
    void on_current_changed(int index);

    QTabBar *bar_;
    QFrame *client_;
    int shown_ = -1;      // the tab index (0-based) the program last saw selected
    bool switching_ = false;
};

} // namespace ui

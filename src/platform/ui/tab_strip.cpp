/*
 * Wraps a QTabBar above a framed client area and turns Qt's tab change into a cancellable
 * BeforeClick followed by Click. shown_ holds the last tab the program accepted, and switching_
 * marks changes the strip makes itself so that on_current_changed ignores them. Public tab numbers
 * are 1-based over the bar's 0-based indices.
 */
#include "ui/tab_strip.h"

#include <QFrame>
#include <QTabBar>
#include <QVBoxLayout>

namespace ui {

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent), bar_(new QTabBar(this)), client_(new QFrame(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_->setExpanding(false);
    bar_->setDrawBase(true);
    client_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    layout->addWidget(bar_);
    layout->addWidget(client_, 1);
    connect(bar_, &QTabBar::currentChanged, this, &TabStrip::on_current_changed);
}

int TabStrip::AddTab(const QString &caption)
{
    switching_ = true; // the first tab selects itself; that is no click
    bar_->addTab(caption);
    // shown_ follows the bar's current tab, so adding the first tab makes it the shown tab without
    // a Click.
    shown_ = bar_->currentIndex();
    switching_ = false;
    return bar_->count();
}

void TabStrip::setTabs(const QStringList &captions)
{
    switching_ = true;
    while (bar_->count() > 0)
        bar_->removeTab(0);
    switching_ = false;
    for (const QString &c : captions)
        AddTab(c);
}

int TabStrip::TabCount() const
{
    return bar_->count();
}

QString TabStrip::TabCaption(int index) const
{
    return bar_->tabText(index - 1);
}

int TabStrip::SelectedItem() const
{
    return bar_->currentIndex() + 1;
}

void TabStrip::setSelectedItem(int index)
{
    if (index >= 1 && index <= bar_->count())
        bar_->setCurrentIndex(index - 1);
}

void TabStrip::on_current_changed(int index)
{
    if (switching_ || index == shown_)
        return;
    // Qt has already moved to the new tab: step back so BeforeClick sees the tab being left.
    const int from = shown_;
    switching_ = true;
    bar_->setCurrentIndex(from);
    switching_ = false;

    bool cancel = false;
    emit BeforeClick(cancel);
    // On cancel the bar already shows the tab being left again and shown_ is unchanged, so nothing
    // more is needed.
    if (cancel)
        return;

    switching_ = true;
    bar_->setCurrentIndex(index);
    switching_ = false;
    shown_ = index;
    emit Click();
}

QRect TabStrip::clientGeometry() const
{
    layout()->activate(); // a strip not yet laid out still answers right
    const int frame = client_->frameWidth();
    QRect r = client_->geometry().adjusted(frame, frame, -frame, -frame);
    // The client rectangle is in the strip's coordinates; adding the strip's position puts it in
    // the parent's coordinates.
    r.translate(pos());
    return r;
}

} // namespace ui

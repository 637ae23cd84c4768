#pragma once
// The one instance of a window that stays loaded between uses, found by its class: the
// windows a window opens for itself (the site windows of the editor) and the windows other
// windows call on directly (the census window, the observation window, the pick list).
// Windows opened by name go through the registry of ui/form.h instead.
//
//   ui::WindowSlot<FRMPICKLIST> the_pick_list;
//   the_pick_list.set(this);             // in Form_Load
//   return the_pick_list.loaded();       // instance(): the loaded one, or nullptr
//   the_window.loaded_or_new()->Show();  // one instance, made when none is loaded

#include <QPointer>

namespace ui {

template <class Window>
class WindowSlot
{
public:
    // The window while it is loaded; nullptr before its load and after its Unload().
    Window *loaded() const { return window_ && window_->loaded() ? window_.data() : nullptr; }

    // The loaded window, or a new one (not yet loaded) kept in the slot.
    Window *loaded_or_new()
    {
        if (Window *w = loaded())
            return w;
        window_ = new Window;
        return window_.data();
    }

    void set(Window *window) { window_ = window; }

private:
    QPointer<Window> window_;
};

} // namespace ui

#include "ui/application.h"

namespace ui {

namespace {

Application::ErrorPolicy &policy()
{
    static Application::ErrorPolicy installed;
    return installed;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) { }

void Application::set_unhandled_error_policy(ErrorPolicy p)
{
    policy() = std::move(p);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Every event and every slot it leads to is called from here, also in the loops of modal
    // boxes, so this is the one place an error that no window handled arrives.
    try {
        return QApplication::notify(receiver, event);
    } catch (const basic::Error &err) {
        if (!policy())
            throw;
        policy()(err);
        return true;
    }
}

} // namespace ui

#pragma once
// The program's application object. A numbered error that leaves a slot or an event handler
// (no window caught it) goes to the policy the program installs, instead of ending the
// process through std::terminate with no word to the user.

#include "basic_error.h"

#include <QApplication>
#include <functional>

namespace ui {

class Application : public QApplication
{
public:
    using ErrorPolicy = std::function<void(const basic::Error &)>;

    Application(int &argc, char **argv);

    // What becomes of an error no handler took. With none installed the error goes on as before.
    // A policy that returns leaves the event handled and the program running.
    static void set_unhandled_error_policy(ErrorPolicy policy);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui

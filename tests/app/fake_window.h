#pragma once
// A stand-in for the windows the main menu opens: it records its loads and the database
// path it would open, and can refuse to load the way a window without its data does.

#include "data/window_links.h"
#include "ui/form.h"

#include <QString>
#include <vector>

struct FakeWindowLog
{
    int loads = 0;
    int formatDateCalls = 0;
    QString dbPathAtLoad;
    bool refuse = false; // tells the user why, then unloads itself during its load
};

class FakeWindow : public ui::Form, public windows::CensusLink
{
    Q_OBJECT
public:
    explicit FakeWindow(FakeWindowLog *log);
    ~FakeWindow() override;

    void FORMATDATE() override { ++log_->formatDateCalls; }

    // Every fake window still alive, so a test can clean up what it opened.
    static std::vector<FakeWindow *> &alive();

protected:
    bool Form_Load() override;

private:
    FakeWindowLog *log_;
};

#pragma once
// What one window asks of another beyond being shown. Each interface names the window that
// implements it (kWindow) and is reached through the window registry with ui::find_link<>() or
// ui::show_link<>() (ui/form.h), so a feature folder never includes another's window header.

#include "data/window_names.h"

#include <QString>

namespace windows {

// The census window, as the main menu reaches it after opening it.
class CensusLink
{
public:
    static inline const QString &kWindow = kCensusData;

    // Writes the current census's date into the date box as M/D/YYYY, unchanged.
    virtual void FORMATDATE() = 0;

protected:
    ~CensusLink() = default;
};

// The observation window, as the documentation window reads it.
class ObservationLink
{
public:
    static inline const QString &kWindow = kSightingData;

    // The species of the current row.
    virtual int current_species_id() const = 0;

protected:
    ~ObservationLink() = default;
};

// The documentation window, as the observation window's F4 hands a row to it.
class DocumentationLink
{
public:
    static inline const QString &kWindow = kDocumentation;

    // Shows the record of the observation window's current species on CURRENT_CENSUS_DATE,
    // or starts a new one filled with them and the observer's identity.
    virtual void FORMLOAD2() = 0;

protected:
    ~DocumentationLink() = default;
};

// The reference-data editor, as its site-areas and site-links windows hand control back.
class SiteEditorLink
{
public:
    static inline const QString &kWindow = kRefData;

    // "OK" (the wizard ended, the details closed) or "STOP" (the new site was cancelled in
    // its second step).
    virtual void RETURNER(const QString &status) = 0;

protected:
    ~SiteEditorLink() = default;
};

} // namespace windows

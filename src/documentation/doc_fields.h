#pragma once
// The 21 boxes of a documentation record: their columns, captions, places, typing rules and
// save-time checks, in one table the window builds itself from and a test can read.
//
// The table runs in the order the window trims, checks for changes and validates the boxes;
// Enter moves through them in another order (each row names the box Enter goes to).

#include <QString>
#include <span>

namespace documentation {

enum class FieldClass {
    Required, // cyan: typed in place, must not be empty
    Long,     // dark blue: required, multi-line, F12 opens the long-field editor
    Optional, // green: may stay empty
};

struct DocField
{
    const char *box;          // "TXTLOCATION"
    const char *column;       // "LOCATION"
    const char *caption;      // "Location:" (also the long-field editor's caption)
    FieldClass kind;
    int left, top, width, height; // twips
    int captionLeft;          // the caption sits from here to just before the box
    int typedMax;             // most characters typing or pasting may put in the box
    const char *keys;         // the only characters typing accepts; nullptr: any
    const char *enterGoesTo;  // the box Enter moves to
    int editorLimit;          // F12 limit of a long field; 0 for the others
    bool caretToStart;        // on focus loss, so the beginning of a long text stays in view
    const char *emptyMessage; // save refused when the box is empty; nullptr: may be empty
};

// Every box, in check order (species first, light and weather last).
std::span<const DocField> doc_fields();

// The most characters a field may hold once saved, line breaks counted as two: the editor's
// limit for a long field, the column's 255 for the others.
int stored_limit(const DocField &field);

// Whether every character of a text is one the field's typing accepts.
bool keys_accept(const DocField &field, const QString &text);

} // namespace documentation

#pragma once

#include <QString>
#include <functional>
#include <optional>

class fpSpread;
class frmEmail;

struct EmailHandOverOptions {
    // Whether the e-mail window offers "+ Note" for this body.
    bool showAddNote = true;
    // A subject for the e-mail window; none leaves its subject as it is.
    std::optional<QString> subject;
    // When given, every line of the export is passed through it and the
    // hand-over file holds the result as the one joined line.
    std::function<QString(const QString&)> rewriteLine;
};

// Hands a range of a grid (columns col1..col2, rows row1..row2 of the
// addressed sheet) to the e-mail window as its body: the range is exported as
// HTML into config/email.html, read back with its line ends dropped and put
// into the e-mail window's message box, which becomes read-only. The window is
// opened (and loaded) if need be and shown where it stands.
//
// Returns the e-mail window, or null when the body could not be made: one
// message has then been shown and the e-mail window is left as it was, so an
// earlier body is never sent in place of this one.
frmEmail* handOverToEmail(fpSpread& grid, int col1, int row1, int col2, int row2,
                          const EmailHandOverOptions& options = {});

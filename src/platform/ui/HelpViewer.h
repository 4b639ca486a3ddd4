#pragma once

#include <QString>

class QTextBrowser;

// Shows the program's help file, an HTML page, in a window of its own. A second
// call replaces what is shown.
namespace HelpViewer {

// Returns false when the file cannot be read.
bool show(const QString& helpFile);
QTextBrowser* window();  // the open viewer, or null

}  // namespace HelpViewer

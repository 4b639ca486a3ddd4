#pragma once

class QWidget;

// A panel that opens over other controls of its window. While it shows, Tab
// passes over the controls it hides wholly (they cannot be seen or clicked
// either); they take Tab again when it closes.
namespace CoveringPanel {

void watch(QWidget* panel);

}  // namespace CoveringPanel

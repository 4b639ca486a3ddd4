#pragma once

// Registers every window this build holds with the window registry.
void registerAllWindows();

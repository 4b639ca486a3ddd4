#pragma once

// Adds this folder's windows to the window registry.
void registerChartsWindows();

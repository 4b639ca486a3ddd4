#pragma once

#include <QString>

namespace grid {

// The grid's print settings. They belong to the grid and stay after a print.
// Margins are in twips (1440 to the inch).
struct PrintSettings {
    bool border = true;             // a frame around the printout
    bool colHeaders = true;
    bool rowHeaders = true;
    bool gridLines = true;
    bool color = false;             // cell back colours on paper
    bool shadows = false;           // header shading
    int marginTop = 720;
    int marginBottom = 720;
    int marginLeft = 720;
    int marginRight = 720;
    int orientation = 0;            // 0 = the printer's own, 1 = portrait, 2 = landscape
    bool useDataMax = false;        // cut the range to the cells that hold data
    int rangeType = 0;              // 0 = whole sheet, 1 = the block below
    int blockCol1 = 1;
    int blockRow1 = 1;
    int blockCol2 = 1;
    int blockRow2 = 1;
    QString header;                 // header and footer texts with codes /c /l /r /p /pc /n
    QString footer;
    QString jobName;
    bool smartPrint = false;        // shrink so that the columns fit the page width
    int scalingMethod = 0;          // 0 = none, 1 = zoom factor, 2 = best fit, 3 = smart (fit pages wide)
    double zoomFactor = 1.0;
    int bestFitPagesWide = 1;
    int bestFitPagesTall = 0;       // 0 = as many as needed

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

}  // namespace grid

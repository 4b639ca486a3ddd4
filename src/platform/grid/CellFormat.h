#pragma once

#include "platform/grid/GridTypes.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace grid {

// A set of format fields, each present or absent. A cell's look is the overlay
// of the sheet default, its column, its row and its own fields, in that order.
struct CellFormat {
    enum Field : std::uint16_t {
        Type = 1 << 0,        // cell type with its combo items, date settings, picture
        HAlignField = 1 << 1,
        VAlignField = 1 << 2,
        Bold = 1 << 3,
        FontName = 1 << 4,
        FontSize = 1 << 5,
        BackColor = 1 << 6,
        ForeColor = 1 << 7,
        Borders = 1 << 8,
        WordWrap = 1 << 9,
        AllFields = (1 << 10) - 1,
    };

    std::uint16_t mask = 0;

    CellType type = CellType::Plain;
    QString comboItems;        // tab-separated
    int comboMaxDrop = 8;
    DateYear dateYear = DateYear::TwoDigit;
    QDate dateMin;             // invalid = no bound
    QDate dateMax;
    QString picture;           // file of a picture cell

    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool bold = false;
    QString fontName;
    double fontSize = 0;
    QRgb backColor = 0xffffffff;
    QRgb foreColor = 0xff000000;
    std::uint8_t borders = BorderNone;
    bool wordWrap = false;

    bool has(Field f) const { return (mask & f) != 0; }

    // Fields present in `over` replace ours.
    void overlay(const CellFormat& over);
    // Drops the given fields.
    void remove(std::uint16_t fields);

    friend bool operator==(const CellFormat& a, const CellFormat& b);
};

size_t qHash(const CellFormat& f, size_t seed = 0);

// The fully resolved look of one cell: every field has a value.
CellFormat defaultLook();

// Formats are stored once per sheet and referred to by index; index 0 is the
// empty format. A file may bring hundreds of thousands of them, so each is
// stored once (the index holds ids, not copies), in blocks of 256, so that
// growing the table copies no more than the first block.
class FormatTable {
public:
    FormatTable();
    using Id = std::uint32_t;

    Id intern(const CellFormat& f);
    const CellFormat& at(Id id) const { return blocks_[id >> kBlockBits][id & (kBlockSize - 1)]; }
    int size() const { return int(count_); }

private:
    static constexpr Id kBlockBits = 8;
    static constexpr Id kBlockSize = Id(1) << kBlockBits;
    struct Slot {
        Id id = 0;  // 0 = free: the empty format is never looked up
        std::uint32_t hash = 0;
    };
    static std::uint32_t hashOf(const CellFormat& f);
    void grow();

    std::vector<std::vector<CellFormat>> blocks_;
    Id count_ = 0;
    std::vector<Slot> slots_;  // open addressing, a power of two, at most half full
};

}  // namespace grid

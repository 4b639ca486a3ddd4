/*
 * Gives cell formats a mask of the fields they set, with merging, removal, equality and hashing
 * that look only at masked fields, and interns distinct formats in a FormatTable that hands out
 * small ids. The table keeps formats in blocks indexed by id and a linearly probed index of slots
 * holding id and hash; id 0 is the empty format and also marks a free slot.
 */
#include "platform/grid/CellFormat.h"

#include <QHashFunctions>

namespace grid {

void CellFormat::overlay(const CellFormat& over)
{
    const auto m = over.mask;
    // The type fields travel as one group: items, drop size, date bounds and picture come with the
    // type.
    if (m & Type) {
        type = over.type;
        comboItems = over.comboItems;
        comboMaxDrop = over.comboMaxDrop;
        dateYear = over.dateYear;
        dateMin = over.dateMin;
        dateMax = over.dateMax;
        picture = over.picture;
    }
    if (m & HAlignField)
        hAlign = over.hAlign;
    if (m & VAlignField)
        vAlign = over.vAlign;
    if (m & Bold)
        bold = over.bold;
    if (m & FontName)
        fontName = over.fontName;
    if (m & FontSize)
        fontSize = over.fontSize;
    if (m & BackColor)
        backColor = over.backColor;
    if (m & ForeColor)
        foreColor = over.foreColor;
    if (m & Borders)
        borders = over.borders;
    if (m & WordWrap)
        wordWrap = over.wordWrap;
    // The mask becomes the union of both, so a field set before and absent from over keeps its
    // value.
    mask |= m;
}

void CellFormat::remove(std::uint16_t fields)
{
    // Removed fields go back to their defaults so that equal sets compare and hash equal.
    const CellFormat blank;
    CellFormat reset = blank;
    // Only fields that are set get reset: with mask Bold|FontSize, remove(Bold|WordWrap) restores
    // bold's default and leaves mask FontSize.
    reset.mask = fields & mask;
    overlay(reset);
    mask &= std::uint16_t(~fields);
}

bool operator==(const CellFormat& a, const CellFormat& b)
{
    if (a.mask != b.mask)
        return false;
    const auto m = a.mask;
    if ((m & CellFormat::Type)
        && (a.type != b.type || a.comboItems != b.comboItems || a.comboMaxDrop != b.comboMaxDrop
            || a.dateYear != b.dateYear || a.dateMin != b.dateMin || a.dateMax != b.dateMax
            || a.picture != b.picture))
        return false;
    if ((m & CellFormat::HAlignField) && a.hAlign != b.hAlign)
        return false;
    if ((m & CellFormat::VAlignField) && a.vAlign != b.vAlign)
        return false;
    if ((m & CellFormat::Bold) && a.bold != b.bold)
        return false;
    if ((m & CellFormat::FontName) && a.fontName != b.fontName)
        return false;
    if ((m & CellFormat::FontSize) && a.fontSize != b.fontSize)
        return false;
    if ((m & CellFormat::BackColor) && a.backColor != b.backColor)
        return false;
    if ((m & CellFormat::ForeColor) && a.foreColor != b.foreColor)
        return false;
    if ((m & CellFormat::Borders) && a.borders != b.borders)
        return false;
    if ((m & CellFormat::WordWrap) && a.wordWrap != b.wordWrap)
        return false;
    return true;
}

size_t qHash(const CellFormat& f, size_t seed)
{
    // Every field that equality compares: formats that differ only in one
    // field (sizes, edges) must not share a bucket, or interning turns slow.
    QtPrivate::QHashCombine combine;
    const auto m = f.mask;
    // The mask goes in first, so formats with equal values but different masks hash apart.
    seed = combine(seed, m);
    if (m & CellFormat::Type) {
        seed = combine(seed, int(f.type));
        seed = combine(seed, f.comboItems);
        seed = combine(seed, f.comboMaxDrop);
        seed = combine(seed, int(f.dateYear));
        seed = combine(seed, f.dateMin.toJulianDay());
        seed = combine(seed, f.dateMax.toJulianDay());
        seed = combine(seed, f.picture);
    }
    if (m & CellFormat::HAlignField)
        seed = combine(seed, int(f.hAlign));
    if (m & CellFormat::VAlignField)
        seed = combine(seed, int(f.vAlign));
    if (m & CellFormat::Bold)
        seed = combine(seed, f.bold);
    if (m & CellFormat::FontName)
        seed = combine(seed, f.fontName);
    if (m & CellFormat::FontSize)
        seed = combine(seed, f.fontSize);
    if (m & CellFormat::BackColor)
        seed = combine(seed, f.backColor);
    if (m & CellFormat::ForeColor)
        seed = combine(seed, f.foreColor);
    if (m & CellFormat::Borders)
        seed = combine(seed, int(f.borders));
    if (m & CellFormat::WordWrap)
        seed = combine(seed, f.wordWrap);
    return seed;
}

CellFormat defaultLook()
{
    CellFormat f;
    f.fontName = QStringLiteral("Arial");
    f.fontSize = kDefaultFontPoints;
    f.mask = CellFormat::AllFields;
    return f;
}

FormatTable::FormatTable()
    : blocks_(1), slots_(16)
{
    // Id 0 is taken up front, so interned ids start at 1 and a slot holding id 0 reads as free.
    blocks_.front().emplace_back();
    count_ = 1;
}

std::uint32_t FormatTable::hashOf(const CellFormat& f)
{
    // qHash's low bits vary too little for a table indexed by them.
    std::uint64_t h = qHash(f, 0);
    // Folds the high half of the 64-bit hash into the low bits that pick a slot, then keeps 32
    // bits.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return std::uint32_t(h);
}

void FormatTable::grow()
{
    // Doubling keeps the size a power of two, which index masking relies on; stored hashes let
    // entries move without rehashing formats.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.id == 0)
            continue;
        size_t i = s.hash & mask;
        while (slots_[i].id != 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

FormatTable::Id FormatTable::intern(const CellFormat& f)
{
    // A format with no fields set is always id 0 and is never put in the index.
    if (f.mask == 0)
        return 0;
    const std::uint32_t hash = hashOf(f);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    // The stored hash is compared before full equality; the first free slot ends the search and
    // receives a new entry.
    for (; slots_[i].id != 0; i = (i + 1) & mask)
        if (slots_[i].hash == hash && at(slots_[i].id) == f)
            return slots_[i].id;
    const Id id = count_;
    if (blocks_.back().size() == kBlockSize) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlockSize);
    }
    blocks_.back().push_back(f);
    ++count_;
    slots_[i] = Slot{id, hash};
    // At most half the slots stay used: with 16 slots, count_ reaching 9 (eight formats plus id 0)
    // doubles them to 32.
    if (size_t(count_) * 2 > slots_.size())
        grow();
    return id;
}

}  // namespace grid

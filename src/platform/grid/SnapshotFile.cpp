/*
 * Saves a whole grid as JSON text and reads it back. encode() streams the grid settings, the print
 * settings and each sheet's formats, column and row layout, cells and spans through Writer.
 * decode() parses the same text in one pass with Reader, straight into a GridModel::State,
 * checking each value's range, each member's presence and the order the sheet entries depend on.
 * Reader throws Bad for damage and TooLarge when what it builds outgrows a budget set by the
 * file's size; decode() turns both into false with a message. encodeToOpenAgain() checks the same
 * limits before save() writes, and load() swaps the decoded state into the grid only on success.
 */
#include "platform/grid/SnapshotFile.h"

#include "platform/core/AtomicFile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <queue>

namespace grid::SnapshotFile {

namespace {

// ---------------------------------------------------------------- writing

// Appends into a buffer of its own, grown by doubling: a file of a million
// cells is written without an allocation per value.
class Writer {
public:
    // Starts with 65536 bytes of room, so a small file never grows the buffer.
    Writer() { grow(1 << 16); }

    // Trims the buffer to the bytes written and moves it out. The writer's buffer leaves with it,
    // so this must be the last call.
    QByteArray take()
    {
        out_.resize(used_);
        return std::move(out_);
    }

    void raw(const char* s) { put(s, std::strlen(s)); }
    // Whole values below 1e15 in size are written as integers, e.g. 720 as "720" and -1 as "-1".
    // Other values are written with ten significant digits, e.g. 0.75 as "0.75". The reader's fast
    // path takes integers of up to 15 digits back exactly.
    void number(double v)
    {
        if (v == std::floor(v) && std::fabs(v) < 1e15) {
            char buf[24];
            // 24 bytes hold any of these integers: at most 15 digits and a sign.
            const auto end = std::to_chars(buf, buf + sizeof buf, qint64(v)).ptr;
            put(buf, size_t(end - buf));
        } else {
            const QByteArray text = QByteArray::number(v, 'g', 10);
            put(text.constData(), size_t(text.size()));
        }
    }
    void boolean(bool b) { raw(b ? "true" : "false"); }
    // A text made only of ASCII units is copied unit by unit with no UTF-8 conversion; any other
    // text is converted to UTF-8 first. Both go through escaped().
    void string(const QString& s)
    {
        const char16_t* units = reinterpret_cast<const char16_t*>(s.utf16());
        const size_t n = size_t(s.size());
        if (std::all_of(units, units + n, [](char16_t u) { return u < 0x80; })) {
            escaped(n, [&](size_t i) { return char(units[i]); });
        } else {
            const QByteArray utf8 = s.toUtf8();
            escaped(size_t(utf8.size()), [&](size_t i) { return utf8[qsizetype(i)]; });
        }
    }
    // The name is written as it stands, with no escaping; every caller passes a plain literal.
    void key(const char* k)
    {
        raw("\"");
        raw(k);
        raw("\":");
    }

private:
    // Grows the buffer to at least double its size, or by `room` when that is more, so appends
    // cost amortised constant time. data_ is refreshed because the resize may move the bytes.
    void grow(size_t room)
    {
        out_.resize(qsizetype(std::max(size_t(out_.size()) * 2, used_ + room)));
        data_ = out_.data();
    }
    void put(const char* s, size_t n)
    {
        if (used_ + n > size_t(out_.size()))
            grow(n);
        std::memcpy(data_ + used_, s, n);
        used_ += n;
    }
    // The bytes of a text in quotes, escaped as JSON; a piece at a time, each
    // with room for every character escaped.
    template <class Byte>
    void escaped(size_t n, Byte byte)
    {
        constexpr size_t kPiece = 4096;
        put("\"", 1);
        for (size_t from = 0; from < n; from += kPiece) {
            const size_t to = std::min(n, from + kPiece);
            if (used_ + 6 * (to - from) > size_t(out_.size()))
                grow(6 * (to - from));
            char* at = data_ + used_;
            for (size_t i = from; i < to; ++i) {
                const char ch = byte(i);
                // Bytes of 0x80 and above (UTF-8 lead and continuation bytes) are copied as they
                // are; only quotes, backslashes and control bytes are escaped.
                const auto c = static_cast<unsigned char>(ch);
                switch (c) {
                case '"': *at++ = '\\'; *at++ = '"'; break;
                case '\\': *at++ = '\\'; *at++ = '\\'; break;
                case '\n': *at++ = '\\'; *at++ = 'n'; break;
                case '\r': *at++ = '\\'; *at++ = 'r'; break;
                case '\t': *at++ = '\\'; *at++ = 't'; break;
                default:
                    if (c < 0x20) {
                        static const char hex[] = "0123456789abcdef";
                        *at++ = '\\'; *at++ = 'u'; *at++ = '0'; *at++ = '0';
                        *at++ = hex[c >> 4]; *at++ = hex[c & 15];
                    } else {
                        *at++ = ch;
                    }
                }
            }
            // used_ is moved once per piece, after the loop has written the piece.
            used_ = size_t(at - data_);
        }
        put("\"", 1);
    }

    QByteArray out_;
    char* data_ = nullptr;
    size_t used_ = 0;
};

// Lower-case hex with the alpha byte dropped; Reader::color puts an opaque alpha back.
QString colorText(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

// Writes only the fields whose mask bit is set, so a format read back has the same mask. The seven
// cell-type members are written together under one bit, and Reader::format takes them all or none.
void writeFormat(Writer& w, const CellFormat& f)
{
    w.raw("{");
    bool first = true;
    // Puts a comma before every member except the first one written.
    auto sep = [&] {
        if (!first)
            w.raw(",");
        first = false;
    };
    if (f.has(CellFormat::Type)) {
        sep(); w.key("type"); w.number(int(f.type));
        w.raw(","); w.key("comboItems"); w.string(f.comboItems);
        w.raw(","); w.key("comboMaxDrop"); w.number(f.comboMaxDrop);
        w.raw(","); w.key("dateYear"); w.number(int(f.dateYear));
        // An invalid date goes out as an empty text, which Reader::date reads back as an invalid
        // QDate.
        w.raw(","); w.key("dateMin"); w.string(f.dateMin.isValid() ? f.dateMin.toString(Qt::ISODate) : QString());
        w.raw(","); w.key("dateMax"); w.string(f.dateMax.isValid() ? f.dateMax.toString(Qt::ISODate) : QString());
        w.raw(","); w.key("picture"); w.string(f.picture);
    }
    if (f.has(CellFormat::HAlignField)) { sep(); w.key("hAlign"); w.number(int(f.hAlign)); }
    if (f.has(CellFormat::VAlignField)) { sep(); w.key("vAlign"); w.number(int(f.vAlign)); }
    if (f.has(CellFormat::Bold)) { sep(); w.key("bold"); w.boolean(f.bold); }
    if (f.has(CellFormat::FontName)) { sep(); w.key("fontName"); w.string(f.fontName); }
    if (f.has(CellFormat::FontSize)) { sep(); w.key("fontSize"); w.number(f.fontSize); }
    if (f.has(CellFormat::BackColor)) { sep(); w.key("backColor"); w.string(colorText(f.backColor)); }
    if (f.has(CellFormat::ForeColor)) { sep(); w.key("foreColor"); w.string(colorText(f.foreColor)); }
    if (f.has(CellFormat::Borders)) { sep(); w.key("borders"); w.number(f.borders); }
    if (f.has(CellFormat::WordWrap)) { sep(); w.key("wordWrap"); w.boolean(f.wordWrap); }
    w.raw("}");
}

// All nineteen members are always written, because Reader::print requires each of them. Margins go
// top, bottom, left, right, and the block goes col1, row1, col2, row2, the orders the reader's
// tuples assume.
void writePrint(Writer& w, const PrintSettings& p)
{
    w.raw("{");
    w.key("border"); w.boolean(p.border);
    w.raw(","); w.key("colHeaders"); w.boolean(p.colHeaders);
    w.raw(","); w.key("rowHeaders"); w.boolean(p.rowHeaders);
    w.raw(","); w.key("gridLines"); w.boolean(p.gridLines);
    w.raw(","); w.key("color"); w.boolean(p.color);
    w.raw(","); w.key("shadows"); w.boolean(p.shadows);
    w.raw(","); w.key("margins"); w.raw("[");
    w.number(p.marginTop); w.raw(","); w.number(p.marginBottom); w.raw(",");
    w.number(p.marginLeft); w.raw(","); w.number(p.marginRight); w.raw("]");
    w.raw(","); w.key("orientation"); w.number(p.orientation);
    w.raw(","); w.key("useDataMax"); w.boolean(p.useDataMax);
    w.raw(","); w.key("rangeType"); w.number(p.rangeType);
    w.raw(","); w.key("block"); w.raw("[");
    w.number(p.blockCol1); w.raw(","); w.number(p.blockRow1); w.raw(",");
    w.number(p.blockCol2); w.raw(","); w.number(p.blockRow2); w.raw("]");
    w.raw(","); w.key("header"); w.string(p.header);
    w.raw(","); w.key("footer"); w.string(p.footer);
    w.raw(","); w.key("jobName"); w.string(p.jobName);
    w.raw(","); w.key("smartPrint"); w.boolean(p.smartPrint);
    w.raw(","); w.key("scalingMethod"); w.number(p.scalingMethod);
    w.raw(","); w.key("zoomFactor"); w.number(p.zoomFactor);
    w.raw(","); w.key("bestFitPagesWide"); w.number(p.bestFitPagesWide);
    w.raw(","); w.key("bestFitPagesTall"); w.number(p.bestFitPagesTall);
    w.raw("}");
}

// A cell with neither a text nor a format is no cell: it is not written, and
// not kept when a file holds it.
bool isSaved(const Cell& cell)
{
    return !cell.text.isEmpty() || cell.fmt != 0;
}

// Members are written in the order Reader::sheet needs. The counts come before anything indexed by
// them, and the formats before anything that holds a format index.
void writeSheet(Writer& w, const Sheet& s)
{
    w.raw("{");
    w.key("cols"); w.number(s.maxCols());
    w.raw(","); w.key("rows"); w.number(s.maxRows());
    w.raw(","); w.key("defaultColWidth"); w.number(s.defaultColWidth());
    w.raw(","); w.key("defaultRowHeight"); w.number(s.defaultRowHeight());
    w.raw(","); w.key("sheetFormat"); w.number(s.sheetFormat());
    w.raw(","); w.key("active"); w.raw("["); w.number(s.activeCol); w.raw(","); w.number(s.activeRow); w.raw("]");

    w.raw(","); w.key("formats"); w.raw("[");
    // Entry 0 of the format table is not written. File index i stands for table entry i, and index
    // 0 means no format, which the reader maps to 0 without any entry.
    for (int i = 1; i < s.formats().size(); ++i) {
        if (i > 1)
            w.raw(",");
        writeFormat(w, s.formats().at(FormatTable::Id(i)));
    }
    w.raw("]");

    // Only what differs from the defaults: [index, format, size, hidden(, page break)].
    w.raw(","); w.key("columns"); w.raw("[");
    bool first = true;
    for (int c = 0; c <= s.maxCols(); ++c) {
        const ColumnData& cd = s.colData(c);
        // A column with no format, a negative width and not hidden is at its defaults and is left
        // out; every column from 0 through maxCols is looked at.
        if (cd.fmt == 0 && cd.width < 0 && !cd.hidden)
            continue;
        if (!first)
            w.raw(",");
        first = false;
        w.raw("["); w.number(c); w.raw(","); w.number(cd.fmt); w.raw(","); w.number(cd.width);
        w.raw(","); w.boolean(cd.hidden); w.raw("]");
    }
    w.raw("]");

    w.raw(","); w.key("rowLayout"); w.raw("[");
    first = true;
    s.rows().forEachMade([&](int r, const RowData& rd) {
        // A row is left out under the same rule as a column, with one more condition: it must also
        // have no page break.
        if (rd.fmt == 0 && rd.height < 0 && !rd.hidden && !rd.pageBreak)
            return;
        if (!first)
            w.raw(",");
        first = false;
        w.raw("["); w.number(r); w.raw(","); w.number(rd.fmt); w.raw(","); w.number(rd.height);
        w.raw(","); w.boolean(rd.hidden); w.raw(","); w.boolean(rd.pageBreak); w.raw("]");
    });
    w.raw("]");

    w.raw(","); w.key("cells"); w.raw("[");
    first = true;
    // Cells are written in the order forEachMade visits the rows and each row's vector holds them.
    // Reader::sheet refuses them unless the rows rise and the columns rise within each row.
    s.rows().forEachMade([&](int r, const RowData& rd) {
        for (const Cell& cell : rd.cells) {
            if (!isSaved(cell))
                continue;
            if (!first)
                w.raw(",");
            first = false;
            w.raw("["); w.number(cell.col); w.raw(","); w.number(r); w.raw(",");
            w.string(cell.text); w.raw(","); w.number(cell.fmt); w.raw("]");
        }
    });
    w.raw("]");

    w.raw(","); w.key("spans"); w.raw("[");
    first = true;
    // Spans are written as stored; the reader sorts them when needed and refuses any that overlap.
    for (const Span& sp : s.spans()) {
        if (!first)
            w.raw(",");
        first = false;
        w.raw("["); w.number(sp.col); w.raw(","); w.number(sp.row); w.raw(",");
        w.number(sp.cols); w.raw(","); w.number(sp.rows); w.raw("]");
    }
    w.raw("]}");
}

// ---------------------------------------------------------------- reading

// The file is read in one pass, straight into the new sheets: no document
// tree is built, and everything the reader builds is counted against a budget
// that grows with the file's size, so no file can make it build far more than
// the file itself holds (an empty cell on every row of a wide sheet, a huge
// row count on a tiny file).
struct Bad {};       // damaged; decode() turns it into false
struct TooLarge {};  // sound, but it would build more than its budget

inline constexpr int kMaxDepth = 32;  // nesting of values the reader passes over

// What a built part costs, with room for the growth of its containers.
inline constexpr qint64 kCellCost = 2 * qint64(sizeof(Cell));
inline constexpr qint64 kSpanCost = 2 * qint64(sizeof(Span)) + 64;  // + the overlap check's entry
inline constexpr qint64 kFormatCost = 2 * qint64(sizeof(CellFormat)) + 96;
inline constexpr qint64 kSheetCost = qint64(sizeof(Sheet)) + 1024;
// sizeof counts the literal's closing zero, hence the -1: 10 bytes.
inline constexpr qint64 kShortestSpan = qint64(sizeof("[1,1,1,1],")) - 1;  // the bytes of the shortest entry

// 32 bytes of overhead plus two per UTF-16 unit; an empty text costs nothing. For example, "abc"
// costs 32 + 6 = 38.
qint64 textCost(const QString& s)
{
    return s.isEmpty() ? 0 : 32 + 2 * qint64(s.size());
}
// Rows and columns are indexed from 0 up to the count, hence the +1: a sheet of 10 columns and 100
// rows pays for 101 RowData and 11 ColumnData.
qint64 sheetCost(int cols, int rows)
{
    return kSheetCost + qint64(rows + 1) * qint64(sizeof(RowData)) + qint64(cols + 1) * qint64(sizeof(ColumnData));
}
inline constexpr qint64 kFormatIndexCost = 8;
// Each of the three texts counts twice, on top of kFormatCost.
qint64 formatCost(const CellFormat& f)  // a format the sheet did not have yet
{
    return kFormatCost + 2 * textCost(f.comboItems) + 2 * textCost(f.picture) + 2 * textCost(f.fontName);
}
qint64 cellCost(const QString& text)
{
    return kCellCost + textCost(text);
}
qint64 printCost(const PrintSettings& p)
{
    return textCost(p.header) + textCost(p.footer) + textCost(p.jobName);
}

// What the reader spends on the file that encode() writes for the grid.
qint64 loadCost(const GridModel& grid)
{
    qint64 cost = printCost(grid.printSettings());
    for (int i = 1; i <= grid.sheetCount(); ++i) {
        const Sheet& s = grid.sheetData(i);
        cost += sheetCost(s.maxCols(), s.maxRows());
        for (int f = 1; f < s.formats().size(); ++f)
            cost += kFormatIndexCost + formatCost(s.formats().at(FormatTable::Id(f)));
        s.rows().forEachMade([&](int, const RowData& rd) {
            for (const Cell& cell : rd.cells)
                if (isSaved(cell))
                    cost += cellCost(cell.text);
        });
        cost += qint64(s.spans().size()) * kSpanCost;
    }
    return cost;
}

// Parses the content by hand over raw bytes, with p_ as the read position. Each reading method
// checks its value and calls fail() on damage, which throws. spend() throws once the parts built
// pass the budget. Nothing is undone on a throw, so callers build into values they drop on
// failure.
class Reader {
public:
    // The message of the last fail(), which decode() puts into its error text.
    QString error;

    // The members an object may hold: each at most once, the required ones
    // without fail.
    class Members {
    public:
        // Required names go first, so check() only has to look at the first required_ bits of
        // seen_. names_ has room for 24 names, and each has a bit in seen_.
        Members(Reader& reader, const char* what, std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional = {})
            : reader_(reader), what_(what), required_(required.size())
        {
            for (const char* name : required)
                names_[count_++] = name;
            for (const char* name : optional)
                names_[count_++] = name;
        }
        // `key` is the member's name as written (UTF-8).
        bool take(QByteArrayView key, const char* name)
        {
            if (key != QByteArrayView(name))
                return false;
            for (size_t i = 0; i < count_; ++i)
                if (qstrcmp(names_[i], name) == 0) {
                    if (seen_ & (1u << i))
                        reader_.fail(QStringLiteral("%1 holds \"%2\" twice")
                                         .arg(QLatin1String(what_), QString::fromUtf8(key)));
                    seen_ |= 1u << i;
                }
            return true;
        }
        // Fails on the first required name not seen, in the order the names were given.
        void check() const
        {
            for (size_t i = 0; i < required_; ++i)
                if (!(seen_ & (1u << i)))
                    reader_.fail(
                        QStringLiteral("%1 lacks \"%2\"").arg(QLatin1String(what_), QLatin1String(names_[i])));
        }

    private:
        Reader& reader_;
        const char* what_;
        std::array<const char*, 24> names_{};
        size_t count_ = 0;
        size_t required_;
        std::uint32_t seen_ = 0;
    };

    // The budget is fixed here from the content's size, and p_ starts at the first byte.
    explicit Reader(const QByteArray& content)
        : p_(content.constData()), end_(content.constData() + content.size()),
          budget_(loadBudget(content.size()))
    {
    }

    [[noreturn]] void fail(const QString& what)
    {
        error = what;
        throw Bad{};
    }
    [[noreturn]] void fail(const char* what, const char* problem)
    {
        fail(QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(problem)));
    }

    // Costs add up over the whole file, across all sheets. Passing the budget throws TooLarge,
    // which decode() reports apart from damage.
    void spend(qint64 bytes)
    {
        cost_ += bytes;
        if (cost_ > budget_)
            throw TooLarge{};
    }

    // --- tokens

    bool atEnd()
    {
        // Blanks are skipped first, so trailing spaces and line breaks still count as the end.
        skipBlanks();
        return p_ == end_;
    }
    bool next(char c)
    {
        // Consumes c only when it is the next non-blank byte; otherwise only blanks are consumed.
        skipBlanks();
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    void expect(char c, const char* what)
    {
        // Running out of content is reported as the file ending early rather than as a badly
        // written value.
        if (!next(c)) {
            if (p_ == end_)
                fail(QStringLiteral("it ends early"));
            fail(what, "is not written as expected");
        }
    }
    bool startsString()
    {
        skipBlanks();
        return p_ < end_ && *p_ == '"';
    }

    // Follows JSON's number form: an optional minus, digits with no leading zero ("0" passes, "05"
    // fails), then an optional fraction and an optional exponent. A leading plus is refused.
    double number(const char* what)
    {
        skipBlanks();
        const char* start = p_;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        const char* digits = p_;
        while (p_ < end_ && isDigit(*p_))
            ++p_;
        if (p_ == digits || (*digits == '0' && p_ - digits > 1))
            fail(what, "is not a number");
        // Most numbers are small whole ones (indexes, counts): exact as doubles.
        if (p_ - digits <= 15 && (p_ == end_ || (*p_ != '.' && *p_ != 'e' && *p_ != 'E'))) {
            // Fifteen digits at most stay below 1e15, which fits a qint64 and is exact as a
            // double. For example, "-42" reads 42 and negates it.
            qint64 whole = 0;
            for (const char* d = digits; d < p_; ++d)
                whole = whole * 10 + (*d - '0');
            const double value = double(whole);
            return digits > start ? -value : value;
        }
        // The longer forms are only scanned here. from_chars then converts the whole text from
        // `start`, sign included, and a value out of a double's range, such as 1e999, is refused.
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!skipDigits())
                fail(what, "is not a number");
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!skipDigits())
                fail(what, "is not a number");
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(start, p_, value);
        if (ec != std::errc() || ptr != p_ || !std::isfinite(value))
            fail(what, "is not a number");
        return value;
    }
    double number(double lo, double hi, const char* what)
    {
        // Both ends of the range are allowed.
        const double d = number(what);
        if (!(d >= lo && d <= hi))
            fail(what, "is out of range");
        return d;
    }
    int integer(int lo, int hi, const char* what)
    {
        // A number must be whole in value, not in form: "3.0" and "3e0" give 3, while "2.5" fails.
        const double d = number(lo, hi, what);
        if (d != std::floor(d))
            fail(what, "is not a whole number");
        return int(d);
    }
    bool boolean(const char* what)
    {
        if (word("true"))
            return true;
        if (word("false"))
            return false;
        fail(what, "is not true or false");
    }

    // When the text holds no escape and no control byte, it is returned straight from the content.
    // Otherwise the plain run is copied and the loop decodes the escapes one by one. Either way
    // the bytes are checked as UTF-8 before they become a QString.
    QString string(const char* what)
    {
        if (!startsString())
            fail(what, "is not a text");
        ++p_;
        const char* run = p_;
        while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20)
            ++p_;
        if (p_ < end_ && *p_ == '"') {  // the usual case: nothing escaped
            const QByteArrayView bytes(run, p_ - run);
            ++p_;
            return utf8(bytes, what);
        }
        QByteArray bytes(run, p_ - run);
        for (;;) {
            if (p_ == end_)
                fail(QStringLiteral("it ends early"));
            const char c = *p_++;
            if (c == '"')
                break;
            // A raw control byte inside the quotes is refused, as in JSON; only its escaped form
            // is allowed.
            if (static_cast<unsigned char>(c) < 0x20)
                fail(what, "holds a control character");
            if (c != '\\') {
                bytes.append(c);
                continue;
            }
            if (p_ == end_)
                fail(QStringLiteral("it ends early"));
            switch (*p_++) {
            case '"': bytes.append('"'); break;
            case '\\': bytes.append('\\'); break;
            case '/': bytes.append('/'); break;
            case 'b': bytes.append('\b'); break;
            case 'f': bytes.append('\f'); break;
            case 'n': bytes.append('\n'); break;
            case 'r': bytes.append('\r'); break;
            case 't': bytes.append('\t'); break;
            case 'u': {
                char32_t code = hex4(what);
                if (code >= 0xd800 && code <= 0xdbff) {
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                        fail(what, "holds a broken character");
                    p_ += 2;
                    const char32_t low = hex4(what);
                    if (low < 0xdc00 || low > 0xdfff)
                        fail(what, "holds a broken character");
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                } else if (code >= 0xdc00 && code <= 0xdfff) {
                    fail(what, "holds a broken character");
                }
                // The code point is appended as UTF-8 bytes, so the whole text is decoded once at
                // the end.
                bytes.append(QString::fromUcs4(&code, 1).toUtf8());
                break;
            }
            default:
                fail(what, "holds an unknown escape");
            }
        }
        return utf8(bytes, what);
    }

    // A member's name as its UTF-8 bytes: in the content itself when nothing
    // in it is escaped (the usual case), else decoded into `escaped`.
    QByteArrayView name(const char* what, QByteArray& escaped)
    {
        if (!startsString())
            fail(what, "is not a text");
        const char* run = p_ + 1;
        const char* at = run;
        while (at < end_ && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20)
            ++at;
        if (at < end_ && *at == '"') {
            const QByteArrayView bytes(run, at - run);
            // This path checks UTF-8 itself because it does not go through string().
            if (!bytes.isValidUtf8())
                fail(what, "holds a broken character");
            p_ = at + 1;
            return bytes;
        }
        // Only keys with escapes come here. The returned view then points into the caller's
        // `escaped`, which must live as long as the view is used.
        escaped = string(what).toUtf8();
        return escaped;
    }

    // Passes over a value of any kind (members this version does not know).
    void skipValue(int depth = 0)
    {
        // Each nested object or array adds one to depth, so at most kMaxDepth levels are passed
        // over before it fails.
        if (depth > kMaxDepth)
            fail(QStringLiteral("it is nested too deeply"));
        skipBlanks();
        if (p_ == end_)
            fail(QStringLiteral("it ends early"));
        switch (*p_) {
        case '{':
            object("an entry", [&](QByteArrayView) { skipValue(depth + 1); }, depth + 1);
            return;
        case '[':
            array("an entry", [&] { skipValue(depth + 1); });
            return;
        case '"':
            (void)string("an entry");
            return;
        case 't':
        case 'f':
            (void)boolean("an entry");
            return;
        case 'n':
            // Only the word null may start with n; anything else falls through to the failure
            // below.
            if (word("null"))
                return;
            break;
        default:
            (void)number("an entry");
            return;
        }
        fail(QStringLiteral("an entry is not written as expected"));
    }

    // {"key": value, ...}: `member` reads each value.
    template <class Member>
    void object(const char* what, Member member, int depth = 0)
    {
        // An empty object is allowed. `escaped` is declared inside the loop, so the key's view
        // stays valid while `member` reads the value; `member` must consume exactly that one
        // value.
        if (depth > kMaxDepth)
            fail(QStringLiteral("it is nested too deeply"));
        expect('{', what);
        if (next('}'))
            return;
        do {
            QByteArray escaped;
            const QByteArrayView key = name(what, escaped);
            expect(':', what);
            member(key);
        } while (next(','));
        expect('}', what);
    }

    // [value, ...]: `item` reads each value.
    template <class Item>
    void array(const char* what, Item item)
    {
        // An empty array is allowed, and `item` must consume one value each time it is called.
        expect('[', what);
        if (next(']'))
            return;
        do
            item();
        while (next(','));
        expect(']', what);
    }

    // [a, b, ...] of exactly `count` values, read by `item(index)`.
    template <class Item>
    void tuple(const char* what, int count, Item item)
    {
        // Fewer or more than `count` values fail, each with its own message.
        expect('[', what);
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !next(','))
                fail(what, "has too few values");
            item(i);
        }
        if (!next(']'))
            fail(what, "has too many values");
    }

    // comma() and close() serve entries read field by field, where each value has its own range
    // and meaning.
    void comma(const char* what)
    {
        if (!next(','))
            fail(what, "has too few values");
    }
    void close(const char* what)
    {
        if (!next(']'))
            fail(what, "has too many values");
    }

    // --- the grid's parts

    QRgb color(const char* what)
    {
        // Needs '#' followed by exactly six hex digits. The alpha is set opaque, so "#336699"
        // gives 0xff336699.
        const QString t = string(what);
        bool ok = false;
        const uint value = t.mid(1).toUInt(&ok, 16);
        if (t.size() != 7 || !t.startsWith(QLatin1Char('#')) || !ok)
            fail(what, "is not a colour");
        return 0xff000000u | value;
    }
    QDate date(const char* what)
    {
        const QString t = string(what);
        if (t.isEmpty())
            return QDate();
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            fail(what, "is not a date");
        return d;
    }

    // Every member is optional and unknown ones are skipped. A mask bit is set only for a member
    // that is present, matching writeFormat, which writes only those.
    CellFormat format()
    {
        CellFormat f;
        Members has(*this, "a format", {},
                    {"type", "comboItems", "comboMaxDrop", "dateYear", "dateMin", "dateMax", "picture", "hAlign",
                     "vAlign", "bold", "fontName", "fontSize", "backColor", "foreColor", "borders", "wordWrap"});
        // Counts the seven cell-type members, and Members refuses any of them twice, so a count of
        // 7 means each appeared once. A format with only "type" and "picture" counts 2 and is
        // refused.
        int typeParts = 0;
        object("a format", [&](QByteArrayView key) {
            auto is = [&](const char* k) { return has.take(key, k); };
            if (is("type")) {
                f.type = CellType(integer(0, 4, "a cell type"));
                ++typeParts;
            } else if (is("comboItems")) {
                f.comboItems = string("the combo items");
                ++typeParts;
            } else if (is("comboMaxDrop")) {
                f.comboMaxDrop = integer(1, 100, "the combo drop");
                ++typeParts;
            } else if (is("dateYear")) {
                f.dateYear = DateYear(integer(0, 1, "the date year"));
                ++typeParts;
            } else if (is("dateMin")) {
                f.dateMin = date("the first date");
                ++typeParts;
            } else if (is("dateMax")) {
                f.dateMax = date("the last date");
                ++typeParts;
            } else if (is("picture")) {
                f.picture = string("the picture");
                ++typeParts;
            } else if (is("hAlign")) {
                f.mask |= CellFormat::HAlignField;
                f.hAlign = HAlign(integer(0, 2, "the alignment"));
            } else if (is("vAlign")) {
                f.mask |= CellFormat::VAlignField;
                f.vAlign = VAlign(integer(0, 2, "the vertical alignment"));
            } else if (is("bold")) {
                f.mask |= CellFormat::Bold;
                f.bold = boolean("bold");
            } else if (is("fontName")) {
                f.mask |= CellFormat::FontName;
                f.fontName = string("the font name");
            } else if (is("fontSize")) {
                f.mask |= CellFormat::FontSize;
                f.fontSize = number(1, 400, "the font size");
            } else if (is("backColor")) {
                f.mask |= CellFormat::BackColor;
                f.backColor = color("the back colour");
            } else if (is("foreColor")) {
                f.mask |= CellFormat::ForeColor;
                f.foreColor = color("the fore colour");
            } else if (is("borders")) {
                f.mask |= CellFormat::Borders;
                f.borders = std::uint8_t(integer(0, BorderAll, "the borders"));
            } else if (is("wordWrap")) {
                f.mask |= CellFormat::WordWrap;
                f.wordWrap = boolean("word wrap");
            } else {
                skipValue(1);
            }
        });
        // A cell type travels with all its settings or not at all.
        if (typeParts == 7)
            f.mask |= CellFormat::Type;
        else if (typeParts != 0)
            fail(QStringLiteral("a cell type lacks some of its settings"));
        return f;
    }

    // Every member is required. The ranges bound what paginate later sees, e.g. margins of 0 to
    // 14400 twips and a zoom of 0.1 to 10. The three texts are paid for once the whole object is
    // read.
    PrintSettings print()
    {
        PrintSettings p;
        Members need(*this, "the print settings",
                      {"border", "colHeaders", "rowHeaders", "gridLines", "color", "shadows", "margins", "orientation",
                       "useDataMax", "rangeType", "block", "header", "footer", "jobName", "smartPrint",
                       "scalingMethod", "zoomFactor", "bestFitPagesWide", "bestFitPagesTall"});
        object("the print settings", [&](QByteArrayView key) {
            auto is = [&](const char* k) { return need.take(key, k); };
            if (is("border")) p.border = boolean("the print border");
            else if (is("colHeaders")) p.colHeaders = boolean("the print column headers");
            else if (is("rowHeaders")) p.rowHeaders = boolean("the print row headers");
            else if (is("gridLines")) p.gridLines = boolean("the print grid lines");
            else if (is("color")) p.color = boolean("the print colour");
            else if (is("shadows")) p.shadows = boolean("the print shadows");
            else if (is("margins"))
                tuple("the margins", 4, [&](int i) {
                    const int m = integer(0, 14400, "a margin");
                    (i == 0 ? p.marginTop : i == 1 ? p.marginBottom : i == 2 ? p.marginLeft : p.marginRight) = m;
                });
            else if (is("orientation")) p.orientation = integer(0, 2, "the orientation");
            else if (is("useDataMax")) p.useDataMax = boolean("the used range");
            else if (is("rangeType")) p.rangeType = integer(0, 1, "the print range type");
            else if (is("block"))
                tuple("the print block", 4, [&](int i) {
                    // Even positions are columns and odd ones rows, bounded by kMaxCols or
                    // kMaxRows; -1 is also allowed.
                    const int v = integer(-1, i % 2 == 0 ? kMaxCols : kMaxRows, "the print block");
                    (i == 0 ? p.blockCol1 : i == 1 ? p.blockRow1 : i == 2 ? p.blockCol2 : p.blockRow2) = v;
                });
            else if (is("header")) p.header = string("the page header");
            else if (is("footer")) p.footer = string("the page footer");
            else if (is("jobName")) p.jobName = string("the job name");
            else if (is("smartPrint")) p.smartPrint = boolean("smart print");
            else if (is("scalingMethod")) p.scalingMethod = integer(0, 3, "the scaling");
            else if (is("zoomFactor")) p.zoomFactor = number(0.1, 10, "the zoom");
            else if (is("bestFitPagesWide")) p.bestFitPagesWide = integer(0, 1000, "the pages wide");
            else if (is("bestFitPagesTall")) p.bestFitPagesTall = integer(0, 1000, "the pages tall");
            else skipValue(2);
        });
        need.check();
        spend(printCost(p));
        return p;
    }

    // Reads one sheet object into a new Sheet. The Sheet exists only once both counts are read.
    // Entries that need it must come after the counts, and entries holding format indexes after
    // the formats. totalRows carries the row count over all sheets read so far.
    std::unique_ptr<Sheet> sheet(qint64& totalRows)
    {
        std::unique_ptr<Sheet> s;
        int cols = -1;
        int rows = -1;
        int sheetFormat = 0;
        std::vector<FormatTable::Id> ids;  // the file's format indexes -> the sheet's
        bool haveFormats = false;
        std::vector<Span> spans;
        Members need(*this, "a sheet",
                      {"cols", "rows", "defaultColWidth", "defaultRowHeight", "sheetFormat", "active", "formats",
                       "columns", "rowLayout", "cells", "spans"});

        // What needs the counts or the formats must come after them, as written.
        auto shaped = [&]() -> Sheet& {
            if (!s)
                fail(QStringLiteral("a sheet's entries are out of order"));
            return *s;
        };
        // Maps a file format index to the sheet's id. Valid indexes run from 0 to the number of
        // formats read, e.g. 0 to 3 after three formats.
        auto fmt = [&](const char* what) {
            if (!haveFormats)
                fail(QStringLiteral("a sheet's entries are out of order"));
            return ids[size_t(integer(0, int(ids.size()) - 1, what))];
        };
        // Runs after each count. Only the second call, once both counts are known, builds the
        // Sheet, after adding its rows to the total and paying for it.
        auto makeSheet = [&] {
            if (cols < 0 || rows < 0)
                return;
            totalRows += rows;
            if (totalRows > kMaxRows)
                fail(QStringLiteral("the row counts are too large"));
            spend(sheetCost(cols, rows));
            s = std::make_unique<Sheet>(cols, rows);
        };

        object("a sheet", [&](QByteArrayView key) {
            auto is = [&](const char* k) { return need.take(key, k); };
            if (is("cols")) {
                cols = integer(0, kMaxCols, "the column count");
                makeSheet();
            } else if (is("rows")) {
                rows = integer(0, kMaxRows, "the row count");
                makeSheet();
            } else if (is("defaultColWidth")) {
                shaped().setDefaultColWidth(number(0, 1000, "the default width"));
            } else if (is("defaultRowHeight")) {
                shaped().setDefaultRowHeight(number(0, 2000, "the default height"));
            } else if (is("sheetFormat")) {
                // Only the number is kept here. It is checked against the formats once the whole
                // sheet is read, since the formats may come later.
                sheetFormat = integer(0, std::numeric_limits<int>::max(), "the sheet format");
            } else if (is("active")) {
                Sheet& sh = shaped();
                tuple("the active cell", 2, [&](int i) {
                    if (i == 0)
                        sh.activeCol = integer(0, cols, "the active column");
                    else
                        sh.activeRow = integer(0, rows, "the active row");
                });
            } else if (is("formats")) {
                Sheet& sh = shaped();
                // ids[0] is 0, because file index 0 means no format.
                ids.assign(1, 0);
                array("the formats", [&] {
                    const int before = sh.formats().size();
                    // Interning may return an id the table already had. In that case the table did
                    // not grow, so only the index is paid for.
                    ids.push_back(sh.formats().intern(format()));
                    const CellFormat& made = sh.formats().at(ids.back());
                    spend(kFormatIndexCost + (sh.formats().size() > before ? formatCost(made) : 0));
                });
                haveFormats = true;
            } else if (is("columns")) {
                Sheet& sh = shaped();
                array("the columns", [&] {
                    expect('[', "a column entry");
                    ColumnData& cd = sh.colDataMut(integer(0, cols, "a column"));
                    comma("a column entry");
                    cd.fmt = fmt("a format index");
                    comma("a column entry");
                    // A negative width is the form writeSheet treats as the default.
                    cd.width = number(-1, 1000, "a column width");
                    comma("a column entry");
                    cd.hidden = boolean("a hidden column");
                    close("a column entry");
                });
            } else if (is("rowLayout")) {
                Sheet& sh = shaped();
                array("the rows", [&] {
                    expect('[', "a row entry");
                    RowData& rd = sh.rowDataMut(integer(0, rows, "a row"));
                    comma("a row entry");
                    rd.fmt = fmt("a format index");
                    comma("a row entry");
                    rd.height = number(-1, 2000, "a row height");
                    comma("a row entry");
                    rd.hidden = boolean("a hidden row");
                    comma("a row entry");
                    rd.pageBreak = boolean("a page break");
                    close("a row entry");
                });
            } else if (is("cells")) {
                Sheet& sh = shaped();
                // lastRow starts at -1, so the first cell always starts a new row; store() then
                // does nothing because pending is empty.
                int lastCol = -1;
                int lastRow = -1;
                // A row's cells are gathered and then stored at once, in one allocation.
                std::vector<Cell> pending;
                auto store = [&] {
                    if (pending.empty())
                        return;
                    std::vector<Cell>& row = sh.rowDataMut(lastRow).cells;
                    row.reserve(pending.size());
                    std::move(pending.begin(), pending.end(), std::back_inserter(row));
                    pending.clear();
                };
                array("the cells", [&] {
                    expect('[', "a cell entry");
                    const int c = integer(0, cols, "a cell column");
                    comma("a cell entry");
                    const int r = integer(0, rows, "a cell row");
                    // As written: row by row, left to right, each cell once.
                    if (r < lastRow || (r == lastRow && c <= lastCol))
                        fail(QStringLiteral("the cells are out of order"));
                    // A new row flushes the row before it.
                    if (r != lastRow)
                        store();
                    lastCol = c;
                    lastRow = r;
                    comma("a cell entry");
                    Cell cell{c, 0, string("a cell text")};
                    comma("a cell entry");
                    cell.fmt = fmt("a format index");
                    close("a cell entry");
                    // Every entry is paid for, even one dropped for having neither a text nor a
                    // format.
                    spend(cellCost(cell.text));
                    if (isSaved(cell))
                        pending.push_back(std::move(cell));
                });
                // The last row's cells are flushed here.
                store();
            } else if (is("spans")) {
                // Called only to refuse spans that come before the counts.
                shaped();
                // Room for as many spans as the rest of the file (and the
                // budget) could hold, made once: growing by doubling would copy
                // a million spans over and over. Given back when more than half
                // of it stays unused.
                if (spans.empty())
                    spans.reserve(size_t(std::min<qint64>((end_ - p_) / kShortestSpan + 1,
                                                          (budget_ - cost_) / kSpanCost + 1)));
                // The reservation above: with 1000 bytes of content left, it holds at most 1000 /
                // 10 + 1 = 101 spans.
                array("the spans", [&] {
                    Span sp;
                    expect('[', "a span entry");
                    // The bounds keep each span inside the sheet: on 10 columns, a span at column
                    // 8 may be at most 3 wide. On a sheet of 0 columns the width's upper bound is
                    // 0, so any span there fails.
                    sp.col = integer(1, std::max(cols, 1), "a span column");
                    comma("a span entry");
                    sp.row = integer(1, std::max(rows, 1), "a span row");
                    comma("a span entry");
                    sp.cols = integer(1, cols - sp.col + 1, "a span width");
                    comma("a span entry");
                    sp.rows = integer(1, rows - sp.row + 1, "a span height");
                    close("a span entry");
                    spend(kSpanCost);
                    // A 1 × 1 span covers one cell, so it is paid for but not kept.
                    if (sp.cols > 1 || sp.rows > 1)
                        spans.push_back(sp);
                });
                if (spans.capacity() - spans.size() > spans.size())
                    spans.shrink_to_fit();
            } else {
                skipValue(1);
            }
        });
        // need.check() requires cols and rows, so s exists below. The sheet format index can only
        // be checked now that all the formats are known.
        need.check();
        if (sheetFormat >= int(ids.size()))
            fail(QStringLiteral("the sheet format is out of range"));
        s->setSheetFormat(ids[size_t(sheetFormat)]);
        // overlapping() may sort the spans by row, then column, before they are stored.
        if (overlapping(spans))
            fail(QStringLiteral("two spans overlap"));
        s->spansMut() = std::move(spans);
        return s;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Returns whether at least one digit was passed.
    bool skipDigits()
    {
        const char* start = p_;
        while (p_ < end_ && isDigit(*p_))
            ++p_;
        return p_ > start;
    }
    // Skips JSON's four blank bytes: space, line feed, carriage return and tab.
    void skipBlanks()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // Matches the bytes of w at the next non-blank position, and consumes them only on a match.
    bool word(const char* w)
    {
        skipBlanks();
        const qsizetype n = qsizetype(qstrlen(w));
        if (end_ - p_ < n || std::memcmp(p_, w, size_t(n)) != 0)
            return false;
        p_ += n;
        return true;
    }
    char32_t hex4(const char* what)
    {
        if (end_ - p_ < 4)
            fail(QStringLiteral("it ends early"));
        bool ok = false;
        const uint v = QByteArray(p_, 4).toUInt(&ok, 16);
        // Each of the four bytes must be a hex digit, on top of the conversion succeeding.
        if (!ok || !std::all_of(p_, p_ + 4, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            fail(what, "holds an unknown escape");
        p_ += 4;
        return char32_t(v);
    }
    QString utf8(QByteArrayView bytes, const char* what)
    {
        if (!bytes.isValidUtf8())
            fail(what, "holds a broken character");
        return QString::fromUtf8(bytes);
    }

    // Whether any two spans share a cell: a sweep down the rows, keeping the
    // column ranges of the spans that cover the current row.
    static bool overlapping(std::vector<Span>& spans)
    {
        // Sorts the spans by row, then column. `open` holds, by first column, the spans covering
        // the current row. Before each span is checked, the spans ending above its row leave
        // `open`. Spans in `open` never overlap each other, so only two neighbours need checking:
        // the first starting at or right of s.col, and the one just left of it. Example: A at
        // column 2, row 1, 3 wide and 2 tall covers columns 2 to 4. B at column 4, row 2 finds A
        // on its left ending at column 4, so the check fails.
        const auto before = [](const Span& a, const Span& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        };
        if (!std::is_sorted(spans.begin(), spans.end(), before))  // as saved, they are
            std::sort(spans.begin(), spans.end(), before);
        std::map<int, const Span*> open;  // first column -> span
        auto lastRow = [](const Span* s) { return s->row + s->rows - 1; };
        auto later = [&](const Span* a, const Span* b) { return lastRow(a) > lastRow(b); };
        // With `later` as the comparator, the heap's top is the span with the smallest last row.
        std::priority_queue<const Span*, std::vector<const Span*>, decltype(later)> ending(later);
        for (const Span& s : spans) {
            while (!ending.empty() && lastRow(ending.top()) < s.row) {
                open.erase(ending.top()->col);
                ending.pop();
            }
            const auto after = open.lower_bound(s.col);
            if (after != open.end() && after->first <= s.col + s.cols - 1)
                return true;
            if (after != open.begin()) {
                const Span* left = std::prev(after)->second;
                if (left->col + left->cols - 1 >= s.col)
                    return true;
            }
            // The stored pointers into spans stay valid because the vector is not changed during
            // the sweep.
            open.emplace(s.col, &s);
            ending.push(&s);
        }
        return false;
    }

    const char* p_;
    const char* end_;
    // What has been spent so far against budget_.
    qint64 cost_ = 0;
    qint64 budget_;
};

}  // namespace

QByteArray encode(const GridModel& grid)
{
    Writer w;
    // The format name and the version come first and in this order, because decode() reads them by
    // position before anything else.
    w.raw("{\"format\":\"");
    w.raw(kFormatName);
    w.raw("\",\"version\":");
    w.number(kVersion);
    w.raw(",\n\"grid\":{");
    // Sheet numbers count from 1; decode() checks them against 1 and the number of sheets read.
    w.key("shown"); w.number(grid.activeSheet());
    w.raw(","); w.key("addressed"); w.number(grid.sheet());
    w.raw(","); w.key("overflow"); w.boolean(grid.allowCellOverflow());
    w.raw(","); w.key("gridHoriz"); w.boolean(grid.gridShowHoriz());
    w.raw(","); w.key("gridVert"); w.boolean(grid.gridShowVert());
    w.raw(","); w.key("colHeaders"); w.boolean(grid.displayColHeaders());
    w.raw(","); w.key("rowHeaders"); w.boolean(grid.displayRowHeaders());
    w.raw(","); w.key("print"); writePrint(w, grid.printSettings());
    w.raw("},\n\"sheets\":[");
    for (int i = 1; i <= grid.sheetCount(); ++i) {
        if (i > 1)
            w.raw(",\n");
        writeSheet(w, grid.sheetData(i));
    }
    w.raw("]}\n");
    return w.take();
}

// Reads in two stages. Failures in the header mean another kind of file or another version.
// Failures in the rest are reported with Reader's message. `state` is assigned only at the very
// end, so a failed call leaves it as it was.
bool decode(const QByteArray& content, GridModel::State& state, QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Checked before any parsing, and before Reader sets its budget.
    if (content.size() > kMaxFileBytes)
        return refuse(QStringLiteral("The file is too large."));
    Reader rd(content);
    // The first two members say what the file is.
    try {
        rd.expect('{', "the file");
        if (rd.string("the file") != QLatin1String("format"))
            return refuse(QStringLiteral("The file is not a grid file."));
        rd.expect(':', "the file");
        if (!rd.startsString() || rd.string("the format") != QLatin1String(kFormatName))
            return refuse(QStringLiteral("The file is not a grid file."));
        rd.expect(',', "the file");
        if (rd.string("the file") != QLatin1String("version"))
            return refuse(QStringLiteral("The file is not a grid file."));
        rd.expect(':', "the file");
        // The version must match exactly; no other version is read.
        if (rd.number("the version") != kVersion)
            return refuse(QStringLiteral("The file was written in another version of the grid file."));
    } catch (const Bad&) {
        return refuse(QStringLiteral("The file is not a grid file or it is damaged."));
    } catch (const TooLarge&) {
        return refuse(QStringLiteral("The file is not a grid file or it is damaged."));
    }
    try {
        GridModel::State out;
        int shown = 1;
        int addressed = 1;
        qint64 totalRows = 0;
        Reader::Members top(rd, "the file", {"grid", "sheets"});
        // Each further top-level member follows a comma, and unknown ones are skipped. `top`
        // refuses grid or sheets a second time and requires both at the end.
        while (rd.next(',')) {
            QByteArray escaped;
            const QByteArrayView key = rd.name("the file", escaped);
            rd.expect(':', "the file");
            if (top.take(key, "grid")) {
                Reader::Members need(rd, "the grid settings",
                                     {"shown", "addressed", "overflow", "gridHoriz", "gridVert", "colHeaders",
                                      "rowHeaders", "print"});
                rd.object("the grid settings", [&](QByteArrayView k) {
                    auto is = [&](const char* name) { return need.take(k, name); };
                    if (is("shown")) shown = rd.integer(1, kMaxSheets, "the shown sheet");
                    else if (is("addressed")) addressed = rd.integer(1, kMaxSheets, "the addressed sheet");
                    else if (is("overflow")) out.overflow = rd.boolean("overflow");
                    else if (is("gridHoriz")) out.gridHoriz = rd.boolean("the grid lines");
                    else if (is("gridVert")) out.gridVert = rd.boolean("the grid lines");
                    else if (is("colHeaders")) out.showColHeaders = rd.boolean("the column headers");
                    else if (is("rowHeaders")) out.showRowHeaders = rd.boolean("the row headers");
                    else if (is("print")) out.print = rd.print();
                    else rd.skipValue(1);
                });
                need.check();
            } else if (top.take(key, "sheets")) {
                rd.array("the sheets", [&] {
                    // Refused before the sheet is read, so at most kMaxSheets sheets are built.
                    if (int(out.sheets.size()) == kMaxSheets)
                        rd.fail(QStringLiteral("the sheet count is out of range"));
                    out.sheets.push_back(rd.sheet(totalRows));
                });
            } else {
                rd.skipValue();
            }
        }
        rd.expect('}', "the file");
        // After the closing brace, only blanks may follow.
        if (!rd.atEnd())
            rd.fail(QStringLiteral("there is more after its end"));
        top.check();
        if (out.sheets.empty())
            rd.fail(QStringLiteral("the sheet count is out of range"));
        // The shown and addressed sheets are checked only now, because the grid member may come
        // before the sheets.
        if (shown > int(out.sheets.size()))
            rd.fail(QStringLiteral("the shown sheet is out of range"));
        if (addressed > int(out.sheets.size()))
            rd.fail(QStringLiteral("the addressed sheet is out of range"));
        out.shown = shown;
        out.addressed = addressed;
        state = std::move(out);
        return true;
    } catch (const Bad&) {
        return refuse(QStringLiteral("The file is damaged: %1.").arg(rd.error));
    } catch (const TooLarge&) {
        return refuse(QStringLiteral("The file describes a grid far larger than the file itself, so it "
                                     "is not loaded."));
    }
}

// Refuses a grid whose file decode() would refuse: too many sheets, too many rows in all, a file
// over kMaxFileBytes, or a load cost over that file's budget. The sheet and row counts are checked
// before encoding, so an oversized grid is never encoded first.
std::optional<QByteArray> encodeToOpenAgain(const GridModel& grid, QString* error)
{
    qint64 rows = 0;
    for (int i = 1; i <= grid.sheetCount(); ++i)
        rows += grid.sheetData(i).maxRows();
    QByteArray content;
    if (grid.sheetCount() <= kMaxSheets && rows <= kMaxRows) {
        content = encode(grid);
        if (content.size() <= kMaxFileBytes && loadCost(grid) <= loadBudget(content.size()))
            return content;
    }
    if (error)
        *error = QStringLiteral("The grid is too large to save: its file could not be opened again.");
    return std::nullopt;
}

bool save(const GridModel& grid, const QString& path, QString* error)
{
    const std::optional<QByteArray> content = encodeToOpenAgain(grid, error);
    // Nothing is written when the grid cannot be saved; error then holds encodeToOpenAgain()'s
    // message.
    return content && AtomicFile::write(path, *content, error);
}

bool load(GridModel& grid, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The size is checked before reading. Reading at most kMaxFileBytes + 1 bytes means a file
    // that grew since this check still fails decode()'s size check.
    if (file.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("The file is too large.");
        return false;
    }
    const QByteArray content = file.read(kMaxFileBytes + 1);
    GridModel::State state;
    if (!decode(content, state, error))
        return false;
    // The grid gets the new state only after a successful decode, so a failed load returns before
    // touching it.
    grid.swapState(state);
    return true;
}

}  // namespace grid::SnapshotFile

#include "platform/grid/SnapshotFile.h"

#include "platform/core/AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace grid::SnapshotFile {

namespace {

// ---------------------------------------------------------------- writing

class Writer {
public:
    QByteArray out;

    void raw(const char* s) { out.append(s); }
    void number(double v)
    {
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            out.append(QByteArray::number(qint64(v)));
        else
            out.append(QByteArray::number(v, 'g', 10));
    }
    void boolean(bool b) { out.append(b ? "true" : "false"); }
    void string(const QString& s)
    {
        out.append('"');
        const QByteArray utf8 = s.toUtf8();
        for (char ch : utf8) {
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out.append(buf);
                } else {
                    out.append(ch);
                }
            }
        }
        out.append('"');
    }
    void key(const char* k)
    {
        out.append('"');
        out.append(k);
        out.append("\":");
    }
};

QString colorText(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

void writeFormat(Writer& w, const CellFormat& f)
{
    w.raw("{");
    bool first = true;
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
    for (int r = 0; r <= s.maxRows(); ++r) {
        const RowData& rd = s.rowData(r);
        if (rd.fmt == 0 && rd.height < 0 && !rd.hidden && !rd.pageBreak)
            continue;
        if (!first)
            w.raw(",");
        first = false;
        w.raw("["); w.number(r); w.raw(","); w.number(rd.fmt); w.raw(","); w.number(rd.height);
        w.raw(","); w.boolean(rd.hidden); w.raw(","); w.boolean(rd.pageBreak); w.raw("]");
    }
    w.raw("]");

    w.raw(","); w.key("cells"); w.raw("[");
    first = true;
    for (int r = 0; r <= s.maxRows(); ++r) {
        const RowData& rd = s.rowData(r);
        for (int c = 0; c < int(rd.cells.size()); ++c) {
            const Cell& cell = rd.cells[size_t(c)];
            if (cell.text.isEmpty() && cell.fmt == 0)
                continue;
            if (!first)
                w.raw(",");
            first = false;
            w.raw("["); w.number(c); w.raw(","); w.number(r); w.raw(",");
            w.string(cell.text); w.raw(","); w.number(cell.fmt); w.raw("]");
        }
    }
    w.raw("]");

    w.raw(","); w.key("spans"); w.raw("[");
    first = true;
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

struct Bad {};  // thrown inside the reader only; decode() turns it into false

class Reader {
public:
    QString error;

    [[noreturn]] void fail(const QString& what)
    {
        error = what;
        throw Bad{};
    }

    QJsonObject object(const QJsonValue& v, const char* what)
    {
        if (!v.isObject())
            fail(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
        return v.toObject();
    }
    QJsonArray array(const QJsonValue& v, const char* what)
    {
        if (!v.isArray())
            fail(QStringLiteral("%1 is not a list").arg(QLatin1String(what)));
        return v.toArray();
    }
    double number(const QJsonValue& v, double lo, double hi, const char* what)
    {
        if (!v.isDouble())
            fail(QStringLiteral("%1 is not a number").arg(QLatin1String(what)));
        const double d = v.toDouble();
        if (!(d >= lo && d <= hi))
            fail(QStringLiteral("%1 is out of range").arg(QLatin1String(what)));
        return d;
    }
    int integer(const QJsonValue& v, int lo, int hi, const char* what)
    {
        const double d = number(v, lo, hi, what);
        if (d != std::floor(d))
            fail(QStringLiteral("%1 is not a whole number").arg(QLatin1String(what)));
        return int(d);
    }
    bool boolean(const QJsonValue& v, const char* what)
    {
        if (!v.isBool())
            fail(QStringLiteral("%1 is not true or false").arg(QLatin1String(what)));
        return v.toBool();
    }
    QString string(const QJsonValue& v, const char* what)
    {
        if (!v.isString())
            fail(QStringLiteral("%1 is not a text").arg(QLatin1String(what)));
        return v.toString();
    }
    QRgb color(const QJsonValue& v, const char* what)
    {
        const QString t = string(v, what);
        bool ok = false;
        const uint value = t.mid(1).toUInt(&ok, 16);
        if (t.size() != 7 || !t.startsWith(QLatin1Char('#')) || !ok)
            fail(QStringLiteral("%1 is not a colour").arg(QLatin1String(what)));
        return 0xff000000u | value;
    }
    QDate date(const QJsonValue& v, const char* what)
    {
        const QString t = string(v, what);
        if (t.isEmpty())
            return QDate();
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            fail(QStringLiteral("%1 is not a date").arg(QLatin1String(what)));
        return d;
    }

    CellFormat format(const QJsonValue& v)
    {
        const QJsonObject o = object(v, "format");
        CellFormat f;
        if (o.contains(QLatin1String("type"))) {
            f.mask |= CellFormat::Type;
            f.type = CellType(integer(o.value(QLatin1String("type")), 0, 4, "cell type"));
            f.comboItems = string(o.value(QLatin1String("comboItems")), "combo items");
            f.comboMaxDrop = integer(o.value(QLatin1String("comboMaxDrop")), 1, 100, "combo drop");
            f.dateYear = DateYear(integer(o.value(QLatin1String("dateYear")), 0, 1, "date year"));
            f.dateMin = date(o.value(QLatin1String("dateMin")), "first date");
            f.dateMax = date(o.value(QLatin1String("dateMax")), "last date");
            f.picture = string(o.value(QLatin1String("picture")), "picture");
        }
        auto has = [&](const char* k) { return o.contains(QLatin1String(k)); };
        auto val = [&](const char* k) { return o.value(QLatin1String(k)); };
        if (has("hAlign")) {
            f.mask |= CellFormat::HAlignField;
            f.hAlign = HAlign(integer(val("hAlign"), 0, 2, "alignment"));
        }
        if (has("vAlign")) {
            f.mask |= CellFormat::VAlignField;
            f.vAlign = VAlign(integer(val("vAlign"), 0, 2, "vertical alignment"));
        }
        if (has("bold")) {
            f.mask |= CellFormat::Bold;
            f.bold = boolean(val("bold"), "bold");
        }
        if (has("fontName")) {
            f.mask |= CellFormat::FontName;
            f.fontName = string(val("fontName"), "font name");
        }
        if (has("fontSize")) {
            f.mask |= CellFormat::FontSize;
            f.fontSize = number(val("fontSize"), 1, 400, "font size");
        }
        if (has("backColor")) {
            f.mask |= CellFormat::BackColor;
            f.backColor = color(val("backColor"), "back colour");
        }
        if (has("foreColor")) {
            f.mask |= CellFormat::ForeColor;
            f.foreColor = color(val("foreColor"), "fore colour");
        }
        if (has("borders")) {
            f.mask |= CellFormat::Borders;
            f.borders = std::uint8_t(integer(val("borders"), 0, BorderAll, "borders"));
        }
        if (has("wordWrap")) {
            f.mask |= CellFormat::WordWrap;
            f.wordWrap = boolean(val("wordWrap"), "word wrap");
        }
        return f;
    }

    PrintSettings print(const QJsonValue& v)
    {
        const QJsonObject o = object(v, "print settings");
        auto val = [&](const char* k) { return o.value(QLatin1String(k)); };
        PrintSettings p;
        p.border = boolean(val("border"), "print border");
        p.colHeaders = boolean(val("colHeaders"), "print column headers");
        p.rowHeaders = boolean(val("rowHeaders"), "print row headers");
        p.gridLines = boolean(val("gridLines"), "print grid lines");
        p.color = boolean(val("color"), "print colour");
        p.shadows = boolean(val("shadows"), "print shadows");
        const QJsonArray m = array(val("margins"), "margins");
        if (m.size() != 4)
            fail(QStringLiteral("margins are not four numbers"));
        p.marginTop = integer(m[0], 0, 14400, "margin");
        p.marginBottom = integer(m[1], 0, 14400, "margin");
        p.marginLeft = integer(m[2], 0, 14400, "margin");
        p.marginRight = integer(m[3], 0, 14400, "margin");
        p.orientation = integer(val("orientation"), 0, 2, "orientation");
        p.useDataMax = boolean(val("useDataMax"), "used range");
        p.rangeType = integer(val("rangeType"), 0, 1, "print range type");
        const QJsonArray b = array(val("block"), "print block");
        if (b.size() != 4)
            fail(QStringLiteral("the print block is not four numbers"));
        p.blockCol1 = integer(b[0], -1, kMaxCols, "print block");
        p.blockRow1 = integer(b[1], -1, kMaxRows, "print block");
        p.blockCol2 = integer(b[2], -1, kMaxCols, "print block");
        p.blockRow2 = integer(b[3], -1, kMaxRows, "print block");
        p.header = string(val("header"), "page header");
        p.footer = string(val("footer"), "page footer");
        p.jobName = string(val("jobName"), "job name");
        p.smartPrint = boolean(val("smartPrint"), "smart print");
        p.scalingMethod = integer(val("scalingMethod"), 0, 3, "scaling");
        p.zoomFactor = number(val("zoomFactor"), 0.1, 10, "zoom");
        p.bestFitPagesWide = integer(val("bestFitPagesWide"), 0, 1000, "pages wide");
        p.bestFitPagesTall = integer(val("bestFitPagesTall"), 0, 1000, "pages tall");
        return p;
    }

    std::unique_ptr<Sheet> sheet(const QJsonValue& v)
    {
        const QJsonObject o = object(v, "sheet");
        auto val = [&](const char* k) { return o.value(QLatin1String(k)); };
        const int cols = integer(val("cols"), 0, kMaxCols, "column count");
        const int rows = integer(val("rows"), 0, kMaxRows, "row count");
        auto s = std::make_unique<Sheet>(cols, rows);
        s->setDefaultColWidth(number(val("defaultColWidth"), 0, 1000, "default width"));
        s->setDefaultRowHeight(number(val("defaultRowHeight"), 0, 2000, "default height"));

        // Format indexes of the file -> indexes of the new sheet (equal formats merge).
        const QJsonArray formats = array(val("formats"), "formats");
        if (formats.size() > 1000000)
            fail(QStringLiteral("too many formats"));
        std::vector<FormatTable::Id> ids{0};
        ids.reserve(size_t(formats.size()) + 1);
        for (const QJsonValue& f : formats)
            ids.push_back(s->formats().intern(format(f)));
        const int maxFmt = int(ids.size()) - 1;
        auto fmt = [&](const QJsonValue& x) { return ids[size_t(integer(x, 0, maxFmt, "format index"))]; };

        s->setSheetFormat(fmt(val("sheetFormat")));
        const QJsonArray active = array(val("active"), "active cell");
        if (active.size() != 2)
            fail(QStringLiteral("the active cell is not two numbers"));
        s->activeCol = integer(active[0], 0, cols, "active column");
        s->activeRow = integer(active[1], 0, rows, "active row");

        for (const QJsonValue& cv : array(val("columns"), "columns")) {
            const QJsonArray a = array(cv, "column");
            if (a.size() != 4)
                fail(QStringLiteral("a column entry is not four values"));
            ColumnData& cd = s->colDataMut(integer(a[0], 0, cols, "column"));
            cd.fmt = fmt(a[1]);
            cd.width = number(a[2], -1, 1000, "column width");
            cd.hidden = boolean(a[3], "hidden column");
        }
        for (const QJsonValue& rv : array(val("rowLayout"), "rows")) {
            const QJsonArray a = array(rv, "row");
            if (a.size() != 5)
                fail(QStringLiteral("a row entry is not five values"));
            RowData& rd = s->rowDataMut(integer(a[0], 0, rows, "row"));
            rd.fmt = fmt(a[1]);
            rd.height = number(a[2], -1, 2000, "row height");
            rd.hidden = boolean(a[3], "hidden row");
            rd.pageBreak = boolean(a[4], "page break");
        }
        for (const QJsonValue& cv : array(val("cells"), "cells")) {
            const QJsonArray a = array(cv, "cell");
            if (a.size() != 4)
                fail(QStringLiteral("a cell entry is not four values"));
            const int c = integer(a[0], 0, cols, "cell column");
            const int r = integer(a[1], 0, rows, "cell row");
            RowData& rd = s->rowDataMut(r);
            if (int(rd.cells.size()) <= c)
                rd.cells.resize(size_t(c) + 1);
            rd.cells[size_t(c)].text = string(a[2], "cell text");
            rd.cells[size_t(c)].fmt = fmt(a[3]);
        }
        for (const QJsonValue& sv : array(val("spans"), "spans")) {
            const QJsonArray a = array(sv, "span");
            if (a.size() != 4)
                fail(QStringLiteral("a span entry is not four numbers"));
            const int c = integer(a[0], 1, std::max(cols, 1), "span column");
            const int r = integer(a[1], 1, std::max(rows, 1), "span row");
            const int n = integer(a[2], 1, cols - c + 1, "span width");
            const int m = integer(a[3], 1, rows - r + 1, "span height");
            s->addSpan(c, r, n, m);
        }
        return s;
    }
};

}  // namespace

QByteArray encode(const GridModel& grid)
{
    Writer w;
    w.out.reserve(1 << 16);
    w.raw("{\"format\":\"");
    w.raw(kFormatName);
    w.raw("\",\"version\":");
    w.number(kVersion);
    w.raw(",\n\"grid\":{");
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
    return w.out;
}

bool decode(const QByteArray& content, GridModel::State& state, QString* error)
{
    Reader rd;
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (content.size() > kMaxFileBytes)
        return refuse(QStringLiteral("The file is too large."));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("The file is not a grid file or it is damaged."));
    const QJsonObject top = doc.object();
    if (top.value(QLatin1String("format")).toString() != QLatin1String(kFormatName))
        return refuse(QStringLiteral("The file is not a grid file."));
    if (!top.value(QLatin1String("version")).isDouble() || top.value(QLatin1String("version")).toDouble() != kVersion)
        return refuse(QStringLiteral("The file was written in another version of the grid file."));
    try {
        GridModel::State out;
        const QJsonObject g = rd.object(top.value(QLatin1String("grid")), "grid");
        const QJsonArray sheets = rd.array(top.value(QLatin1String("sheets")), "sheets");
        if (sheets.isEmpty() || sheets.size() > kMaxSheets)
            rd.fail(QStringLiteral("the sheet count is out of range"));
        out.shown = rd.integer(g.value(QLatin1String("shown")), 1, int(sheets.size()), "shown sheet");
        out.addressed = rd.integer(g.value(QLatin1String("addressed")), 1, int(sheets.size()), "addressed sheet");
        out.overflow = rd.boolean(g.value(QLatin1String("overflow")), "overflow");
        out.gridHoriz = rd.boolean(g.value(QLatin1String("gridHoriz")), "grid lines");
        out.gridVert = rd.boolean(g.value(QLatin1String("gridVert")), "grid lines");
        out.showColHeaders = rd.boolean(g.value(QLatin1String("colHeaders")), "column headers");
        out.showRowHeaders = rd.boolean(g.value(QLatin1String("rowHeaders")), "row headers");
        out.print = rd.print(g.value(QLatin1String("print")));
        // Bound the total size before building: rows and columns cost memory even when empty.
        qint64 totalRows = 0;
        for (const QJsonValue& sv : sheets) {
            const QJsonObject so = rd.object(sv, "sheet");
            totalRows += rd.integer(so.value(QLatin1String("rows")), 0, kMaxRows, "row count");
        }
        if (totalRows > kMaxRows)
            rd.fail(QStringLiteral("the row counts are too large"));
        for (const QJsonValue& sv : sheets)
            out.sheets.push_back(rd.sheet(sv));
        state = std::move(out);
        return true;
    } catch (const Bad&) {
        return refuse(QStringLiteral("The file is damaged: %1.").arg(rd.error));
    }
}

bool save(const GridModel& grid, const QString& path, QString* error)
{
    return AtomicFile::write(path, encode(grid), error);
}

bool load(GridModel& grid, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("The file is too large.");
        return false;
    }
    const QByteArray content = file.read(kMaxFileBytes + 1);
    GridModel::State state;
    if (!decode(content, state, error))
        return false;
    grid.swapState(state);
    return true;
}

}  // namespace grid::SnapshotFile

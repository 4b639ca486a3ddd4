/*
 * Test fixture that writes set files the way the program saves them, plus look-alike files that
 * must be refused. writeSet builds a set sheet in memory and saves it as a grid snapshot.
 * writeBadSets starts from a real saved set and damages, replaces, truncates or oversizes it. It
 * returns each bad file's name together with the reason text the tests expect. savedSets builds
 * paths under the "saved sets" folder through the base fixture's path().
 */
#pragma once

#include "email/EmailFixture.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "sets/SetSheet.h"

#include <QDir>
#include <QFile>

#include <algorithm>

// Set files written as "Save Set" writes them, and files that only look like them.
class SetFileFixture : public EmailFixture {
protected:
    struct Row {
        QString title;
        bool chart = false;
    };

    // A set sheet saved to `file`: the date in (2, 1), titles from row 2 on.
    static void writeSet(const QString& file, const QString& date, const std::vector<Row>& rows)
    {
        fpSpread sheet;
        SetSheet::makeEmpty(sheet);
        // Row 1 carries the date, so n titles need n + 1 rows. The existing row count is kept if
        // it is already larger.
        sheet.setMaxRows(std::max(sheet.maxRows(), int(rows.size()) + 1));
        sheet.setText(2, 1, date);
        int row = 1;
        for (const Row& r : rows) {
            // Titles start at row 2: with two entries they land in rows 2 and 3, labelled "Part 2"
            // and "Part 3".
            ++row;
            sheet.setText(1, row, QString("Part %1").arg(row));
            sheet.setText(2, row, r.title);
            // The title cell's background marks whether the entry has a chart.
            sheet.setBackColor(2, row, 2, row, r.chart ? SetSheet::sheetMusicFlagColor : SetSheet::white);
        }
        sheet.setColWidth(1, 50);
        sheet.setColWidth(2, 10);
        // ASSERT_TRUE in a helper only returns from the helper. The calling test keeps running
        // after a failed save, although the failure is recorded.
        ASSERT_TRUE(grid::SnapshotFile::save(sheet.grid(), file));
    }

    static void writeBytes(const QString& file, const QByteArray& content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray readBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Files that must be refused by name: damaged, foreign, truncated, huge.
    std::vector<std::pair<QString, QString>> writeBadSets(const QString& folder)
    {
        const QString good = QDir(folder).filePath("good-source.tmp");
        writeSet(good, "03/08/26", {{"Known"}});
        // Reads back a genuine saved file and deletes the temporary copy, so that only the four
        // bad files stay in the folder.
        const QByteArray whole = readBytes(good);
        QFile::remove(good);
        // Valid-looking grid JSON that stops partway through.
        writeBytes(QDir(folder).filePath("damaged.set"), "{\"format\":\"quirevale-grid\",\"version\":1,\"grid\":[");
        writeBytes(QDir(folder).filePath("foreign.set"), "Set List For:   03/08/26\r\n   Known\r\n");
        // The first half of the real file's bytes.
        writeBytes(QDir(folder).filePath("truncated.set"), whole.left(whole.size() / 2));
        QFile huge(QDir(folder).filePath("huge.set"));
        EXPECT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(whole);
        // Keeps the real contents and extends the file to ten bytes past the snapshot size limit.
        huge.resize(grid::SnapshotFile::kMaxFileBytes + 10);  // sparse: no time spent writing it
        huge.close();
        return {{"damaged.set", "damaged"}, {"foreign.set", "not a grid file"},
                {"truncated.set", "damaged"}, {"huge.set", "too large"}};
    }

    // With the default empty name, this resolves to path("saved sets/").
    QString savedSets(const QString& name = QString()) const { return path("saved sets/" + name); }
};

#pragma once

#include <QString>
#include <QTemporaryDir>

// A realistic large library in a fresh program folder, for every benchmark
// that needs one: by default 10,000 songs, each with five categories out of
// 50, and 200,000 plays spread over the Sundays of 20 years up to 1 March 2026,
// popular songs played far more often than others. The same size gives the
// same library every time.
struct LargeLibrarySize {
    int songs = 10000;
    int categories = 50;  // "Hymns" included
    int plays = 200000;
    int years = 20;
};

class LargeLibrary {
public:
    // Makes the program folder (the delivered db1.mdb, config/ and the data
    // folders) in a temporary folder and fills its database.
    explicit LargeLibrary(const LargeLibrarySize& size = {});
    // Restores QUIREVALE_HOME if use() changed it; the folder goes.
    ~LargeLibrary();
    LargeLibrary(const LargeLibrary&) = delete;
    LargeLibrary& operator=(const LargeLibrary&) = delete;

    // Empty when the library was made; otherwise why not.
    QString error() const { return error_; }
    QString folder() const { return dir_.path(); }
    QString databasePath() const;

    // Points QUIREVALE_HOME at the folder and opens dbConnection on its
    // database. False (with error()) when the database cannot be opened.
    bool use();

private:
    bool fill(const LargeLibrarySize& size);

    QTemporaryDir dir_;
    QString error_;
    QByteArray previousHome_;
    bool homeSet_ = false;
};

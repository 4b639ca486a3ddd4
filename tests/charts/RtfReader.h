#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads the text of an RTF file the way a word processor does, for checking
// what the program writes: paragraphs, escaped characters, \uN with its
// fallback skipped, \'hh in Windows-1252, destination groups ({\fonttbl ...})
// left out. Control words it does not know are passed over.
struct RtfText {
    QStringList paragraphs;
    bool balanced = true;       // every group closed, none closed too often
    bool asciiOnly = true;      // every byte below 128
    QStringList controlWords;   // in order, with their numbers ("fs48")
};

RtfText readRtf(const QByteArray& rtf);

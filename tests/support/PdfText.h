#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The text of a PDF file, read with poppler's pdftotext (layout kept).
QString pdfText(const QString& pdfPath);
int pdfPageCount(const QString& pdfPath);

// Sends every print job of its lifetime to PDF files in a fresh folder.
class PrintCapture {
public:
    PrintCapture();
    ~PrintCapture();

    QString folder() const { return dir_.path(); }
    QStringList pdfs() const;  // in job order (the print layer numbers its files)
    QString allText() const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

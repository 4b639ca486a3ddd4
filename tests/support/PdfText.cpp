/*
 * Reads PDF output for checks by running the poppler command-line tools, and sends print jobs to a
 * temporary folder for the lifetime of a PrintCapture. pdfText and pdfPageCount each wait up to 30
 * seconds for their tool. PrintCapture sets the print-target environment variable in its
 * constructor and restores the earlier value in its destructor. pdfs and allText read that
 * folder's PDF files in name order.
 */
#include "support/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

QString pdfText(const QString& pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // An unread PDF must fail the test: an empty text would pass every check
    // that something is not printed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << pdfPath.toStdString() << ": "
                      << process.readAllStandardError().toStdString() << process.errorString().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdfPath});
    if (!process.waitForFinished(30000))
        return -1;
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    // The number after "Pages:" in pdfinfo's output; -1 when the tool does not finish or prints no
    // such line.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

PrintCapture::PrintCapture() : previous_(qgetenv("QUIREVALE_PRINT_TO"))
{
    qputenv("QUIREVALE_PRINT_TO", dir_.path().toLocal8Bit());
}

PrintCapture::~PrintCapture()
{
    // An earlier empty value is treated as unset, so the variable is removed.
    if (previous_.isEmpty())
        qunsetenv("QUIREVALE_PRINT_TO");
    else
        qputenv("QUIREVALE_PRINT_TO", previous_);
}

QStringList PrintCapture::pdfs() const
{
    QStringList result;
    const QFileInfoList files =
        QDir(dir_.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files)
        result << f.absoluteFilePath();
    return result;
}

QString PrintCapture::allText() const
{
    QString text;
    for (const QString& pdf : pdfs())
        text += pdfText(pdf);
    return text;
}

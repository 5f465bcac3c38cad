#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace halvo::test {

// Runs a poppler tool on PDF bytes and returns its standard output as UTF-8.
inline std::string popplerOutput(const QString &tool, const std::string &pdf, QStringList args = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf.data(), static_cast<qint64>(pdf.size()));
    file.close();
    args << path;
    if (tool == QLatin1String("pdftotext"))
        args << QStringLiteral("-");
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(120000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

inline std::string pdfText(const std::string &pdf) { return popplerOutput(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-layout")}); }
inline std::string pdfRawText(const std::string &pdf) { return popplerOutput(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-raw")}); }
inline std::string pdfInfo(const std::string &pdf) { return popplerOutput(QStringLiteral("pdfinfo"), pdf, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("999")}); }

// Writes the PNG renders of a PDF into the folder named by HALVO_PDF_RENDER_DIR, when set, so
// that a person can look at them; tests never depend on it.
inline void renderForInspection(const std::string &pdf, const QString &name)
{
    const QByteArray folder = qgetenv("HALVO_PDF_RENDER_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    const QString path = QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(pdf.data(), static_cast<qint64>(pdf.size()));
    file.close();
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), path,
                       QString::fromLocal8Bit(folder) + QLatin1Char('/') + name});
}

} // namespace halvo::test

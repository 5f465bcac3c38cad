#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace halvo::test {

// Reads a file of tests/fixtures.
inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(HALVO_SOURCE_DIR "/tests/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace halvo::test

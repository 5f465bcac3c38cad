#pragma once

#include <QDir>
#include <QTemporaryDir>

namespace halvo::test {

// Points the temporary folder at one of the test's own, so that what a run leaves there shows
// (tests run in parallel).
struct OwnTemporaryFolder {
    QTemporaryDir temp;
    QByteArray before = qgetenv("TMPDIR");

    OwnTemporaryFolder() { qputenv("TMPDIR", temp.path().toLocal8Bit()); }
    ~OwnTemporaryFolder()
    {
        if (before.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", before);
    }
    QStringList leftovers() const { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

} // namespace halvo::test

#pragma once

#include <QByteArray>
#include <QString>

namespace halvo::verify {

// The second client of the live sync run: a program started with one argument, given its whole
// input on standard input, judged by its exit status and standard output. Its standard error is
// the program's own.
struct SecondClient {
    static constexpr int limitMs = 300'000;

    QString program; // a path; a relative one is taken from the current folder, never searched for
    QString argument;

    // Runs it to its end while the event loop goes on (the window stays responsive) and returns
    // its standard output. Throws std::runtime_error when it cannot be started or fed, and when
    // it has not ended after `limit` ms (it is killed then); SyncStoreError::archiveMismatch when
    // it ends by a signal or with a status other than 0.
    QByteArray run(const QByteArray &input, int limit = limitMs) const;
};

} // namespace halvo::verify

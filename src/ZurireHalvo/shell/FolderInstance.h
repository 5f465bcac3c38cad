#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QWindow;

namespace halvo::shell {

// One window per data folder and user. The first program started on a folder listens on a local
// socket named after the folder (in a folder only the user can enter, privateRunFolder); a later
// one asks it to show its window and ends when it answers. One that gets no answer in time opens
// its own window.
class FolderInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int answerMs = 2000;

    // Asks a program running on `folder` to bring its window to the front, waiting up to
    // `waitMs` for its answer; without one, takes the folder's socket when it is free.
    explicit FolderInstance(const QString &folder, int waitMs = answerMs, QObject *parent = nullptr);
    ~FolderInstance() override;

    // The running program answered: its window is in front and this process should end.
    bool answered() const { return m_answered; }
    // Later starts on the folder bring `window` to the front (when this one took the socket).
    void serve(QWindow *window);

    // The socket's path for a folder: the folder's canonical path (the existing part resolved)
    // hashed, in the user's private folder; empty when there is no safe place for it.
    static QString socketPath(const QString &folder);

private:
    void answer();

    bool m_answered = false;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<QWindow> m_window;
};

} // namespace halvo::shell

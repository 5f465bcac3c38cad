#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <utility>

namespace halvo {

// What one store tells the user: the error of the last operation that failed, a notice of one
// that succeeded, and the notice of a structural change (a deletion). The store owns it; every
// part of the store and the pages report through it. Signals fire only when a text changes.
class StoreNotices final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QString notice READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(QString structureNotice READ structureNoticeText NOTIFY structureNoticeChanged)

public:
    const std::optional<std::string> &error() const { return m_error; }
    void setError(std::optional<std::string> text) { assign(m_error, std::move(text), &StoreNotices::errorChanged); }
    const std::optional<std::string> &notice() const { return m_notice; }
    void setNotice(std::optional<std::string> text) { assign(m_notice, std::move(text), &StoreNotices::noticeChanged); }
    const std::optional<std::string> &structureNotice() const { return m_structureNotice; }
    void setStructureNotice(std::optional<std::string> text)
    {
        assign(m_structureNotice, std::move(text), &StoreNotices::structureNoticeChanged);
    }
    // Takes an error without notifying; true when it changed, for the store to announce once
    // the rest of its state is in place.
    bool takeError(std::optional<std::string> text);

    // Qt property forms.
    QString errorText() const { return QString::fromStdString(m_error.value_or(std::string())); }
    QString noticeText() const { return QString::fromStdString(m_notice.value_or(std::string())); }
    QString structureNoticeText() const { return QString::fromStdString(m_structureNotice.value_or(std::string())); }

Q_SIGNALS:
    void errorChanged();
    void noticeChanged();
    void structureNoticeChanged();

private:
    void assign(std::optional<std::string> &field, std::optional<std::string> value, void (StoreNotices::*signal)())
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*signal)();
    }

    std::optional<std::string> m_error;
    std::optional<std::string> m_notice;
    std::optional<std::string> m_structureNotice;
};

} // namespace halvo

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>

// Values an item hands down to everything inside it, as in:
//     Item { HalvoEnv.projectEditable: false; ... }   // set for the subtree
//     enabled: HalvoEnv.projectEditable                // read: nearest ancestor that set it
// Reading resolves through the item's parentItem chain (re-resolved when an item moves or a
// value is set anywhere), falling back to the default: projectEditable true, shellTitleHosted
// false, pageMemory null, pageRoute undefined, language "" (the interface language: English when
// it is exactly "en", Chinese otherwise; the window root sets it from the store).
class HalvoEnvAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool projectEditable READ projectEditable WRITE setProjectEditable NOTIFY projectEditableChanged)
    Q_PROPERTY(bool shellTitleHosted READ shellTitleHosted WRITE setShellTitleHosted NOTIFY shellTitleHostedChanged)
    Q_PROPERTY(QObject *pageMemory READ pageMemory WRITE setPageMemory NOTIFY pageMemoryChanged)
    Q_PROPERTY(QVariant pageRoute READ pageRoute WRITE setPageRoute NOTIFY pageRouteChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    explicit HalvoEnvAttached(QObject *owner);
    ~HalvoEnvAttached() override;

    bool projectEditable() const;
    void setProjectEditable(bool value);
    bool shellTitleHosted() const;
    void setShellTitleHosted(bool value);
    QObject *pageMemory() const;
    void setPageMemory(QObject *value);
    QVariant pageRoute() const;
    void setPageRoute(const QVariant &value);
    QString language() const;
    void setLanguage(const QString &value);

Q_SIGNALS:
    void projectEditableChanged();
    void shellTitleHostedChanged();
    void pageMemoryChanged();
    void pageRouteChanged();
    void languageChanged();

private:
    enum Key { ProjectEditable, ShellTitleHosted, PageMemory, PageRoute, Language, KeyCount };
    QVariant resolved(Key key) const;
    void setOwn(Key key, const QVariant &value);
    void refresh();
    void watchParents();
    static QVariant fallback(Key key);

    QPointer<QQuickItem> m_item;
    std::array<QVariant, KeyCount> m_own; // invalid = not set here
    std::array<QVariant, KeyCount> m_seen; // last value announced
    QList<QMetaObject::Connection> m_parentWatch;
};

class HalvoEnv : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("HalvoEnv is an attached type")
    QML_ATTACHED(HalvoEnvAttached)

public:
    static HalvoEnvAttached *qmlAttachedProperties(QObject *object) { return new HalvoEnvAttached(object); }
};

#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <string_view>

namespace halvo::design {

struct ParameterField {
    std::string_view key;
    std::string_view zh;
    std::string_view en;
};

struct ParameterSection {
    std::string_view zh;
    std::string_view en;
    std::array<ParameterField, 6> fields; // the first `count` are used
    int count;
};

// The three sections and sixteen fields of the camera-parameter editor, in display order.
const std::array<ParameterSection, 3> &parameterSections();
// English when the language setting is exactly "en", Chinese otherwise.
bool usesEnglish(std::string_view language);

} // namespace halvo::design

// The parameters editor's rules: sections and labels in the current language, edits written
// key by key (exactly as typed) and the end of an editing pass. A page binds `parameters` to
// its value, writes back on `edited`, and acts on `finished` when it wants to.
class ParametersEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QVariantMap parameters READ parameters WRITE setParameters NOTIFY parametersChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY languageChanged)
    Q_PROPERTY(QString focusedKey READ focusedKey NOTIFY focusedKeyChanged)

public:
    using QObject::QObject;

    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QVariantMap parameters() const { return m_parameters; }
    void setParameters(const QVariantMap &parameters);
    // [{title, fields: [{key, label}]}] in the current language.
    QVariantList sections() const;
    QString focusedKey() const { return m_focusedKey; }

    Q_INVOKABLE QString value(const QString &key) const;
    // A field's text changed: the parameters with the new text under the key, announced as edited.
    Q_INVOKABLE void edit(const QString &key, const QString &text);
    // The field of `key` gained focus ("" = focus left the editor).
    Q_INVOKABLE void focusMoved(const QString &key);
    // Return in a field.
    Q_INVOKABLE void submitted();
    // The editor went away.
    Q_INVOKABLE void disappeared();

Q_SIGNALS:
    void languageChanged();
    void parametersChanged();
    void focusedKeyChanged();
    void edited(const QVariantMap &parameters);
    void finished(const QVariantMap &parameters);

private:
    QString m_language;
    QVariantMap m_parameters;
    QString m_focusedKey;
};

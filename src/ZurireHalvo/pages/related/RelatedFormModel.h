#pragma once

#include "StorePageModel.h"

#include <optional>

namespace halvo::pages {

// The sheet that adds a web link or edits a reference's name and notes. It validates a web
// address, names an unnamed reference after its address, refuses a second reference to the
// same location, writes with an undo checkpoint and saves at once; `save` is true when the
// sheet may close.
class RelatedFormModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name NOTIFY fieldsChanged)
    Q_PROPERTY(QString location READ location NOTIFY fieldsChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY fieldsChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool isLink READ isLink NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title NOTIFY fieldsChanged)
public:
    explicit RelatedFormModel(QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString location() const { return m_location; }
    QString notes() const { return m_notes; }
    QString error() const { return m_error; }
    bool isLink() const { return !m_original || m_original->kind == RelatedFileKind::link; }
    QString title() const;
    QVariantMap texts() const override;

    // The sheet opens: for a new link when `fileID` is empty, else for that reference (the
    // fields take its values; a reference that is gone opens the form for a new link).
    Q_INVOKABLE void begin(const QString &projectID, const QString &fileID);
    // Typing: the fields read their value back after each edit, so each change is announced.
    Q_INVOKABLE void setName(const QString &text) { setField(m_name, text); }
    Q_INVOKABLE void setLocation(const QString &text) { setField(m_location, text); }
    Q_INVOKABLE void setNotes(const QString &text) { setField(m_notes, text); }
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void fieldsChanged();
    void errorChanged();

private:
    void setField(QString &field, const QString &text);
    bool fail(const QString &text);
    bool isDuplicate(const RelatedFile &file) const;

    Uuid m_project;
    std::optional<RelatedFile> m_original;
    QString m_name, m_location, m_notes, m_error;
};

} // namespace halvo::pages

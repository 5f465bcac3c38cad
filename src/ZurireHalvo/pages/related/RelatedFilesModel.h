#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

namespace halvo::pages {

// The related-files section of a project: its references under the search, linking files and
// folders through the open panel, relinking, showing in the file manager and removing with
// undo. A reference is never more than a location: nothing on disk is copied, moved or
// deleted. Rows are keyed by reference id and follow the store on every change.
class RelatedFilesModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString importStatus READ importStatus NOTIFY importStatusChanged)
public:
    explicit RelatedFilesModel(QObject *parent = nullptr);

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    QString query() const { return m_query; }
    void setQuery(const QString &text);
    QObject *rows() { return &m_rows; }
    RecordListModel &rowList() { return m_rows; }
    int total() const { return m_total; }
    bool noMatch() const { return m_total > 0 && m_rows.count() == 0; }
    bool editable() const { return m_editable; }
    QString importStatus() const { return m_status; }
    QVariantMap texts() const override;

    // Shows the open panel for files or folders: several to add when `replacingID` is empty,
    // one to relink that reference otherwise; the chosen items go to applySelection.
    Q_INVOKABLE void choose(bool folder, const QString &replacingID);
    // Turns the chosen paths into new references (skipping those already linked), or relinks
    // the reference, behind one undo checkpoint; sets the status line.
    Q_INVOKABLE void applySelection(const QStringList &paths, bool folder, const QString &replacingID);
    Q_INVOKABLE void reveal(const QString &fileID);
    // The confirmed removal: the reference leaves the list, behind an undo checkpoint.
    Q_INVOKABLE void remove(const QString &fileID);
    Q_INVOKABLE QString removeQuestion() const;

Q_SIGNALS:
    void queryChanged();
    void importStatusChanged();

protected:
    void refresh() override;

private:
    static RelatedFile made(const QString &path, bool folder);
    static bool relink(Project &project, const RelatedFile &made, const Uuid &replacing);
    QVariantMap rowOf(const RelatedFile &file) const;

    Uuid m_project;
    QString m_query, m_status;
    int m_total = 0;
    bool m_editable = true;
    RecordListModel m_rows;
    QMetaObject::Connection m_sharing;
};

} // namespace halvo::pages

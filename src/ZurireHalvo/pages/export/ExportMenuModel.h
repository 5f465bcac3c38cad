#pragma once

#include "StorePageModel.h"

#include <QVariantList>

namespace halvo::pages {

// The project heading's "Export PDF" menu: the storyboard and shoot-report saves and one
// entry per call sheet by date ("<yyyy-MM-dd> · <version>").
class ExportMenuModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(QVariantList callSheets READ callSheets NOTIFY changed)
public:
    using StorePageModel::StorePageModel;

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    // {id, title} per call sheet, earliest first.
    QVariantList callSheets() const;
    QVariantMap texts() const override;

    Q_INVOKABLE bool saveStoryboard() { return saveReport(false); }
    Q_INVOKABLE bool saveShootReport() { return saveReport(true); }
    Q_INVOKABLE bool saveCallSheet(const QString &sheetID);

Q_SIGNALS:
    void projectChanged();

private:
    bool saveReport(bool report);

    Uuid m_project;
};

} // namespace halvo::pages

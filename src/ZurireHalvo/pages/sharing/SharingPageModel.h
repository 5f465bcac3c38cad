#pragma once

#include "StorePageModel.h"

#include <QList>

namespace halvo::pages {

// The base of the sharing views' models: `changed` also follows the store's sharing state and
// sync fields, and a model may name one project by its id text.
class SharingPageModel : public StorePageModel {
    Q_OBJECT
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY changed)
public:
    explicit SharingPageModel(QObject *parent = nullptr);

    QString projectID() const { return idText(m_project); }
    void setProjectID(const QString &text);

protected:
    const Uuid &project() const { return m_project; }

private:
    void watch();

    Uuid m_project;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace halvo::pages

#pragma once

#ifndef Q_MOC_RUN
#include "VersionPreview.h"
#endif

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The preview sheet of one version for QML: the content the review sheet built for it, as
// plain values (boxes, lines, drawings, the record's fields) and the sheet's fixed texts.
class VersionPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by VersionReviewModel")
    Q_PROPERTY(QString context READ context NOTIFY changed)
    Q_PROPERTY(QString fieldName READ fieldName NOTIFY changed)
    Q_PROPERTY(bool deletionNotice READ deletionNotice NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QVariantList comparisons READ comparisons NOTIFY changed)
    Q_PROPERTY(QVariantList drawings READ drawings NOTIFY changed)
    Q_PROPERTY(QString imageKey READ imageKey NOTIFY changed)
    Q_PROPERTY(QVariant drawing READ drawing NOTIFY changed)
    Q_PROPERTY(bool hasDrawing READ hasDrawing NOTIFY changed)
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
public:
    explicit VersionPreviewModel(QObject *parent = nullptr) : QObject(parent) {}

    void show(VersionPreview preview, bool english);
    const VersionPreview &content() const { return m_content; }

    QString context() const { return m_content.context; }
    QString fieldName() const { return m_content.fieldName; }
    bool deletionNotice() const { return m_content.deletionNotice; }
    QString mode() const;
    QVariantList comparisons() const;
    QVariantList drawings() const;
    QString imageKey() const { return m_content.imageKey.value_or(QString()); }
    QVariant drawing() const;
    bool hasDrawing() const { return !m_content.drawing.empty(); }
    QVariantList fields() const;
    QVariantMap texts() const;

Q_SIGNALS:
    void changed();

private:
    VersionPreview m_content;
    bool m_english = false;
};

} // namespace halvo::pages

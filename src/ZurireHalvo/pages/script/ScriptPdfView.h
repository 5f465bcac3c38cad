#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// A PDF held in memory for the viewer: the bytes it was given, its page count and page shapes.
class ScriptPdfDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY dataChanged)
public:
    explicit ScriptPdfDocument(QObject *parent = nullptr);

    QByteArray data() const { return m_data; }
    void setData(const QByteArray &data);
    int pageCount() const;
    // Height over width of the page, 1.414 for a page without a size.
    Q_INVOKABLE qreal pageAspect(int page) const;
    QImage render(int page, QSize size);

Q_SIGNALS:
    void dataChanged();

private:
    QByteArray m_data;
    QBuffer m_buffer;
    QPdfDocument m_document;
};

// One page of a ScriptPdfDocument drawn at the item's size (automatic scaling); the pages of a
// document stacked in a list make the continuous single-page view.
class ScriptPdfPage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::pages::ScriptPdfDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
public:
    explicit ScriptPdfPage(QQuickItem *parent = nullptr);

    ScriptPdfDocument *document() const { return m_document; }
    void setDocument(ScriptPdfDocument *document);
    int page() const { return m_page; }
    void setPage(int page);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void documentChanged();
    void pageChanged();

private:
    QPointer<ScriptPdfDocument> m_document;
    int m_page = 0;
    QImage m_image;
};

} // namespace halvo::pages

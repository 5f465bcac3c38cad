#include "ScriptPdfView.h"

#include <QPainter>
#include <QQuickWindow>

namespace halvo::pages {

ScriptPdfDocument::ScriptPdfDocument(QObject *parent) : QObject(parent) { }

void ScriptPdfDocument::setData(const QByteArray &data)
{
    if (data == m_data)
        return;
    m_document.close();
    m_buffer.close();
    m_data = data;
    m_buffer.setData(m_data);
    if (!m_data.isEmpty() && m_buffer.open(QIODevice::ReadOnly))
        m_document.load(&m_buffer);
    Q_EMIT dataChanged();
}

int ScriptPdfDocument::pageCount() const
{
    return m_document.status() == QPdfDocument::Status::Ready ? m_document.pageCount() : 0;
}

qreal ScriptPdfDocument::pageAspect(int page) const
{
    const QSizeF size = m_document.pagePointSize(page);
    return size.width() > 0 && size.height() > 0 ? size.height() / size.width() : 1.414;
}

QImage ScriptPdfDocument::render(int page, QSize size)
{
    if (page < 0 || page >= pageCount() || size.isEmpty())
        return {};
    return m_document.render(page, size);
}

ScriptPdfPage::ScriptPdfPage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // A new size needs a new rendering of the page.
    connect(this, &QQuickItem::widthChanged, this, [this] { m_image = {}; });
    connect(this, &QQuickItem::heightChanged, this, [this] { m_image = {}; });
}

void ScriptPdfPage::setDocument(ScriptPdfDocument *document)
{
    if (document == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (document)
        connect(document, &ScriptPdfDocument::dataChanged, this, [this] {
            m_image = {};
            update();
        });
    m_image = {};
    Q_EMIT documentChanged();
    update();
}

void ScriptPdfPage::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    m_image = {};
    Q_EMIT pageChanged();
    update();
}

void ScriptPdfPage::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * ratio).toSize();
    if (m_document && (m_image.isNull() || m_image.size() != pixels)) {
        m_image = m_document->render(m_page, pixels);
        m_image.setDevicePixelRatio(ratio);
    }
    painter->fillRect(boundingRect(), Qt::white);
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

} // namespace halvo::pages

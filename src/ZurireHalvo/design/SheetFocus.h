#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickPopup;

// Keeps the keyboard with the sheet (the popup) this item sits in: when it opens, the focus
// goes to its first control unless the sheet put it on one; Tab and Shift+Tab go round inside
// it; when it closes, the focus goes back to the control that had it before, when that is
// still shown. A control that goes while the sheet is open leaves the focus with the sheet's
// first control. Placed once anywhere in the sheet's content.
class SheetFocus : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SheetFocus(QQuickItem *parent = nullptr);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void enter();
    void recover();
    void leave();
    QQuickItem *sheetItem() const;
    QQuickItem *edge(bool first) const;

    QPointer<QQuickPopup> m_popup;
    QPointer<QQuickItem> m_opener;
    QPointer<QQuickWindow> m_window;
};

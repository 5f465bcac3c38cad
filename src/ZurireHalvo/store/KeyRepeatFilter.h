#pragma once

#include "store/StorePlatform.h"

#include <QObject>

namespace halvo {

// Remembers whether the key press being handled is an auto-repeat. Installed on the application
// (or any object whose events it should watch); every other input event resets it.
class KeyRepeatFilter final : public QObject, public InputState {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isKeyRepeat() const override { return m_repeat; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_repeat = false;
};

} // namespace halvo

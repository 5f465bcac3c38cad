#pragma once

class QAccessibleInterface;
class QQuickItem;
class QQuickWindow;

namespace halvo::design {

// Installs the accessible interface every Qt Quick item gets (call once, after the
// QGuiApplication exists and before QML is loaded). Over Qt Quick's own it adds what a screen
// reader needs and Qt 6.4 leaves out:
// - every button's and menu entry's Press does what a click does (the item's own
//   Accessible.onPressAction handler when it has one);
// - an item that is not enabled (itself or through an ancestor) is exposed as disabled;
// - a masked text field exposes what it draws (its display text), never the typed text;
// - a button that draws itself chosen (a bool `selected`, `current` or `chosen` property: a
//   segment, a menu's current entry, a lit star) is exposed as checked, a tab as selected;
// - an item with a bool `expanded` property is exposed as expandable, and expanded or not;
// - a text Qt Quick leaves out (nothing set an accessible property on it) is in the tree as
//   static text, unless it is inside a control, which speaks for it, or the container's own
//   name says it;
// - the delegates of a list or grid are listed in the order they are drawn;
// - a popup without an accessible name is named by its title, else by the first text it shows
//   (a menu by the control it opens from), a scroll bar by what it scrolls;
// - while a modal popup (a sheet, an alert) is open, only it is in the window's tree, and
//   nothing behind it can be pressed.
void installAccessibleItems();

// Presses a button (any Qt Quick Controls button or menu entry) as the accessible Press does;
// false when the item is no button.
bool pressButton(QQuickItem *item);

// The item of the window's topmost open modal popup, or null.
QQuickItem *openSheet(QQuickWindow *window);

// Whether the interface is one installed here (the test of the window's tree reads it).
bool isDesignAccessible(const QAccessibleInterface *node);

} // namespace halvo::design

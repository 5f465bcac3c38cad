import QtQuick

// An invisible marker filling the space it is given ("brand-carrier", "sidebar",
// "detail-origin"); found by its objectName. Takes no clicks, not drawn, not read.
Item {
    property string name
    objectName: name
    anchors.fill: parent
    Accessible.ignored: true
}

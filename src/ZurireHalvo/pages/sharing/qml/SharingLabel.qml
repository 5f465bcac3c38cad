import QtQuick
import QtQuick.Layouts
import Halvo.Design

// A symbol and a title in one row, read as the title.
RowLayout {
    id: label
    property string symbol
    property string text
    property font font: HalvoType.body
    property color color: HalvoPalette.ink

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.ignored: !visible
    Accessible.name: text
    HalvoSymbol { name: label.symbol; size: 18; color: label.color; Layout.alignment: Qt.AlignTop }
    Text {
        objectName: label.objectName + "-text"
        Layout.fillWidth: true
        text: label.text
        font: label.font
        color: label.color
        wrapMode: Text.Wrap
    }
}

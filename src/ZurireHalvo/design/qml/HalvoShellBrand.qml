import QtQuick
import Halvo.Design

// The brand row at the top of the sidebar: the mark at 32 x 32 and the wordmark, ink, padded 24
// left and right, at least 72 high. `mark` may replace the default tinted mark image.
Item {
    id: brand
    property Component mark: defaultMark
    property string wordmark: "Tesmo"

    implicitWidth: 24 + 32 + 12 + word.implicitWidth + 24
    implicitHeight: 72

    Component {
        id: defaultMark
        Image {
            sourceSize: Qt.size(64, 64)
            fillMode: Image.PreserveAspectFit
            source: HalvoGlyph.brandSource(HalvoPalette.ink)
            Accessible.ignored: true
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Item {
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            HalvoShellMetricProbe { name: "brand-carrier" }
            Loader {
                anchors.fill: parent
                sourceComponent: brand.mark
            }
        }
        Text {
            id: word
            text: brand.wordmark
            font: HalvoType.font(20, HalvoType.Semibold)
            color: HalvoPalette.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

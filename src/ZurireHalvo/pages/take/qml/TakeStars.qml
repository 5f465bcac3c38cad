import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// Five stars; pressing the current rating clears it. Inert where `editable` is false.
Row {
    id: stars
    property int value: 0
    property bool editable: HalvoEnv.projectEditable
    property string language: HalvoEnv.language
    signal pressed(int n)

    objectName: "take-stars"
    enabled: editable
    Repeater {
        model: 5
        HalvoDisclosureButtonStyle {
            id: star
            required property int index
            readonly property int n: index + 1
            readonly property bool selected: n <= stars.value // lit
            readonly property var texts: ShotKit.starTexts(n, stars.value, stars.language)
            objectName: "take-star-" + n
            Accessible.name: texts.name
            Accessible.description: texts.value + " · " + texts.hint
            onClicked: stars.pressed(n)
            contentItem: Item {
                implicitWidth: 44
                implicitHeight: 44
                HalvoSymbol {
                    anchors.centerIn: parent
                    name: star.n <= stars.value ? "star.fill" : "star"
                    size: 18
                    color: HalvoPalette.ink
                }
            }
        }
    }
}

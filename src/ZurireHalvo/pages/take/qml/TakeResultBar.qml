import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// Result and rating side by side where they fit, else one above the other.
FirstFit {
    id: bar
    required property var take // TakePageModel

    Component {
        id: result
        Row {
            spacing: 12
            Text { text: bar.take.texts.result; font: HalvoType.label; color: HalvoPalette.muted; anchors.verticalCenter: parent.verticalCenter }
            TakeResultPicker {
                width: 240
                selection: bar.take.result
                onChosen: function (r) { bar.take.setResult(r) }
            }
        }
    }
    Component {
        id: rating
        Row {
            spacing: 8
            ToolTip.visible: ratingHover.hovered
            ToolTip.text: bar.take.texts.ratingHelp
            HoverHandler { id: ratingHover }
            Text { text: bar.take.texts.rating; font: HalvoType.label; color: HalvoPalette.muted; anchors.verticalCenter: parent.verticalCenter }
            TakeStars { value: bar.take.stars; onPressed: function (n) { bar.take.pressStar(n) } }
        }
    }
    Row {
        spacing: 24
        Loader { sourceComponent: result; anchors.verticalCenter: parent.verticalCenter }
        Loader { sourceComponent: rating; anchors.verticalCenter: parent.verticalCenter }
    }
    Column {
        spacing: 8
        Loader { sourceComponent: result }
        Loader { sourceComponent: rating }
    }
}

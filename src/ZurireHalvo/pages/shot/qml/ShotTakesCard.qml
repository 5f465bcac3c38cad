import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The recorded takes of the shot, one row each (keyed by take, so rows survive edits); a row
// opens its take.
Card {
    id: card
    required property var page // ShotPageModel
    signal newTakeRequested()
    signal openRequested(string route)
    // Every row's result takes the width of the widest result, so the notes start in one column.
    readonly property real resultWidth: {
        let widest = 0
        for (let i = 0; i < resultProbes.count; ++i)
            widest = Math.max(widest, resultProbes.itemAt(i).implicitWidth)
        return widest
    }
    Row {
        visible: false
        Repeater {
            id: resultProbes
            model: ["Good", "NG", "Pending", "待定"]
            StatusPill { required property string modelData; title: modelData; kind: StatusKind.Neutral }
        }
    }

    RowLayout {
        width: parent.width
        spacing: 12
        WorkspaceSection {
            Layout.fillWidth: true
            title: card.page.texts.takes
            detail: card.page.takeCountText
        }
        HalvoQuietButtonStyle {
            objectName: "takes-new-take"
            glyph: "add"
            text: card.page.texts.newTake
            enabled: !card.page.cancelled
            onClicked: card.newTakeRequested()
        }
    }
    Text {
        visible: card.page.takes.count === 0
        width: parent.width
        text: card.page.texts.noTakes
        font: HalvoType.label
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Column {
        width: parent.width
        Repeater {
            model: card.page.takes
            Column {
                id: entry
                required property string id
                required property string label
                required property string resultText
                required property int resultKind
                required property string notes
                required property string starsText
                required property bool retained
                required property string route
                width: card.width - 48
                Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
                HalvoRowButtonStyle {
                    objectName: "take-row-" + entry.id
                    width: parent.width
                    Accessible.name: entry.label + " " + entry.resultText
                    Accessible.description: [entry.notes, entry.starsText, entry.retained ? card.page.texts.retained : ""]
                                            .filter(function (s) { return s.length > 0 }).join(", ")
                    onClicked: card.openRequested(entry.route)
                    contentItem: RowLayout {
                        spacing: 18
                        Text { Layout.preferredWidth: 100; text: entry.label; font: HalvoType.emphasis; color: HalvoPalette.ink }
                        Item {
                            Layout.preferredWidth: card.resultWidth
                            implicitHeight: result.implicitHeight
                            StatusPill { id: result; title: entry.resultText; kind: entry.resultKind === 1 ? StatusKind.Good : StatusKind.Neutral }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: entry.notes
                            font: HalvoType.label
                            color: HalvoPalette.muted
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                        Text { visible: entry.starsText.length > 0; text: entry.starsText; font: HalvoType.caption; color: HalvoPalette.warning }
                        StatusPill { visible: entry.retained; title: card.page.texts.retained; kind: StatusKind.Neutral }
                        HalvoSymbol { name: "arrow.up.right"; size: 12; color: HalvoPalette.ink }
                    }
                }
            }
        }
    }
}

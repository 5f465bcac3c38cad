import QtQuick
import QtQuick.Layouts
import Halvo.Design

// One act of the overview: its number, title, progress line and bar; opens the act.
HalvoRowButtonStyle {
    id: row
    property var act
    objectName: "overview-act-" + (act.id || "")
    Accessible.name: act.title || ""
    Accessible.description: [act.badge || "", act.progressText || ""].filter(function (s) { return s.length > 0 }).join(", ")
    cornerRadius: 24
    contentItem: Rectangle {
        implicitHeight: content.implicitHeight + 44
        radius: 24
        color: HalvoPalette.card
        border.color: HalvoPalette.rule
        border.width: 1
        RowLayout {
            id: content
            x: 22
            y: 22
            width: parent.width - 44
            spacing: 18
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 52
                Layout.alignment: Qt.AlignTop
                radius: 12
                color: HalvoPalette.button
                Text {
                    anchors.centerIn: parent
                    text: row.act.badge || ""
                    font: HalvoType.font(24, HalvoType.Medium)
                    color: HalvoPalette.link
                }
            }
            ColumnLayout {
                spacing: 12
                Layout.fillWidth: true
                Text { Layout.fillWidth: true; text: row.act.title || ""; font: HalvoType.heading; color: HalvoPalette.ink; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                Text { text: row.act.progressText || ""; font: HalvoType.caption; color: HalvoPalette.muted }
                CompletionLine { Layout.fillWidth: true; done: row.act.done || 0; total: row.act.total || 0 }
            }
            HalvoSymbol { name: "arrow.right"; color: HalvoPalette.link; size: 18 }
        }
    }
}

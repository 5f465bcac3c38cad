import QtQuick
import Halvo.Design

// The 88-wide time column of an agenda row: the start, then a muted line under it.
Column {
    property string start
    property string detail
    property string extra
    property font detailFont: HalvoType.label // shot rows; call-sheet and plan rows use the caption
    width: 88
    spacing: 4
    Text { width: parent.width; text: parent.start; font: HalvoType.font(16, HalvoType.Semibold); color: HalvoPalette.ink }
    Text { width: parent.width; text: parent.detail; font: parent.detailFont; color: HalvoPalette.muted; wrapMode: Text.Wrap }
    Text { width: parent.width; visible: parent.extra.length > 0; text: parent.extra; font: HalvoType.small; color: HalvoPalette.muted; wrapMode: Text.Wrap }
}

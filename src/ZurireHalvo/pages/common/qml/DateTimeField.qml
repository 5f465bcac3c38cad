import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// A date (and time) chooser: a field showing the instant that opens a month grid, and, with
// `showsTime`, hour and minute inputs beside it. Every choice emits `picked(instant)`; the owner
// writes it and sets `value` from its record. Days and times are those of `zone` (an IANA name;
// empty: the local zone). A day picked without a time gives noon of that day.
//     DateTimeField { value: model.start; zone: ""; onPicked: (t) => model.setStart(t) }
Row {
    id: field
    property var value: new Date(NaN)
    property string zone
    property bool showsTime: true
    property string title
    property string language: HalvoEnv.language
    signal picked(var instant)
    readonly property var shownParts: PageKit.parts(value, zone)
    readonly property bool hasValue: !isNaN(value)

    spacing: 8

    function pickDay(year, month, day) {
        const date = new Date(year, month - 1, day, 12, 0)
        picked(showsTime && hasValue ? PageKit.dayAt(date, shownParts.hour, shownParts.minute, zone)
                                     : PageKit.noonOf(date, zone))
    }
    function pickTime(hour, minute) {
        if (!hasValue)
            return
        const p = shownParts
        picked(PageKit.dayAt(new Date(p.year, p.month - 1, p.day, 12, 0), hour, minute, zone))
    }

    HalvoQuietButtonStyle {
        id: dayButton
        objectName: "date-field-day"
        text: !field.hasValue ? PageKit.text("date.choose", field.language)
              : field.showsTime ? PageKit.dateText(field.value, field.language, field.zone)
              : PageKit.dayText(field.value, field.language, field.zone)
        // the field's title, then the date it shows
        Accessible.name: field.title.length === 0 ? text : field.hasValue ? field.title + ": " + text : field.title
        onClicked: {
            const p = field.hasValue ? field.shownParts : PageKit.parts(new Date(), field.zone)
            grid.year = p.year
            grid.month = p.month - 1
            popup.open()
        }
    }
    Repeater {
        model: field.showsTime ? [["hour", 23], ["minute", 59]] : []
        HalvoTextField {
            id: part
            required property var modelData
            objectName: "date-field-" + modelData[0]
            width: 64
            horizontalAlignment: TextInput.AlignRight
            title: PageKit.text("date." + modelData[0], field.language)
            validator: IntValidator { bottom: 0; top: part.modelData[1] }
            value: field.hasValue ? String(field.shownParts[modelData[0]]).padStart(2, "0") : ""
            commitsOnFinish: true
            enabled: field.hasValue && field.enabled
            onEditingFinished: {
                const n = parseInt(text, 10)
                if (isNaN(n))
                    return
                field.pickTime(modelData[0] === "hour" ? n : field.shownParts.hour,
                               modelData[0] === "minute" ? n : field.shownParts.minute)
            }
        }
    }

    Popup {
        id: popup
        objectName: "date-field-popup"
        y: dayButton.height + 4
        padding: 12
        modal: false
        focus: true
        background: Rectangle { color: HalvoPalette.card; border.color: HalvoPalette.rule; radius: 12 }
        contentItem: Column {
            spacing: 8
            Row {
                spacing: 8
                HalvoDisclosureButtonStyle {
                    objectName: "date-field-previous-month"
                    Accessible.name: PageKit.text("date.previousMonth", field.language)
                    onClicked: { if (grid.month === 0) { grid.month = 11; grid.year-- } else grid.month-- }
                    contentItem: HalvoSymbol { name: "chevron.left"; size: 16 }
                }
                Text {
                    width: 7 * 36 - 2 * 52
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: grid.title
                    font: HalvoType.emphasis
                    color: HalvoPalette.ink
                }
                HalvoDisclosureButtonStyle {
                    objectName: "date-field-next-month"
                    Accessible.name: PageKit.text("date.nextMonth", field.language)
                    onClicked: { if (grid.month === 11) { grid.month = 0; grid.year++ } else grid.month++ }
                    contentItem: HalvoSymbol { name: "chevron.right"; size: 16 }
                }
            }
            DayOfWeekRow {
                width: 7 * 36
                locale: grid.locale
                delegate: Text {
                    required property string shortName
                    text: shortName
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            MonthGrid {
                id: grid
                objectName: "date-field-grid"
                width: 7 * 36
                locale: Qt.locale(field.language === "en" ? "en_US" : "zh_CN")
                delegate: Rectangle {
                    id: cell
                    required property var model
                    readonly property bool chosen: field.hasValue && model.year === field.shownParts.year
                                                   && model.month + 1 === field.shownParts.month
                                                   && model.day === field.shownParts.day
                    implicitWidth: 36
                    implicitHeight: 32
                    radius: 6
                    color: chosen ? HalvoPalette.ink : "transparent"
                    opacity: model.month === grid.month ? 1 : 0.4
                    objectName: "date-field-day-" + model.year + "-" + (model.month + 1) + "-" + model.day
                    Accessible.role: Accessible.Button
                    Accessible.name: model.day
                    Text {
                        anchors.centerIn: parent
                        text: cell.model.day
                        font: HalvoType.label
                        color: cell.chosen ? HalvoPalette.canvas : HalvoPalette.ink
                    }
                }
                onClicked: function (date) {
                    field.pickDay(date.getFullYear(), date.getMonth() + 1, date.getDate())
                    popup.close()
                }
            }
        }
    }
}

import QtQuick
import Halvo.Design
import Halvo.Pages

// One person of a sync report: a card of the report's elements.
CallPanel {
    id: personCard
    property var card
    property bool english

    title: card.title
    Repeater {
        model: personCard.card.elements
        SyncElement { required property var modelData; width: parent.width; element: modelData; english: personCard.english }
    }
}

import QtQuick
import Halvo.Design
import Halvo.Pages

// One person of a sync report: a card of the report's elements.
CallPanel {
    id: personCard
    property var card
    property var texts

    title: card.title
    Repeater {
        model: personCard.card.elements
        SyncElement { required property var modelData; width: parent.width; element: modelData; texts: personCard.texts }
    }
}

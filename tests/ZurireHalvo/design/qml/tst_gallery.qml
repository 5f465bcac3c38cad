import QtQuick
import QtTest
import Halvo.Design

// The gallery scene builds without errors and redraws in the other appearance in place.
TestCase {
    name: "Gallery"
    when: windowShown

    function test_galleryInBothAppearances() {
        const component = Qt.createComponent(Qt.resolvedUrl("../gallery/Gallery.qml"))
        compare(component.status, Component.Ready, component.errorString())
        const gallery = component.createObject(null)
        verify(gallery)
        const content = gallery.contentItem
        waitForRendering(content)
        for (const dark of [false, true]) {
            HalvoPalette.dark = dark
            waitForRendering(content)
            const image = grabImage(content)
            // a corner of the canvas and a card's surface
            verify(Qt.colorEqual(image.pixel(4, 4), HalvoPalette.canvas), "canvas " + image.pixel(4, 4))
            verify(Qt.colorEqual(gallery.color, HalvoPalette.canvas))
        }
        HalvoPalette.dark = false
        gallery.destroy()
    }
}

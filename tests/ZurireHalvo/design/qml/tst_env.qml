import QtQuick
import QtTest
import Halvo.Design

Item {
    id: root
    width: 400
    height: 300

    Item {
        id: outer
        Item {
            id: middle
            Item {
                id: inner
                readonly property bool editable: HalvoEnv.projectEditable
                readonly property string language: HalvoEnv.language
                readonly property bool hosted: HalvoEnv.shellTitleHosted
            }
        }
    }
    Item { id: elsewhere; HalvoEnv.projectEditable: false; HalvoEnv.language: "en" }

    TestCase {
        name: "HalvoEnv"

        function test_valuesComeFromTheNearestAncestorThatSetsThem() {
            compare(inner.editable, true) // defaults
            compare(inner.language, "")
            compare(inner.hosted, false)
            outer.HalvoEnv.projectEditable = false
            compare(inner.editable, false)
            middle.HalvoEnv.projectEditable = true // nearer wins
            compare(inner.editable, true)
            outer.HalvoEnv.language = "en"
            compare(inner.language, "en")
        }

        function test_movingAnItemReResolves() {
            inner.parent = elsewhere
            compare(inner.editable, false)
            compare(inner.language, "en")
            inner.parent = middle
            compare(inner.editable, true)
        }
    }
}

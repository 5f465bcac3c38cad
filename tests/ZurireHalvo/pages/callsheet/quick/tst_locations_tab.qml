import QtQuick
import QtTest
import Halvo.Design
import Halvo.Pages

// Typing an address fills the card from the fake services; the map link goes to the recorder.
Item {
    id: root
    width: 900
    height: 1700

    CallSheetWorkspace {
        id: workspace
        store: PageServices.store
        projectId: testProjectId
        sheetId: testSheetId
    }
    CallSheetLookups {
        id: lookups
        workspace: workspace
    }
    Rectangle {
        anchors.fill: parent
        color: HalvoPalette.canvas
    }
    CallSheetLocationsTab {
        id: tab
        x: 20
        y: 20
        width: root.width - 40
        workspace: workspace
        lookups: lookups
    }

    TestCase {
        name: "LocationsTab"
        when: windowShown

        function item(name) {
            const found = findChild(tab, name)
            verify(found, name)
            return found
        }
        function type(text) {
            for (const c of text)
                keyClick(c)
        }

        function test_1_typedAddressIsLookedUpAndShown() {
            workspace.store.preferences.language = "en"
            waitForRendering(tab) // the inputs are rebuilt in the new language
            const address = item("call-field-address")
            mouseClick(address)
            type("Alexanderplatz 1 & 2, Berlin")
            compare(workspace.field("address"), "Alexanderplatz 1 & 2, Berlin")
            const siteId = tab.model.sites.at(0).id
            tryCompare(item("call-lookup-status"), "text", "Lookup complete; manual entries were kept.", 15000)
            compare(item("call-sync-" + siteId).text, "Sync weather & hospital")
            compare(item("call-field-weather").text, "Rain · 12–20 °C")
            const details = item("expand-Sunrise, sunset & hospital")
            mouseClick(details)
            waitForRendering(tab)
            compare(item("call-field-sunrise").text, "05:42")
            compare(item("call-field-sunset").text, "20:51")
            compare(item("call-field-hospital").text, "Charite")
            compare(item("call-field-hospitalPhone").text, "+49 30 450")
            verify(item("call-weather-source").text.startsWith("Open-Meteo · "))
            verify(item("call-hospital-source").text.startsWith("OpenStreetMap · "))
            verify(item("call-hospital-source").text.endsWith("© OpenStreetMap contributors"))

            mouseClick(item("call-map-link-" + siteId))
            compare(opener.last, "https://maps.example.org/?q=Alexanderplatz%201%20%26%202,%20Berlin")
        }

        function test_2_typedWeatherStaysAfterAnotherLookup() {
            const weather = item("call-field-weather")
            mouseClick(weather)
            weather.selectAll()
            type("Sunny")
            const siteId = tab.model.sites.at(0).id
            mouseClick(item("call-sync-" + siteId))
            tryCompare(item("call-lookup-status"), "text", "Lookup complete; manual entries were kept.", 15000)
            compare(workspace.field("weather"), "Sunny")
        }

        function test_3_grabs() {
            mouseClick(item("call-add-location"))
            const variants = [["en", false], ["en", true], ["zh", false], ["zh", true]]
            for (const [language, dark] of variants) {
                workspace.store.preferences.language = language
                HalvoPalette.dark = dark
                wait(600) // colour transitions settle
                const image = grabImage(root)
                if (grabFolder.length > 0)
                    image.save(grabFolder + "/locations-" + language + (dark ? "-dark" : "-light") + ".png")
            }
            HalvoPalette.dark = false
        }

        function test_4_everyShownControlHasAName() {
            waitForRendering(tab)
            compare(accessibility.unnamed(tab), [])
        }

        function test_5_composingWritesOnlyTheCommittedText() {
            const siteId = tab.model.sites.at(1).id
            const key = "site." + siteId + ".address"
            const field = item("call-field-" + key)
            mouseClick(field)
            inputMethod.compose(field, "bei")
            compare(workspace.field(key), "")
            inputMethod.commit(field, "北京")
            compare(workspace.field(key), "北京")
            compare(field.text, "北京")
        }
    }
}

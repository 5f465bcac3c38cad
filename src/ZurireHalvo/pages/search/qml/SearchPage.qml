import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The search page: the fixed header (heading, field, scope tabs) over one lazily built list of
// shot cards whose header holds the hint or the project and act sections.
Item {
    id: searchPage
    required property var shell
    property string routeKey

    objectName: "page-search"

    readonly property real frameWidth: Math.max(0, Math.min(1120, width - 48))
    readonly property real frameX: 24 + Math.max(0, (width - 48 - 1120) / 2)

    SearchPageModel {
        id: searchModel
        store: PageServices.store
        query: searchPage.shell.pageState.searchQuery
        scope: searchPage.shell.pageMemory.pageChoice("search-scope")
        onNavigate: (route) => searchPage.shell.go(route)
    }

    function edit(text) {
        shell.pageMemory.forgetScrollOffset("search")
        shell.pageState.searchQuery = text
    }
    function choose(scope) {
        shell.pageMemory.forgetScrollOffset("search")
        shell.pageMemory.setPageChoice("search-scope", scope)
        searchModel.scope = scope
    }

    SearchHeader {
        id: pageHeader
        x: searchPage.frameX
        width: searchPage.frameWidth
        model: searchModel
        page: searchPage
    }

    Repeater {
        // A new list for every query and scope, so each search starts at the top.
        model: [searchModel.identity]
        delegate: ListView {
            id: results
            objectName: "search-results"
            y: pageHeader.height
            width: searchPage.width
            height: Math.max(0, searchPage.height - pageHeader.height)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
                Accessible.name: HalvoEnv.language === "en" ? "Search results" : "搜索结果"
            }
            spacing: 10
            cacheBuffer: 400
            currentIndex: -1
            model: searchModel.showShots ? searchModel.shots : null
            header: Item {
                width: results.width
                height: sections.implicitHeight
                PageScrollMemory { anchors.fill: parent; objectName: "page-scroll-memory" }
                SearchSections {
                    id: sections
                    x: searchPage.frameX
                    width: searchPage.frameWidth
                    model: searchModel
                }
            }
            footer: Item {
                width: results.width
                height: empty.visible ? empty.implicitHeight + 32 : 32
                EmptyViewCard {
                    id: empty
                    objectName: "search-empty"
                    visible: searchModel.showEmpty
                    x: searchPage.frameX
                    width: searchPage.frameWidth
                    title: searchModel.texts.emptyTitle
                    subtitle: searchModel.texts.emptyText
                    icon: "magnifyingglass"
                }
            }
            delegate: SearchShotCard {
                required property var model
                x: searchPage.frameX
                width: searchPage.frameWidth
                shot: model
                page: searchModel
            }
        }
    }
}

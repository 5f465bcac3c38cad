import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Halvo.Design

Item {
    id: root
    // the one tooltip that every item's attached ToolTip shows
    readonly property var sharedToolTip: ToolTip.toolTip
    width: 1200
    height: 900

    QtObject {
        id: memory
        property var panels: ({})
        function panel(route, key) { return panels[route + "|" + key] === true }
        function setPanel(route, key, value) {
            panels[route + "|" + key] = value
            panelsChanged()
        }
    }

    Component {
        id: disclosurePage
        Column {
            property alias disclosure: d
            property alias plain: p
            HalvoEnv.pageMemory: memory
            HalvoEnv.pageRoute: "project/A"
            width: 400
            HalvoDisclosure { id: d; width: 400; title: "Defaults"; summary: "35 mm"; icon: "slider.horizontal.3"; stateKey: "project-defaults" }
            HalvoDisclosure { id: p; width: 400; title: "Local"; summary: ""; icon: "doc.text" }
        }
    }
    Component { id: arrivalComponent; HalvoPageArrival { width: 100; height: 100; Rectangle { width: 50; height: 50 } } }
    Component { id: sheetComponent; HalvoSheetFrame { requestedWidth: 1100; requestedHeight: 800 } }
    Component { id: inlineComponent; HalvoInlineButtonStyle { text: "Crumb" } }
    Component { id: disclosureButtonComponent; HalvoDisclosureButtonStyle { width: 60; contentItem: Text { text: "Row" } } }
    Component { id: dotComponent; FamilyNavigationDot { } }
    Component { id: menuComponent; HalvoValueMenu { width: 300; title: "Section / 页面"; identity: "m" } }
    Component {
        id: menuWithNeighbour
        Column {
            property alias menu: plan
            property alias neighbour: after
            HalvoValueMenu { id: plan; width: 300; title: "Plan"; identity: "plan" }
            HalvoQuietButtonStyle { id: after; text: "After" }
        }
    }
    Component { id: formSurfaceComponent; HalvoFormInputSurface { width: 300; placeholderText: "Sync email or username" } }
    Component { id: longFieldComponent; HalvoTextField { width: 160; title: "Title"; value: "The wide crane shot over the Bund waterfront at dusk" } }
    Component { id: switchComponent; HalvoSwitch { text: "Reduce motion" } }
    Component {
        id: longMenuComponent
        HalvoMenu {
            HalvoMenuItem { text: "Storyboard PDF" }
            HalvoMenuItem { text: "Shoot report PDF · for the producer, the director and the whole crew" }
            HalvoMenuItem { text: "Delete project…"; destructive: true }
        }
    }
    Component { id: plainTextComponent; Text { font: HalvoType.caption } }
    Component { id: figuresComponent; HalvoFigures { font: HalvoType.caption } }
    Component { id: sectionLabelComponent; SectionLabel { title: "Shots" } }
    Component { id: metricComponent; WorkspaceMetric { width: 300; label: "Shots"; icon: "film.stack" } }
    Component {
        id: disclosureAlone
        Rectangle {
            property alias disclosure: alone
            width: 400
            height: 160
            color: HalvoPalette.canvas
            HalvoDisclosure { id: alone; x: 20; y: 20; width: 360; title: "Defaults"; icon: "slider.horizontal.3" }
        }
    }
    Component { id: groupComponent; HalvoExpandableGroup { width: 300; label: "Cast"; identity: "cast" } }
    Component { id: tabsComponent; WorkspaceTabs { titles: ["Overview", "People", "Call sheets", "Script"] } }
    Component { id: parametersComponent; ParametersEditor { width: 700 } }
    Component { id: quietComponent; HalvoQuietButtonStyle { text: "Save" } }
    Component { id: rowComponent; HalvoRowButtonStyle { width: 200; contentItem: Text { text: "Row" } } }
    Component { id: headingComponent; PageHeading { width: 430 } }
    Component { id: workspaceHeadingComponent; WorkspaceHeading { HalvoQuietButtonStyle { text: "Export" } } }
    Component { id: completionComponent; CompletionLine { width: 200 } }
    Component { id: fieldComponent; HalvoTextField { width: 300; title: "Director"; followsValue: false } }
    Component { id: paragraphFieldComponent; ParagraphField { width: 300; title: "Notes"; editorHeight: 120 } }
    Component {
        id: readOnlyInputs
        Column {
            HalvoEnv.projectEditable: false
            property alias input: input
            property alias parameters: parameters
            LabeledInput { id: input; width: 300; label: "Phone"; value: "123" }
            ParametersEditor { id: parameters; width: 300 }
        }
    }

    Component {
        id: composingForm
        Column {
            property string name
            property var params: ({})
            property alias input: input
            property alias parameters: parameters
            LabeledInput { id: input; width: 300; label: "Name"; value: parent.name; onValueEdited: function (v) { parent.name = v } }
            ParametersEditor { id: parameters; width: 300; parameters: parent.params; onEdited: function (p) { parent.params = p } }
        }
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item)
                return findByName(item.contentItem, name)
            return null
        }

        function test_disclosureRemembersPerPageAndHidesItsSummaryWhileOpen() {
            HalvoMotion.systemReduced = true
            let page = createTemporaryObject(disclosurePage, root)
            const summary = findByName(page.disclosure, "disclosure-summary")
            verify(!page.disclosure.expanded)
            verify(summary.visible)
            mouseClick(findByName(page.disclosure, "disclosure-header"))
            verify(page.disclosure.expanded)
            verify(!summary.visible)
            verify(!page.plain.expanded) // another disclosure without a key stays closed
            page.destroy()
            wait(0)
            page = createTemporaryObject(disclosurePage, root) // the page built again
            verify(page.disclosure.expanded)
            page.disclosure.toggle()
            verify(!page.disclosure.expanded)
            verify(findByName(page.disclosure, "disclosure-summary").visible)
            HalvoMotion.systemReduced = false
        }

        function test_valueMenuShowsTheChoiceOrItsTitle() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.options = [{ value: 0, title: "Overview" }, { value: 1, title: "People" }]
            menu.selection = 1
            compare(menu.selected, "People")
            menu.selection = 9
            compare(menu.selected, "Section / 页面")
            menu.options = []
            compare(menu.selected, "Section / 页面")
            verify(menu.height >= 44)
            menu.options = [{ value: 0, title: "A very longText choice title that must wrap onto another line in a narrow menu face" }]
            menu.selection = 0
            menu.width = 160
            tryVerify(function () { return menu.height > 44 })
            menu.enabled = false
            compare(menu.opacity, 0.45)
        }

        // The items of the open menu, as the user sees them.
        function menuItems(menu) {
            let items = []
            for (let i = 0; i < menu.popup.count; ++i)
                items.push(menu.popup.itemAt(i))
            return items
        }

        function test_valueMenuChoosesWithThePointerAndTheKeyboard() {
            const column = createTemporaryObject(menuWithNeighbour, root)
            const menu = column.menu
            let chosen = []
            menu.activated.connect(function (v) { chosen.push(v); menu.selection = v })
            menu.options = [{ value: 1, title: "One" }, { value: 2, title: "Two" }, { value: 2, title: "Two again" }]
            menu.selection = 2

            mouseClick(menu)
            tryVerify(function () { return menu.popup.opened && menu.popup.height > 0 })
            let items = menuItems(menu)
            compare(items.length, 3)
            // the current choice carries the check glyph (both items of the equal value do)
            compare(items.map(function (i) { return i.contentItem.glyph }), ["", "save", "save"])
            compare(items[1].contentItem.title, "Two")
            mouseClick(items[0])
            compare(chosen, [1])
            tryVerify(function () { return !menu.popup.visible })
            verify(menu.activeFocus) // focus comes back to the menu

            // keyboard: Tab leaves and Backtab comes back; Space opens, arrows move, Return
            // chooses, and the menu keeps the focus with its ring
            keyClick(Qt.Key_Tab)
            verify(column.neighbour.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(menu.visualFocus)
            keyClick(Qt.Key_Space)
            tryVerify(function () { return menu.popup.opened && menu.popup.height > 0 })
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(chosen, [1, 2])
            tryVerify(function () { return !menu.popup.visible })
            verify(menu.activeFocus)
            verify(menu.visualFocus)
            keyClick(Qt.Key_Tab)
            verify(column.neighbour.activeFocus)

            // Escape closes without a choice
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Space)
            tryVerify(function () { return menu.popup.opened && menu.popup.height > 0 })
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !menu.popup.visible })
            compare(chosen, [1, 2])
            verify(menu.activeFocus)
        }

        // The ring lies 2 to 4 outside the control; the card around a disclosure's header must
        // not cut it off.
        function test_disclosureHeaderShowsItsWholeFocusRing() {
            HalvoMotion.systemReduced = true
            const holder = createTemporaryObject(disclosureAlone, root)
            const header = findByName(holder.disclosure, "disclosure-header")
            header.forceActiveFocus(Qt.TabFocusReason)
            verify(header.visualFocus)
            waitForRendering(holder)
            const image = grabImage(holder)
            const d = holder.disclosure
            const ink = HalvoPalette.ink
            function isInk(x, y) {
                const c = image.pixel(x, y)
                return Math.abs(c.r - ink.r) < 0.1 && Math.abs(c.g - ink.g) < 0.1 && Math.abs(c.b - ink.b) < 0.1
            }
            const midX = d.x + d.width / 2, midY = d.y + header.height / 2
            verify(isInk(midX, d.y - 3), "ring above the header")
            verify(isInk(d.x - 3, midY), "ring left of the header")
            verify(isInk(d.x + d.width + 2, midY), "ring right of the header")
            HalvoMotion.systemReduced = false
        }

        // A choice that wraps keeps its lines leading-aligned, also when it sits after the title.
        function test_valueMenuWrappedChoiceIsLeadingAligned() {
            const menu = createTemporaryObject(menuComponent, root, { width: 260, showsTitle: true })
            menu.options = [{ value: 0, title: "Morning call at the riverside location, then the long drive out" }]
            menu.selection = 0
            const choice = findByName(menu, "value-menu-choice")
            tryVerify(function () { return choice.lineCount >= 2 })
            waitForRendering(menu)
            const image = grabImage(choice)
            // the leftmost drawn pixel of the first and of the last line
            function firstInk(y0, y1) {
                for (let x = 0; x < image.width; ++x)
                    for (let y = y0; y < y1; ++y)
                        if (image.pixel(x, y).hslLightness < 0.35) // ink, not the card or its border
                            return x
                return -1
            }
            const lineHeight = choice.height / choice.lineCount
            const first = firstInk(0, Math.floor(lineHeight))
            const last = firstInk(Math.ceil(choice.height - lineHeight), Math.floor(choice.height))
            verify(first >= 0 && last >= 0)
            verify(Math.abs(first - last) <= 2, first + " / " + last)
        }

        function test_expandableGroupTogglesFromTheWholeRowAndReadsItsState() {
            const group = createTemporaryObject(groupComponent, root)
            const header = findByName(group, "cast")
            group.language = "en"
            compare(header.Accessible.description, "Collapsed")
            group.language = "zh"
            compare(header.Accessible.description, "已收起")
            mouseClick(header, header.width - 5, header.height / 2) // far from the label
            verify(group.expanded)
            compare(header.Accessible.description, "已展开")
            group.label = "one\ntwo\nthree\nfour"
            compare(findByName(group, "group-label").lineCount, 3)

            // With an external flag the group shows the owner's value and reports clicks.
            let asked = []
            group.external = true
            group.externalExpanded = false
            group.toggled.connect(function (v) { asked.push(v) })
            mouseClick(header)
            compare(asked, [true])
            verify(!group.expanded)
        }

        function test_tabsFallBackToTheSectionMenu() {
            const tabs = createTemporaryObject(tabsComponent, root, { width: 800, selection: 1 })
            let chosen = []
            tabs.activated.connect(function (i) { chosen.push(i) })
            verify(tabs.fits)
            mouseClick(findByName(tabs, "workspace-tab-2"))
            compare(chosen, [2])
            tabs.width = 200
            verify(!tabs.fits)
            const menu = findByName(tabs, "workspace-section-selector")
            verify(menu.visible)
            compare(menu.selected, "People")
            menu.activated(3)
            compare(chosen, [2, 3])
        }

        function test_parametersEditorSectionsAndEditingPasses() {
            const editor = createTemporaryObject(parametersComponent, root, { language: "en" })
            compare(editor.rules.sections[0].title, "Lens")
            compare(editor.rules.sections[0].fields[0].label, "Manufacturer")
            let edits = [], finished = []
            editor.edited.connect(function (p) { edits.push(p); editor.parameters = p })
            editor.finished.connect(function (p) { finished.push(p) })
            const focal = findByName(editor, "parameter-focal")
            const aperture = findByName(editor, "parameter-aperture")
            verify(focal.width >= 200)
            focal.forceActiveFocus()
            keyClick(Qt.Key_3)
            compare(edits[0].focal, "3")
            compare(finished.length, 0)
            aperture.forceActiveFocus()
            compare(finished.length, 1)
            compare(finished[0].focal, "3")
            keyClick(Qt.Key_Return)
            compare(finished.length, 2)
            aperture.focus = false
            tryCompare(finished, "length", 3)
            editor.language = "zh"
            compare(editor.rules.sections[0].title, "镜头")
            editor.width = 390 // narrower than two 200-point columns
            compare(findByName(editor, "parameter-focal").x, findByName(editor, "parameter-manufacturer").x)
        }

        function test_readOnlyScopeDisablesInputs() {
            const scope = createTemporaryObject(readOnlyInputs, root)
            verify(!scope.input.field.enabled)
            verify(!scope.parameters.enabled)
            compare(scope.input.field.text, "123")
        }

        function test_quietButtonPressFeedbackAndReducedMotion() {
            const button = createTemporaryObject(quietComponent, root)
            verify(button.height >= 44)
            mousePress(button)
            compare(button.scale, 0.985) // at once
            mouseRelease(button)
            tryCompare(button, "scale", 1)
            HalvoMotion.systemReduced = true
            mousePress(button)
            compare(button.scale, 1) // no shrinking under reduced motion
            mouseRelease(button)
            HalvoMotion.systemReduced = false
            button.enabled = false
            compare(button.opacity, 0.45)
        }

        function test_quietInlineAndDisclosureFills() {
            HalvoMotion.systemReduced = true
            HalvoPalette.dark = true // hover and button differ only in the dark appearance
            const quiet = createTemporaryObject(quietComponent, root, { x: 10, y: 10 })
            verify(Qt.colorEqual(quiet.background.color, HalvoPalette.button))
            mouseMove(quiet, quiet.width / 2, quiet.height / 2)
            verify(Qt.colorEqual(quiet.background.color, HalvoPalette.hover))
            mousePress(quiet)
            verify(Qt.colorEqual(quiet.background.color, HalvoPalette.selected))
            mouseRelease(quiet)
            quiet.destructive = true
            verify(Qt.colorEqual(quiet.foreground, HalvoPalette.danger))
            mouseMove(root, 600, 600)

            const inline = createTemporaryObject(inlineComponent, root, { x: 10, y: 100 })
            compare(inline.background.opacity, 0)
            mouseMove(inline, 2, 2)
            compare(inline.background.opacity, 0.35)
            inline.enabled = false
            compare(inline.background.opacity, 0)
            mouseMove(root, 600, 600)

            const disclosure = createTemporaryObject(disclosureButtonComponent, root, { x: 10, y: 200 })
            verify(disclosure.height >= 44)
            mouseMove(disclosure, 5, 5)
            verify(Qt.colorEqual(disclosure.background.color, HalvoPalette.hover))
            mousePress(disclosure)
            compare(disclosure.scale, 1) // no press feedback in this style
            mouseRelease(disclosure)
            mouseMove(root, 600, 600)
            compare(disclosure.background.color, Qt.rgba(0, 0, 0, 0))
            HalvoPalette.dark = false
            HalvoMotion.systemReduced = false
        }

        function test_selectionDotKeepsItsSpace() {
            HalvoMotion.systemReduced = true
            const dot = createTemporaryObject(dotComponent, root)
            compare(dot.width, 4)
            compare(dot.opacity, 0)
            dot.selected = true
            compare(dot.opacity, 1)
            HalvoMotion.systemReduced = false
            dot.selected = false
            verify(dot.opacity > 0) // fades out over the selection curve
            tryCompare(dot, "opacity", 0)
        }

        function test_rowFillRules() {
            HalvoMotion.systemReduced = true
            const row = createTemporaryObject(rowComponent, root)
            compare(row.background.color, Qt.rgba(0, 0, 0, 0))
            row.selected = true
            compare(Qt.colorEqual(row.background.color, HalvoPalette.selected), true)
            mousePress(row)
            compare(Qt.colorEqual(row.background.color, HalvoPalette.selected), true) // selected wins
            mouseRelease(row)
            row.selected = false
            row.enabled = false
            mousePress(row)
            compare(row.background.color, Qt.rgba(0, 0, 0, 0)) // a disabled row shows no press fill
            mouseRelease(row)
            HalvoMotion.systemReduced = false
        }

        function test_pageHeadingStopsAtItsLineLimits() {
            let text = ""
            while (text.length < 1250)
                text += "镜头 shot 拍摄记录 take "
            text = text.slice(0, 1250)
            const heading = createTemporaryObject(headingComponent, root, { eyebrow: text, title: text, titleLines: 2 })
            verify(heading.height < 140, "height " + heading.height)
            const bare = createTemporaryObject(headingComponent, root, { eyebrow: "", title: "Title", subtitle: "" })
            compare(bare.children[0].visible, false)
            compare(bare.children[3].visible, false)
        }

        function test_lineLimitedTitlesStaySelectable() {
            let text = ""
            while (text.length < 400)
                text += "镜头 shot 拍摄记录 take "
            const heading = createTemporaryObject(headingComponent, root, { title: text, titleLines: 2 })
            const workspace = createTemporaryObject(workspaceHeadingComponent, root, { width: 430, title: text })
            workspace.forceLayout()
            for (const title of [findByName(heading, "page-title"), findByName(workspace, "workspace-title")]) {
                verify(title.visible)
                compare(title.lineCount, 2)
                verify(title.text.endsWith("…"), title.text)
                verify(text.startsWith(title.text.slice(0, -1).trim()))
                title.selectAll()
                compare(title.selectedText, title.text)
            }
            heading.title = "Short title"
            compare(findByName(heading, "page-title").text, "Short title")
            compare(findByName(heading, "page-title").lineCount, 1)

            // the whole title shows on hover, cut or not
            workspace.title = "Short title"
            workspace.y = heading.height + 40
            for (const title of [findByName(heading, "page-title"), findByName(workspace, "workspace-title")]) {
                mouseMove(title, 5, 5)
                tryVerify(() => root.sharedToolTip.visible, 1000, title.objectName)
                compare(root.sharedToolTip.text, "Short title")
                mouseMove(root, 600, 600)
                tryVerify(() => !root.sharedToolTip.visible, 1000)
            }
        }

        function test_countsAndFiguresHaveDigitsOfEqualWidth() {
            // Inter's own digits are proportional: a 1 is narrower than an 8
            const plainOnes = createTemporaryObject(plainTextComponent, root, { text: "111" })
            const plainEights = createTemporaryObject(plainTextComponent, root, { text: "888" })
            verify(plainOnes.implicitWidth < plainEights.implicitWidth)

            const pairs = [["111", "888"], ["1 / 42", "8 / 42"], ["第 1 天", "第 8 天"], ["10:01", "18:58"]]
            for (const [a, b] of pairs) {
                const one = createTemporaryObject(figuresComponent, root, { text: a })
                const other = createTemporaryObject(figuresComponent, root, { text: b })
                compare(one.implicitWidth, other.implicitWidth, a + " / " + b)
                compare(one.Accessible.name, a)
            }
            // every piece stands on one baseline, Chinese included
            const mixed = createTemporaryObject(figuresComponent, root, { text: "第 12 天 Day" })
            const pieces = mixed.pieces()
            verify(pieces.length > 3)
            for (const piece of pieces)
                compare(piece.y + piece.baselineOffset, mixed.baselineOffset)
            // given less room than it needs, it elides like a text
            mixed.width = 30
            verify(!mixed.fits)

            const ones = createTemporaryObject(sectionLabelComponent, root, { trailing: "11 / 42" })
            const eights = createTemporaryObject(sectionLabelComponent, root, { trailing: "88 / 42" })
            compare(ones.implicitWidth, eights.implicitWidth)
            const metricOnes = createTemporaryObject(metricComponent, root, { value: "111" })
            const metricEights = createTemporaryObject(metricComponent, root, { value: "888" })
            compare(findByName(metricOnes, "metric-value").implicitWidth, findByName(metricEights, "metric-value").implicitWidth)
        }

        function test_workspaceHeadingStaysCompact() {
            let longText = ""
            while (longText.length < 400)
                longText += "通告单 call sheet 第三天 "
            for (const w of [430, 640, 1100]) {
                const h = createTemporaryObject(workspaceHeadingComponent, root,
                                                { width: w, section: longText, title: longText, subtitle: longText, subtitleLines: 2 })
                h.forceLayout()
                verify(h.implicitHeight < 240, w + ": " + h.implicitHeight)
            }
            const hosted = createTemporaryObject(workspaceHeadingComponent, root, { width: 600, title: "T" })
            hosted.HalvoEnv.shellTitleHosted = true
            verify(!findByName(hosted, "workspace-title").visible)
        }

        function test_completionLineBar() {
            HalvoMotion.systemReduced = true
            const line = createTemporaryObject(completionComponent, root, { done: 3, total: 8 })
            compare(line.height, 3)
            compare(findByName(line, "completion-bar").width, 75)
            line.done = 10
            compare(findByName(line, "completion-bar").width, 200)
            line.total = 0
            compare(findByName(line, "completion-bar").width, 0)
            compare(line.Accessible.name, "已完成 10 / 0")
            line.HalvoEnv.language = "en"
            compare(line.Accessible.name, "Complete: 10 of 0")
            HalvoMotion.systemReduced = false
        }

        function test_textFieldPlaceholderFollowsTheText() {
            const field = createTemporaryObject(fieldComponent, root)
            const placeholder = findByName(field, "field-placeholder")
            verify(placeholder.visible)
            compare(placeholder.x, 12)
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            verify(!placeholder.visible)
            keyClick(Qt.Key_Backspace)
            verify(placeholder.visible)
            field.plain = true
            compare(placeholder.x, 0)
            compare(field.height, 44)
        }

        // An outside value arriving while an input method composes leaves the composition alone;
        // committing publishes the typed text, and later outside values apply again.
        function test_fieldsNeverDisturbAComposition() {
            const form = createTemporaryObject(composingForm, root)
            const parameter = findByName(form.parameters, "parameter-focal")
            for (const [field, read, write] of [
                     [form.input.field, function () { return form.name }, function (v) { form.name = v }],
                     [parameter, function () { return form.params.focal }, function (v) { form.params = { focal: v } }]]) {
                write("ab")
                compare(field.text, "ab")
                field.forceActiveFocus()
                field.cursorPosition = 2
                inputMethod.compose(field, "zhong")
                write("stale text from an earlier save")
                compare(field.preeditText, "zhong")
                compare(field.text, "ab")
                inputMethod.commit(field, "中")
                compare(field.text, "ab中")
                compare(read(), "ab中")
                write("from outside")
                compare(field.text, "from outside")
            }
        }

        function test_paragraphFieldKeepsItsHeightAndThickensItsBorder() {
            HalvoMotion.systemReduced = true
            let longText = ""
            for (let i = 0; i < 40; ++i)
                longText += "line " + i + "\n"
            const field = createTemporaryObject(paragraphFieldComponent, root, { text: longText })
            const well = findByName(field, "paragraph-well")
            const border = findByName(field, "paragraph-border")
            compare(well.height, 120)
            compare(border.border.width, 1)
            field.editor.editor.forceActiveFocus()
            compare(border.border.width, 2)
            verify(Qt.colorEqual(border.border.color, HalvoPalette.ink))
            field.editor.editor.focus = false
            compare(border.border.width, 1)
            compare(well.height, 120)
            HalvoMotion.systemReduced = false
        }

        function test_pageArrivalFadesOnceUnlessMotionIsReduced() {
            const page = createTemporaryObject(arrivalComponent, root)
            compare(page.opacity, 0.96) // the first frame
            tryCompare(page, "opacity", 1)
            page.visible = false
            page.visible = true
            compare(page.opacity, 1) // shown again: no second fade
            HalvoMotion.systemReduced = true
            const reduced = createTemporaryObject(arrivalComponent, root)
            compare(reduced.opacity, 1)
            HalvoMotion.systemReduced = false
        }

        function test_sheetFrameFitsTheWindowOnce() {
            const sheet = createTemporaryObject(sheetComponent, root, { windowContent: Qt.size(1000, 680) })
            compare(sheet.width, 960)
            compare(sheet.height, 640)
            sheet.windowContent = Qt.size(3000, 3000) // the size is taken once
            compare(sheet.width, 960)
            const small = createTemporaryObject(sheetComponent, root,
                                                { requestedWidth: 540, requestedHeight: 560, windowContent: Qt.size(1380, 900) })
            compare(small.width, 540)
            compare(small.height, 560)
        }

        // The form surface draws the placeholder it is given while it is empty.
        function test_formSurfaceDrawsItsPlaceholder() {
            const field = createTemporaryObject(formSurfaceComponent, root)
            const placeholder = findByName(field, "field-placeholder")
            verify(placeholder)
            verify(placeholder.visible)
            compare(placeholder.text, "Sync email or username")
            verify(Qt.colorEqual(placeholder.color, HalvoPalette.muted))
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            verify(!placeholder.visible)
        }

        // A field without focus shows a long text from its start, also after typing at its end.
        function test_unfocusedFieldShowsItsTextFromTheStart() {
            const field = createTemporaryObject(longFieldComponent, root)
            compare(field.positionToRectangle(0).x, 0)
            field.forceActiveFocus()
            keyClick(Qt.Key_End)
            verify(field.positionToRectangle(0).x < 0)
            field.focus = false
            compare(field.positionToRectangle(0).x, 0)
        }

        function contrast(a, b) {
            function lum(c) {
                function ch(v) { return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4) }
                return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b)
            }
            const la = lum(a), lb = lum(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // Off, the switch's track outline and knob stand out 3:1 from canvas and card in both
        // appearances; on, the track is ink.
        function test_switchOffStateMeetsNonTextContrast() {
            const control = createTemporaryObject(switchComponent, root)
            const track = findByName(control, "switch-track")
            const knob = findByName(control, "switch-knob")
            verify(track && knob)
            for (const dark of [false, true]) {
                HalvoPalette.dark = dark
                for (const background of [HalvoPalette.canvas, HalvoPalette.card]) {
                    verify(contrast(track.border.color, background) >= 3, "track " + dark)
                    verify(contrast(knob.color, background) >= 3, "knob " + dark)
                }
            }
            HalvoPalette.dark = false
            control.toggle()
            verify(Qt.colorEqual(track.color, HalvoPalette.ink))
            verify(contrast(knob.color, track.color) >= 3)
            verify(control.implicitWidth > track.width + 20)
        }

        // A menu is as wide as its longest entry, within its window; destructive entries are in
        // the danger colour.
        function test_menuIsAsWideAsItsLongestEntry() {
            const menu = createTemporaryObject(longMenuComponent, root)
            menu.popup(root, 0, 0)
            tryCompare(menu, "opened", true)
            const widest = menu.itemAt(1)
            verify(widest.contentItem.implicitWidth > 220)
            verify(widest.width >= widest.contentItem.implicitWidth + widest.leftPadding + widest.rightPadding)
            verify(!widest.contentItem.truncated)
            verify(Qt.colorEqual(menu.itemAt(2).contentItem.color, HalvoPalette.danger))
            verify(menu.width <= root.Window.window.width - 16)
            menu.close()
        }

        function test_paletteSwitchesEveryColourInPlace() {
            HalvoPalette.dark = false
            verify(Qt.colorEqual(HalvoPalette.ink, "#29342D"))
            HalvoPalette.dark = true
            verify(Qt.colorEqual(HalvoPalette.ink, "#EEF0E8"))
            verify(Qt.colorEqual(HalvoPalette.editorInk, "#EEF0E8"))
            verify(Qt.colorEqual(HalvoPalette.controlLine, "#7B8474"))
            HalvoPalette.dark = false
        }
    }
}

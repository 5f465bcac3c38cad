import QtQuick
import QtQuick.Window
import Halvo.Design

// Every design component on one canvas (a test scene, not a product page).
Window {
    id: window
    width: 1460
    height: 1900
    visible: true
    color: HalvoPalette.canvas
    title: "Design gallery"

    Item {
        anchors.fill: parent
        HalvoEnv.language: "zh"

        Row {
            x: 32
            y: 32
            spacing: 32

            // Column 1: type, palette, buttons, fields
            Column {
                width: 420
                spacing: 20

                PageHeading {
                    width: parent.width
                    eyebrow: "项目 · PROJECT"
                    title: "夏夜短片《归途》"
                    subtitle: "Night exterior shoot, 3 acts, 42 shots · 镜头与拍摄记录"
                }
                Card {
                    width: parent.width
                    title: "字体 Type"
                    Text { text: "Title 标题 24"; font: HalvoType.title; color: HalvoPalette.ink }
                    Text { text: "Heading 标题 20"; font: HalvoType.heading; color: HalvoPalette.ink }
                    Text { text: "Emphasis 强调 16"; font: HalvoType.emphasis; color: HalvoPalette.ink }
                    Text { text: "Body 正文 16 令返骨"; font: HalvoType.body; color: HalvoPalette.ink }
                    Text { text: "Label 标签 14"; font: HalvoType.label; color: HalvoPalette.ink }
                    Text { text: "Caption 说明 12"; font: HalvoType.caption; color: HalvoPalette.muted }
                }
                Card {
                    width: parent.width
                    title: "颜色 Palette"
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: ["ink", "canvas", "card", "rule", "controlLine", "navigation", "button", "hover",
                                    "selected", "muted", "tint", "completed", "link", "danger", "warning"]
                            Rectangle {
                                required property string modelData
                                width: 52
                                height: 40
                                radius: 8
                                color: HalvoPalette[modelData]
                                border.color: HalvoPalette.rule
                                Text {
                                    anchors.bottom: parent.bottom
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    anchors.bottomMargin: 2
                                    text: parent.modelData.slice(0, 7)
                                    font.pixelSize: 8
                                    color: HalvoPalette.dark ? "#000" : "#fff"
                                    style: Text.Outline
                                    styleColor: HalvoPalette.dark ? "#fff" : "#000"
                                }
                            }
                        }
                    }
                }
                Card {
                    width: parent.width
                    title: "按钮 Buttons"
                    Flow {
                        width: parent.width
                        spacing: 12
                        HalvoPrimaryButtonStyle { text: "创建 Create" }
                        HalvoPrimaryButtonStyle { text: "Disabled"; enabled: false }
                        HalvoQuietButtonStyle { text: "保存"; glyph: "save" }
                        HalvoQuietButtonStyle { text: "删除 Delete"; destructive: true }
                        HalvoQuietButtonStyle { text: "Focused"; Component.onCompleted: forceActiveFocus(Qt.TabFocusReason) }
                        HalvoQuietButtonStyle { text: "Off"; enabled: false }
                        HalvoInlineButtonStyle { text: "项目 / Act 1"; foreground: HalvoPalette.muted; font: HalvoType.caption }
                        HalvoDisclosureButtonStyle { contentItem: HalvoShellIcon { glyph: "more" } }
                    }
                    Column {
                        width: parent.width
                        spacing: 2
                        HalvoRowButtonStyle {
                            width: parent.width
                            selected: true
                            contentItem: Row {
                                spacing: 10
                                leftPadding: 12
                                FamilyNavigationDot { selected: true; anchors.verticalCenter: parent.verticalCenter }
                                HalvoShellLabel { title: "资料库 Library"; glyph: "library"; font: HalvoType.label; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                        HalvoRowButtonStyle {
                            width: parent.width
                            contentItem: Row {
                                spacing: 10
                                leftPadding: 12
                                FamilyNavigationDot { selected: false; anchors.verticalCenter: parent.verticalCenter }
                                HalvoShellLabel { title: "日历 Calendar"; glyph: "calendar"; font: HalvoType.label; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                    }
                }
                Card {
                    width: parent.width
                    title: "字段 Fields"
                    LabeledInput { width: parent.width; label: "导演 Director"; value: "" }
                    LabeledInput { width: parent.width; label: "场地 Location"; value: "北京 · 怀柔影视基地" }
                    HalvoTextField { width: parent.width; title: "Plain field"; plain: true; styled: false; followsValue: false }
                    HalvoFormInputSurface { width: parent.width; text: "Form surface, focused"; focused: true }
                    Column {
                        width: parent.width
                        HalvoEnv.projectEditable: false
                        LabeledInput { width: parent.width; label: "Read only 只读"; value: "不可编辑" }
                    }
                }
            }

            // Column 2: headings, pills, cards, disclosure, menus
            Column {
                width: 420
                spacing: 20

                WorkspaceHeading {
                    width: parent.width
                    section: "通告单 · CALL SHEETS"
                    title: "第 3 天 Day 3"
                    subtitle: "2026-12-26 · 06:30 集合 · 外景"
                    subtitleLines: 2
                    HalvoQuietButtonStyle { text: "导出"; glyph: "export" }
                    HalvoQuietButtonStyle { text: "新建"; glyph: "add" }
                }
                WorkspaceMetrics {
                    width: parent.width
                    WorkspaceMetric { value: "42"; label: "镜头 Shots"; icon: "film.stack" }
                    WorkspaceMetric { value: "18"; label: "已完成 Done"; icon: "checkmark.circle" }
                    WorkspaceMetric { value: "3"; label: "人员 People"; icon: "person.2" }
                }
                WorkspaceTabs {
                    width: parent.width
                    titles: ["概览", "人员", "通告单", "剧本"]
                    selection: 1
                }
                WorkspaceTabs {
                    width: 260
                    titles: ["Overview", "People", "Call sheets", "Script"]
                    selection: 2
                }
                Card {
                    width: parent.width
                    title: "状态 Status"
                    Row {
                        spacing: 8
                        StatusPill { title: "已完成 Good"; kind: StatusKind.Good }
                        StatusPill { title: "待定 Pending"; kind: StatusKind.Neutral }
                        StatusPill { title: "注意 Warning"; kind: StatusKind.Warning }
                    }
                    SectionLabel { width: parent.width; title: "镜头 Shots"; trailing: "18 / 42" }
                    CompletionLine { width: parent.width; done: 18; total: 42 }
                    HalvoPersonSummary {
                        width: parent.width
                        role: "摄影指导 Director of photography"
                        name: "林晓 Lin Xiao"
                        contact: ({ phone: "+86 138 0000 0000", email: "", notes: "夜戏需要提前一小时到场" })
                    }
                }
                HalvoDisclosure {
                    width: parent.width
                    title: "默认参数 Project defaults"
                    summary: "ARRI · 35 mm · T2.8 · 800 ISO"
                    icon: "slider.horizontal.3"
                }
                HalvoDisclosure {
                    id: openDisclosure
                    width: parent.width
                    title: "展开的分组 Open disclosure"
                    summary: "hidden while open"
                    icon: "doc.text"
                    Component.onCompleted: toggle()
                    Text { text: "内容 Content inside the disclosure"; font: HalvoType.body; color: HalvoPalette.ink }
                }
                HalvoValueMenu {
                    width: parent.width
                    title: "计划 Plan"
                    showsTitle: true
                    selection: 2
                    options: [{ value: 1, title: "上午 Morning" }, { value: 2, title: "下午 Afternoon" }]
                    identity: "plan-menu"
                }
                HalvoExpandableGroup {
                    width: parent.width
                    label: "演员 Cast · 6"
                    identity: "cast-group"
                    Component.onCompleted: localExpanded = true
                    Text { text: "王芳 饰 母亲"; font: HalvoType.body; color: HalvoPalette.ink }
                }
                HalvoExpandableGroup {
                    width: parent.width
                    label: "道具 Props"
                    identity: "props-group"
                }
            }

            // Column 3: editors, empty state, shell pieces, sections
            Column {
                width: 460
                spacing: 20

                HalvoShellBrand { width: parent.width }
                Row {
                    spacing: 6
                    Repeater {
                        model: HalvoGlyph.allGlyphs()
                        HalvoShellIcon { required property string modelData; glyph: modelData }
                    }
                }
                Row {
                    spacing: 8
                    SharedUpdatesButton { count: 3 }
                    HalvoShellLabel { title: "返回镜头 Return to shot"; glyph: "returnToShot"; font: HalvoType.label; anchors.verticalCenter: parent.verticalCenter }
                }
                ParagraphField {
                    width: parent.width
                    title: "镜头描述 Description"
                    editorHeight: 120
                    text: "黄昏，主角沿着河堤慢慢走回村子。镜头从背后跟随，逐渐拉开到全景。\nDusk; the lead walks back along the embankment. The camera follows from behind and pulls out to a wide."
                }
                WorkspaceSection { width: parent.width; title: "镜头参数 Parameters"; detail: "继承项目默认值 Inherits project defaults" }
                ParametersEditor {
                    width: parent.width
                    parameters: ({ manufacturer: "ARRI", focal: "35", iso: "800" })
                }
                WorkspaceOpenSection {
                    width: parent.width
                    title: "相关文件 Related files"
                    icon: "folder.fill"
                    EmptyViewCard {
                        width: parent.width
                        title: "还没有文件"
                        subtitle: "Link files, folders or web pages to keep them with the project."
                        icon: "doc.questionmark"
                    }
                }
                HalvoProjectScope {
                    width: parent.width
                    canEdit: false
                    LabeledInput { width: parent.width; label: "共享项目 Shared"; value: "只读" }
                }
                WorkspaceColumns {
                    width: parent.width
                    minimum: 200
                    gap: 20
                    Card { title: "左 Left"; Text { text: "A"; color: HalvoPalette.ink } }
                    Card { title: "右 Right"; Text { text: "B"; color: HalvoPalette.ink } }
                    Card { title: "第三 Third"; Text { text: "C"; color: HalvoPalette.ink } }
                }
            }
        }
    }
}

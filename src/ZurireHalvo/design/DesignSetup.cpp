#include "DesignSetup.h"

#include "AccessibleItems.h"
#include "KeyActivation.h"
#include "DesktopSettings.h"
#include "HalvoGlyph.h"
#include "HalvoType.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

void qml_register_types_Halvo_Design();

namespace halvo::design {

void initialiseApplication()
{
    registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    installAccessibleItems();
    installKeyActivation();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setFont(font(TextStyle::Body));
}

void followDesktop()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    followDesktopSettings(QCoreApplication::instance());
}

void initialiseEngine(QQmlEngine &engine)
{
    static const bool registered = [] {
        qml_register_types_Halvo_Design(); // the module's types live in this static library
        return true;
    }();
    (void)registered;
    engine.addImportPath(QStringLiteral("qrc:/"));
    if (!engine.imageProvider(QStringLiteral("halvo")))
        engine.addImageProvider(QStringLiteral("halvo"), new TintedGlyphProvider);
}

} // namespace halvo::design

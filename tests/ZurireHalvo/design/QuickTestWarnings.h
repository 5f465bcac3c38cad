#pragma once

#include <QList>
#include <QQmlEngine>
#include <QQmlError>
#include <QStringList>
#include <QtQuickTest>

#include <cstdio>

// The QML warnings of a Qt Quick Test run (binding loops, type errors, failed bindings): each
// engine the run builds is watched, and a run that caused any ends as failed.
class QuickTestWarnings {
public:
    void watch(QQmlEngine *engine)
    {
        QObject::connect(engine, &QQmlEngine::warnings, engine, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                m_seen.append(error.toString());
        });
    }
    int finish(int status) const
    {
        for (const QString &warning : m_seen)
            std::fprintf(stderr, "FAIL: QML warning: %s\n", qPrintable(warning));
        return m_seen.isEmpty() ? status : 1;
    }

private:
    QStringList m_seen;
};

// QUICK_TEST_MAIN_WITH_SETUP for a setup class with a public `QuickTestWarnings warnings`
// that it watches each engine with.
#define HALVO_QUICK_TEST_MAIN(name, SetupClass)                                                          \
    int main(int argc, char **argv)                                                                      \
    {                                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                       \
        SetupClass setup;                                                                                \
        return setup.warnings.finish(quick_test_main_with_setup(argc, argv, #name, nullptr, &setup));   \
    }

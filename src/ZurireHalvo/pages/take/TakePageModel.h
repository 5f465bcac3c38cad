#pragma once

#include "PropertyAnnouncer.h"
#include "RecordPageModel.h"

#include <QVariantMap>

namespace halvo::pages {

// The take page: the take of a "take/<P>/<A>/<S>/<T>" route and its shot, read anew on every
// access (`missing` when the act, shot or take is gone; fields then read their fallbacks).
// Text fields are edited by name ("notes", "cameraFile", "mixerFile"), every keystroke one
// store edit without a checkpoint. The creation actions return the route to open, or nothing.
class TakePageModel : public RecordPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool missing READ missing NOTIFY missingChanged)
    Q_PROPERTY(QString takeId READ takeId NOTIFY takeIdChanged)
    Q_PROPERTY(QString numberText READ numberText NOTIFY numberTextChanged)
    Q_PROPERTY(int result READ result NOTIFY resultChanged)
    Q_PROPERTY(int stars READ stars NOTIFY starsChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(QString cameraFile READ cameraFile NOTIFY cameraFileChanged)
    Q_PROPERTY(QString mixerFile READ mixerFile NOTIFY mixerFileChanged)
    Q_PROPERTY(int soundMode READ soundMode NOTIFY soundModeChanged)
    Q_PROPERTY(bool showsCamera READ showsCamera NOTIFY showsCameraChanged)
    Q_PROPERTY(bool showsMixer READ showsMixer NOTIFY showsMixerChanged)
    Q_PROPERTY(bool namesRetained READ namesRetained NOTIFY namesRetainedChanged)
    Q_PROPERTY(QString cameraCaption READ cameraCaption NOTIFY cameraCaptionChanged)
    Q_PROPERTY(QString soundCaption READ soundCaption NOTIFY soundCaptionChanged)
    Q_PROPERTY(bool retainedVersion READ retainedVersion NOTIFY retainedVersionChanged)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged)
    Q_PROPERTY(QString parameterSummary READ parameterSummaryText NOTIFY parameterSummaryChanged)
    Q_PROPERTY(bool shotCancelled READ shotCancelled NOTIFY shotCancelledChanged)
    Q_PROPERTY(QString shotRoute READ shotRouteText NOTIFY shotRouteChanged)
    Q_PROPERTY(QString nextShotRoute READ nextShotRoute NOTIFY nextShotRouteChanged)
    Q_PROPERTY(QString shotImageKey READ shotImageKey NOTIFY shotImageKeyChanged)
    Q_PROPERTY(QVariant shotStrokes READ shotStrokes NOTIFY shotStrokesChanged)
    Q_PROPERTY(bool shotHasStoryboard READ shotHasStoryboard NOTIFY shotHasStoryboardChanged)
    Q_PROPERTY(QString shotCode READ shotCode NOTIFY shotCodeChanged)
    Q_PROPERTY(QString shotTitle READ shotTitle NOTIFY shotTitleChanged)
    Q_PROPERTY(QString shotDescription READ shotDescription NOTIFY shotDescriptionChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
public:
    explicit TakePageModel(QObject *parent = nullptr);

    bool missing() const { return findTake() == nullptr; }
    QString takeId() const { return idText(ids().take()); }
    QString numberText() const;
    int result() const;
    int stars() const;
    QString notes() const { return text(&HalvoTake::notes); }
    QString cameraFile() const { return text(&HalvoTake::cameraFile); }
    QString mixerFile() const { return text(&HalvoTake::mixerFile); }
    int soundMode() const;
    bool showsCamera() const { return soundMode() != int(SoundMode::roomTone); }
    bool showsMixer() const { return soundMode() != int(SoundMode::mos); }
    // A hidden media name still holds text (not trimmed).
    bool namesRetained() const;
    QString cameraCaption() const;
    QString soundCaption() const;
    bool retainedVersion() const;
    QVariantMap parameters() const;
    QString parameterSummaryText() const;
    bool shotCancelled() const;
    QString shotRouteText() const { return shotRoute(ids().project(), ids().act(), ids().shot()); }
    // The next shot that is not cancelled, in project order; empty when there is none.
    QString nextShotRoute() const;
    QString shotImageKey() const;
    QVariant shotStrokes() const;
    bool shotHasStoryboard() const;
    QString shotCode() const;
    QString shotTitle() const;
    QString shotDescription() const;
    QVariantMap texts() const;

Q_SIGNALS:
    // Each only when its value differs from the one last announced (after a refused write,
    // all): a keystroke in one field wakes that field's bindings, not the whole page's. The
    // parameters editor rebinds all sixteen fields on every announcement of `parameters`.
    void missingChanged();
    void takeIdChanged();
    void numberTextChanged();
    void resultChanged();
    void starsChanged();
    void notesChanged();
    void cameraFileChanged();
    void mixerFileChanged();
    void soundModeChanged();
    void showsCameraChanged();
    void showsMixerChanged();
    void namesRetainedChanged();
    void cameraCaptionChanged();
    void soundCaptionChanged();
    void retainedVersionChanged();
    void parameterSummaryChanged();
    void shotCancelledChanged();
    void shotRouteChanged();
    void nextShotRouteChanged();
    void shotImageKeyChanged();
    void shotStrokesChanged();
    void shotHasStoryboardChanged();
    void shotCodeChanged();
    void shotTitleChanged();
    void shotDescriptionChanged();
    void parametersChanged();

public:
    Q_INVOKABLE void edit(const QString &field, const QString &value);
    Q_INVOKABLE void setResult(int result);
    Q_INVOKABLE void pressStar(int n);
    Q_INVOKABLE void setSoundMode(int mode);
    Q_INVOKABLE void editParameters(const QVariantMap &parameters);
    Q_INVOKABLE void finishParameters(const QVariantMap &parameters);
    Q_INVOKABLE QString newShot();
    Q_INVOKABLE QString newTake();

private:
    const HalvoTake *findTake() const;
    QString text(std::string HalvoTake::*field) const;
    void editTake(const std::function<void(HalvoTake &)> &change);
    // Runs a write through the store and announces it (every value when the store moved nothing).
    void write(const std::function<void()> &call);
    PropertyAnnouncer m_announcer;
};

} // namespace halvo::pages

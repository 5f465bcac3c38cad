#pragma once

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
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    Q_PROPERTY(QString takeId READ takeId NOTIFY changed)
    Q_PROPERTY(QString numberText READ numberText NOTIFY changed)
    Q_PROPERTY(int result READ result NOTIFY changed)
    Q_PROPERTY(int stars READ stars NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QString cameraFile READ cameraFile NOTIFY changed)
    Q_PROPERTY(QString mixerFile READ mixerFile NOTIFY changed)
    Q_PROPERTY(int soundMode READ soundMode NOTIFY changed)
    Q_PROPERTY(bool showsCamera READ showsCamera NOTIFY changed)
    Q_PROPERTY(bool showsMixer READ showsMixer NOTIFY changed)
    Q_PROPERTY(bool namesRetained READ namesRetained NOTIFY changed)
    Q_PROPERTY(QString cameraCaption READ cameraCaption NOTIFY changed)
    Q_PROPERTY(QString soundCaption READ soundCaption NOTIFY changed)
    Q_PROPERTY(bool retainedVersion READ retainedVersion NOTIFY changed)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged)
    Q_PROPERTY(QString parameterSummary READ parameterSummaryText NOTIFY changed)
    Q_PROPERTY(bool shotCancelled READ shotCancelled NOTIFY changed)
    Q_PROPERTY(QString shotRoute READ shotRouteText NOTIFY changed)
    Q_PROPERTY(QString nextShotRoute READ nextShotRoute NOTIFY changed)
    Q_PROPERTY(QString shotImageKey READ shotImageKey NOTIFY changed)
    Q_PROPERTY(QVariant shotStrokes READ shotStrokes NOTIFY changed)
    Q_PROPERTY(bool shotHasStoryboard READ shotHasStoryboard NOTIFY changed)
    Q_PROPERTY(QString shotCode READ shotCode NOTIFY changed)
    Q_PROPERTY(QString shotTitle READ shotTitle NOTIFY changed)
    Q_PROPERTY(QString shotDescription READ shotDescription NOTIFY changed)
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
    // Only when the stored parameters differ from those last announced: the parameters editor
    // rebinds all sixteen fields on every announcement.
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
    void announceParameters();
    QVariantMap m_announcedParameters;
    const HalvoTake *findTake() const;
    QString text(std::string HalvoTake::*field) const;
    void editTake(const std::function<void(HalvoTake &)> &change);
};

} // namespace halvo::pages

#pragma once

#include "KeyedRowsModel.h"
#include "PropertyAnnouncer.h"
#include "RecordPageModel.h"

#include <QVariantMap>

namespace halvo::pages {

// The shot page: the shot of a "shot/<P>/<A>/<S>" route, read anew on every access (`missing`
// when the act or the shot is gone, and every field then reads its fallback). Text fields are
// edited by name ("code", "title", "description", "framing", "movement", "soundDescription"),
// every keystroke one store edit without a checkpoint. The creation actions return the route
// to open, or nothing when nothing was created.
class ShotPageModel : public RecordPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool missing READ missing NOTIFY missingChanged)
    Q_PROPERTY(QString shotId READ shotId NOTIFY shotIdChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(QString framing READ framing NOTIFY framingChanged)
    Q_PROPERTY(QString movement READ movement NOTIFY movementChanged)
    Q_PROPERTY(QString soundDescription READ soundDescription NOTIFY soundDescriptionChanged)
    Q_PROPERTY(int soundMode READ soundMode NOTIFY soundModeChanged)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged)
    Q_PROPERTY(QString parameterSummary READ parameterSummaryText NOTIFY parameterSummaryChanged)
    Q_PROPERTY(QString imageKey READ imageKey NOTIFY imageKeyChanged)
    Q_PROPERTY(bool hasStoryboard READ hasStoryboard NOTIFY hasStoryboardChanged)
    Q_PROPERTY(QVariant strokes READ strokes NOTIFY strokesChanged)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY cancelledChanged)
    Q_PROPERTY(QString sectionLine READ sectionLine NOTIFY sectionLineChanged)
    Q_PROPERTY(QString takeCountText READ takeCountText NOTIFY takeCountTextChanged)
    Q_PROPERTY(QString actRoute READ actRouteText NOTIFY actRouteChanged)
    Q_PROPERTY(QObject *takes READ takes CONSTANT)
    Q_PROPERTY(QString cancelShotText READ cancelShotText NOTIFY cancelShotTextChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
public:
    explicit ShotPageModel(QObject *parent = nullptr);

    bool missing() const { return findShot() == nullptr; }
    QString shotId() const { return idText(ids().shot()); }
    QString code() const { return text(&Shot::code); }
    QString title() const { return text(&Shot::title); }
    QString description() const { return text(&Shot::description); }
    QString framing() const { return text(&Shot::framing); }
    QString movement() const { return text(&Shot::movement); }
    QString soundDescription() const { return text(&Shot::soundDescription); }
    int soundMode() const;
    QVariantMap parameters() const;
    QString parameterSummaryText() const;
    QString imageKey() const;
    bool hasStoryboard() const;
    QVariant strokes() const;
    bool cancelled() const;
    QString sectionLine() const;
    QString takeCountText() const;
    QString actRouteText() const { return actRoute(ids().project(), ids().act()); }
    KeyedRowsModel *takes() const { return m_takes; }
    QString cancelShotText() const; // "Cancel shot (keep records)" or "Restore shot"
    QVariantMap texts() const;

Q_SIGNALS:
    // Each only when its value differs from the one last announced (after a refused write,
    // all): a keystroke in one field wakes that field's bindings, not the whole page's. The
    // parameters editor rebinds all sixteen fields on every announcement of `parameters`.
    void missingChanged();
    void shotIdChanged();
    void codeChanged();
    void titleChanged();
    void descriptionChanged();
    void framingChanged();
    void movementChanged();
    void soundDescriptionChanged();
    void soundModeChanged();
    void parametersChanged();
    void parameterSummaryChanged();
    void imageKeyChanged();
    void hasStoryboardChanged();
    void strokesChanged();
    void cancelledChanged();
    void sectionLineChanged();
    void takeCountTextChanged();
    void actRouteChanged();
    void cancelShotTextChanged();

public:
    Q_INVOKABLE void edit(const QString &field, const QString &value);
    Q_INVOKABLE void setSoundMode(int mode);
    Q_INVOKABLE void editParameters(const QVariantMap &parameters);
    Q_INVOKABLE void finishParameters(const QVariantMap &parameters);
    Q_INVOKABLE QString newShot();
    Q_INVOKABLE QString newTake();
    Q_INVOKABLE QString insertShotAfter();
    Q_INVOKABLE void toggleCancelled();
    Q_INVOKABLE void removeImage();
    Q_INVOKABLE void importImage();
    // Stores the sheet's strokes: "saved" when the shot now holds them, "missing" when the shot
    // is gone (the sheet stays open and says so), "refused" when the store kept them aside.
    Q_INVOKABLE QString saveDrawing(const QVariant &strokes);

    // The rows of the takes list for a shot (public for the list's table tests).
    std::vector<QVariantMap> takeRows(const Shot *shot) const;

private:
    QString text(std::string Shot::*field) const;
    // Runs a write through the store; when the store announced no change (it refused, or the
    // record is gone), every value is announced again so that bound controls snap back.
    void write(const std::function<void()> &call);
    void editShot(const std::function<void(Shot &)> &change);
    void libraryShown();
    void refreshTakes();
    KeyedRowsModel *m_takes;
    PropertyAnnouncer m_announcer;
    // What the take rows were last built from: rows are rebuilt only when these differ.
    SharedList<HalvoTake> m_shownTakes; // a copy shares the records: one pointer
    bool m_takesShown = false;
    bool m_takesEnglish = false;
};

} // namespace halvo::pages

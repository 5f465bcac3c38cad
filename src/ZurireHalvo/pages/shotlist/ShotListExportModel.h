#pragma once

#include "StorePageModel.h"

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "ShotListTranslationRun.h"
#include "Translator.h"
#endif

#include <QByteArray>
#include <QPointer>
#include <QUuid>

namespace halvo::pages {

class ShotListSystemTranslation;

// The rendered PDF of one preview: new for every render.
struct ShotListPreviewItem {
    QUuid id;
    std::string data;
    QString title;
};

// The shot-list export sheet over a snapshot of one project: the export language, images, the
// optional translation of the user's texts for this export and its run, and the PDF preview with
// its save. `present` saves the store first and opens nothing when that fails.
class ShotListExportModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString title READ title NOTIFY openChanged)
    Q_PROPERTY(int language READ language WRITE setLanguage NOTIFY stateChanged)
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(bool images READ images WRITE setImages NOTIFY stateChanged)
    Q_PROPERTY(bool translate READ translate WRITE setTranslate NOTIFY stateChanged)
    Q_PROPERTY(bool translationAvailable READ translationAvailable NOTIFY openChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY stateChanged)
    Q_PROPERTY(QVariantList sourceOptions READ sourceOptions NOTIFY changed)
    Q_PROPERTY(bool allowOriginal READ allowOriginal WRITE setAllowOriginal NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY stateChanged)
    Q_PROPERTY(QString targetsLine READ targetsLine NOTIFY stateChanged)
    Q_PROPERTY(QString progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool offersContinue READ offersContinue NOTIFY stateChanged)
    Q_PROPERTY(QVariantList fields READ fields NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY previewChanged)
    Q_PROPERTY(QByteArray previewData READ previewData NOTIFY previewChanged)
    Q_PROPERTY(QString previewError READ previewError NOTIFY previewChanged)
public:
    explicit ShotListExportModel(QObject *parent = nullptr);
    ~ShotListExportModel() override;

    bool isOpen() const { return m_project.has_value(); }
    QString title() const;
    int language() const { return static_cast<int>(m_language.value()); }
    void setLanguage(int value);
    static QVariantList languageOptions();
    bool images() const { return m_images; }
    void setImages(bool value);
    bool translate() const { return m_translate; }
    void setTranslate(bool value);
    bool translationAvailable() const { return m_translator != nullptr; }
    QString source() const { return QString::fromStdString(m_source); }
    void setSource(const QString &value);
    QVariantList sourceOptions() const;
    bool allowOriginal() const { return m_allowOriginal; }
    void setAllowOriginal(bool value);
    bool running() const { return m_run.running(); }
    QString startTitle() const;
    QString targetsLine() const;
    QString progress() const;
    bool offersContinue() const { return m_run.total() > 0 && !m_run.running() && !m_run.finished(); }
    QVariantList fields() const;
    bool ready() const;
    QString error() const { return m_error; }
    bool previewing() const { return m_preview.has_value(); }
    QByteArray previewData() const;
    QString previewError() const { return m_previewError; }
    QVariantMap texts() const override;

    ShotListContent content() const;
    const ShotListTranslationRun &run() const { return m_run; }
    const std::optional<ShotListPreviewItem> &preview() const { return m_preview; }
    // The status text of one text for one target code.
    Q_INVOKABLE QString outcome(const QString &id, const QString &target) const;

    // Saves the store, then opens the sheet on a fresh copy of the project; false when the save
    // failed or the project is gone.
    Q_INVOKABLE bool present(const QString &projectID);
    // Cancels the run and closes the sheet (and its preview).
    Q_INVOKABLE void close();
    Q_INVOKABLE void startTranslation();
    Q_INVOKABLE void cancelTranslation();
    Q_INVOKABLE void makePreview();
    Q_INVOKABLE void closePreview();
    // Asks where to save the previewed PDF and writes it; true when a file was written.
    Q_INVOKABLE bool savePreview();

Q_SIGNALS:
    void openChanged();
    void stateChanged();
    void previewChanged();

private:
    void resetTranslation();
    void runChanged();
    void syncHost();
    void setPreview(std::optional<ShotListPreviewItem> item);

    std::optional<Project> m_project;
    ShotListLanguage m_language = ShotListLanguage::bilingual;
    bool m_images = true;
    bool m_translate = false;
    std::string m_source = "auto";
    bool m_allowOriginal = false;
    ShotListTranslationRun m_run;
    std::optional<ShotListPreviewItem> m_preview;
    QString m_error;
    QString m_previewError;
    std::shared_ptr<Translator> m_translator;
    QPointer<ShotListSystemTranslation> m_host;
};

} // namespace halvo::pages

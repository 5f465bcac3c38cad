#include "ParametersEditorModel.h"

namespace halvo::design {

const std::array<ParameterSection, 3> &parameterSections()
{
    static const std::array<ParameterSection, 3> sections{{
        {"镜头",
         "Lens",
         {{{"manufacturer", "镜头厂商", "Manufacturer"},
           {"focal", "焦段 (mm)", "Focal length (mm)"},
           {"aperture", "光圈 (T / f)", "Aperture (T / f)"},
           {"filters", "滤镜（黑柔 / 白柔 / CPL 等）", "Filters (Black / White Mist, CPL…)"},
           {"nd", "ND（无 / 1/16 / 1/8 等）", "ND (None / 1/16 / 1/8…) "},
           {}}},
         5},
        {"相机",
         "Camera",
         {{{"iso", "ISO", "ISO"},
           {"shutterMode", "快门模式（速度 / 角度）", "Shutter mode (speed / angle)"},
           {"shutter", "快门值（1/48 s / 180°）", "Shutter value (1/48 s / 180°)"},
           {"wb", "白平衡 (K)", "White balance (K)"},
           {"tint", "Tint", "Tint"},
           {}}},
         5},
        {"录制与监视",
         "Recording & monitoring",
         {{{"resolution", "分辨率", "Resolution"},
           {"aspect", "画幅", "Aspect ratio"},
           {"fps", "帧率 (fps)", "Frame rate (fps)"},
           {"log", "Log / 曲线", "Log / curve"},
           {"raw", "RAW / 格式", "RAW / format"},
           {"lut", "监视 LUT 名称／信息", "Monitoring LUT name / information"}}},
         6},
    }};
    return sections;
}

bool usesEnglish(std::string_view language) { return language == "en"; }

} // namespace halvo::design

namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
} // namespace

void ParametersEditorModel::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}

void ParametersEditorModel::setParameters(const QVariantMap &parameters)
{
    if (parameters == m_parameters)
        return;
    m_parameters = parameters;
    Q_EMIT parametersChanged();
}

QVariantList ParametersEditorModel::sections() const
{
    const bool en = halvo::design::usesEnglish(m_language.toStdString());
    QVariantList out;
    for (const auto &section : halvo::design::parameterSections()) {
        QVariantList fields;
        for (int i = 0; i < section.count; ++i) {
            const auto &f = section.fields[std::size_t(i)];
            fields << QVariantMap{{QStringLiteral("key"), qs(f.key)}, {QStringLiteral("label"), qs(en ? f.en : f.zh)}};
        }
        out << QVariantMap{{QStringLiteral("title"), qs(en ? section.en : section.zh)},
                           {QStringLiteral("fields"), fields}};
    }
    return out;
}

QString ParametersEditorModel::value(const QString &key) const { return m_parameters.value(key).toString(); }

void ParametersEditorModel::edit(const QString &key, const QString &text)
{
    if (key.isEmpty() || (m_parameters.contains(key) && m_parameters.value(key).toString() == text))
        return;
    QVariantMap copy = m_parameters;
    copy.insert(key, text); // exactly as typed, no trimming
    m_parameters = copy;
    Q_EMIT parametersChanged();
    Q_EMIT edited(copy);
}

void ParametersEditorModel::focusMoved(const QString &key)
{
    if (key == m_focusedKey)
        return;
    const bool endsPass = !m_focusedKey.isEmpty(); // focus arriving from outside does not count
    m_focusedKey = key;
    Q_EMIT focusedKeyChanged();
    if (endsPass)
        Q_EMIT finished(m_parameters);
}

void ParametersEditorModel::submitted() { Q_EMIT finished(m_parameters); }

void ParametersEditorModel::disappeared() { Q_EMIT finished(m_parameters); }

#include "HalvoError.h"

namespace halvo {

HalvoError::HalvoError(Case c) : std::runtime_error(description(c)), m_case(c) { }

std::string HalvoError::description(Case c)
{
    switch (c) {
    case Case::invalidBackup: return "备份格式或校验不正确 / Invalid backup or checksum";
    case Case::missingMedia: return "图片文件缺失 / Missing image file";
    case Case::tooLarge: return "文件过大（备份上限 200 MB，单张图片 25 MB） / File exceeds size limit";
    }
    return {};
}

const char *HalvoError::caseName() const
{
    switch (m_case) {
    case Case::invalidBackup: return "invalidBackup";
    case Case::missingMedia: return "missingMedia";
    case Case::tooLarge: return "tooLarge";
    }
    return "";
}

} // namespace halvo

#include "LocationLookup.h"

namespace halvo::LookupText {

std::string addressNotFound()
{
    return "未找到地址，请补充城市和街道后重试 / Address not found. Add city and street, then retry.";
}

std::string mapUnavailable() { return "地图服务暂时无法使用 / Map service unavailable."; }

std::string mapTimedOut() { return "地图服务未及时响应 / Map service did not answer in time."; }

std::string outOfWindow(bool english)
{
    return english ? "This date is outside the forecast window. Weather stays blank for manual entry."
                   : "拍摄日期超出预报范围；天气留空，可手动填写。";
}

std::string weatherUnavailable(bool english)
{
    return english ? "Weather is unavailable. Existing manual entries are kept; fill blank fields yourself."
                   : "暂时查不到天气；保留手填内容，空白项可自行填写。";
}

std::string weatherName(long long code, bool english)
{
    struct Range {
        long long first, last;
        const char *en, *zh;
    };
    static const Range names[] = {
        {0, 0, "Clear", "晴"},
        {1, 3, "Partly cloudy / overcast", "多云"},
        {45, 48, "Fog", "雾"},
        {51, 57, "Drizzle", "毛毛雨"},
        {61, 67, "Rain", "雨"},
        {71, 77, "Snow", "雪"},
        {80, 82, "Rain showers", "阵雨"},
        {85, 86, "Snow showers", "阵雪"},
        {95, 99, "Thunderstorm", "雷暴"},
    };
    for (const Range &range : names) {
        if (range.first == 45 && code != 45 && code != 48)
            continue;
        if (code >= range.first && code <= range.last)
            return english ? range.en : range.zh;
    }
    return (english ? "Weather code " : "天气代码 ") + std::to_string(code);
}

} // namespace halvo::LookupText
